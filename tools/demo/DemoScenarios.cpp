/*
 * Runs the client's start-up, push-token registration and a purchase against a local test server,
 * and prints for each scenario what was sent, what was stored and whether it ended as expected. A
 * second entry point repeats cold starts and reports the CPU time they cost. Both drive the
 * engine's frames on the calling thread while waiting for a handler to be called back. The
 * scenarios share one core and its stored settings, so their order matters. The CPU figures depend
 * on the server's threads having been noted beforehand, since that is how client and server time
 * are told apart.
 */
#include "demo/DemoScenarios.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CAndroidNotificationManager.h"
#include "QVTemplate/storage/model/popup/CAndroidNotificationInfo.h"
#include "demo/DemoJvm.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/store/CGameDataProcessor.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/task/CStartupTask.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/task/ITaskHandler.h"
#include "engine/base/Director.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVTemplate/storage/model/shop/CIAPProduct.h"
#include "QVTemplate/storage/model/shop/CIAPProductInfo.h"
#include "QVTemplate/task/IIAPTaskHandler.h"
#include "testserver/GameApi.h"
#include "testserver/Listen.h"
#include "testserver/Payment.h"
#include "testserver/GameApiWorld.h"
#include "testserver/GameWorld.h"
#include "testserver/TestServer.h"

#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <unistd.h>

// Under valgrind --tool=callgrind --instr-atstart=no only the start-up windows are profiled;
// elsewhere the requests cost nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif
#include <vector>
#include <sstream>
#include <thread>

using QVTemplate::manager::CCore;
using QVTemplate::task::CStartupTask;

namespace demo {
namespace {

// Counts the shop's callbacks and keeps the last codes. The count lets a caller wait for the first
// callback and afterwards check that there was exactly one.
class StoreHandler : public QVTemplate::task::IIAPTaskHandler
{
public:
    void OnIAPCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr) override
    {
        ++calls;
        last = code;
        op = operation;
    }
    int calls = 0;
    int last = 0;
    int op = 0;
};

// Advances the engine a frame at a time while waiting, so work that needs the frame loop can go
// on. The condition is asked once more at the end, so the result reflects the state after the last
// frame, also when the time ran out.
bool PumpUntil(const std::function<bool()>& done, int seconds = 30)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < end)
    {
        engine::Director::getInstance()->advance(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return done();
}

// Holds the start-up's outcome. The done flag is needed beside the result because a result of 0
// alone would look the same as a task that never reported.
class StartupHandler : public QVTemplate::task::ITaskHandler
{
public:
    void OnTaskCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr) override
    {
        done = true;
        result = code;
        op = operation;
    }
    bool done = false;
    int result = 0;
    int op = 0;
};

// Names the error codes that the walk-through's scenarios expect: 0 for the two plain starts, 1
// for the forced update, 2 for both server failures and 3 for the database.
const char* ErrText(int code)
{
    switch (code)
    {
    case 0:
        return "none";
    case 1:
        return "update required";
    case 2:
        return "server or connection failed";
    case 3:
        return "local database failed";
    default:
        return "?";
    }
}

// Drives the render thread at 60 Hz of real time until the start-up reports (bounded).
Poco::AutoPtr<CStartupTask> RunStartup(const Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup>& group,
                                       StartupHandler& handler)
{
    // The same handler serves one run after another; a done flag left from the previous run would
    // end the wait below before this task had reported.
    handler = StartupHandler();
    Poco::AutoPtr<CStartupTask> task(new CStartupTask(QVTemplate::task::CAbstractTask::GenerateTaskId(), group, &handler));
    // Passing true makes the new pointer take a reference of its own. Without it, the local
    // pointer and this one would both release the same single reference, and the task would be
    // freed while still in use.
    group->GetTaskManager()->AddTask(QVTemplate::task::CAbstractTaskPtr(task.get(), true));
    // When the 60 seconds run out the task is returned all the same, so callers have to look at
    // handler.done before they trust its error code.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!handler.done && std::chrono::steady_clock::now() < end)
    {
        engine::Director::getInstance()->advance(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return task;
}

// What the client sent, as the server saw it: commands and query names, never values.
void PrintRequests(std::ostream& out, testserver::GameApi& api)
{
    for (const testserver::GameApi::Seen& s : api.seen())
    {
        std::string what = s.command.empty() ? std::string() : s.command;
        auto found = s.fields.find("getinfo");
        // The getinfo field carries a JSON object whose member names say which data the client
        // asks for. A request with command "x" and getinfo {"a":1,"b":2} prints as "x +
        // getinfo[a,b]"; an empty object, or a value that is not an object, adds nothing.
        if (found != s.fields.end())
        {
            Json::Value getinfo;
            Json::Reader().parse(found->second, getinfo);
            if (getinfo.isObject() && !getinfo.empty())
            {
                std::string names;
                for (const std::string& n : getinfo.getMemberNames())
                    names += (names.empty() ? "" : ",") + n;
                what += (what.empty() ? "" : " + ") + std::string("getinfo[") + names + "]";
            }
        }
        out << "    client -> server: " << what << (s.checksumOk ? "" : "  (checksum refused)") << std::endl;
    }
}

void PrintOutcome(std::ostream& out, const Poco::AutoPtr<CStartupTask>& task, const StartupHandler& handler,
                  QVFramework::IQVUserDefault& store)
{
    long long pid = 0;
    std::string token;
    int dataVer = -1;
    int itemVer = -1;
    store.GetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, pid);
    store.GetString(QVFramework::eUSERDEFAULT_TOKEN, token);
    store.GetInt(QVFramework::eUSERDEFAULT_STATIC_DATA_VERSION, dataVer);
    store.GetInt(QVFramework::eUSERDEFAULT_ITEM_DATA_VERSION, itemVer);
    out << "    client got: " << (handler.done ? "" : "NO COMPLETION, ") << "result " << handler.result
              << ", operation " << handler.op << ", error code " << task->GetErrCode() << " ("
              << ErrText(task->GetErrCode()) << ")" << ", update flag " << task->GetUpdateFlag()
              << ", new account " << (task->GetIsActNew() ? "yes" : "no") << std::endl;
    // The login token is shown by its length and never by its content, so the output can be kept
    // or passed on without giving away a login.
    out << "    stored: player id " << pid << ", login token " << (token.empty() ? "none" : "present (")
              << (token.empty() ? "" : std::to_string(token.size()) + " chars, not shown)") << ", static data version "
              << dataVer << ", item data version " << itemVer << std::endl;
    // A failed run need not have a kept request, nor a kept request a server reply, so both are
    // tested before the reply's fields are read.
    if (!task->GetErrSC().isNull() && !task->GetErrSC()->GetServerData().isNull())
        out << "    failed request kept for the error popup: operation " << task->GetErrSC()->GetOperation()
                  << ", suc " << task->GetErrSC()->GetServerData()->GetSuc() << ", err_code "
                  << task->GetErrSC()->GetServerData()->GetErrorCode() << std::endl;
}

// Meant to run after a successful start-up, which fills the static tables and loads the user that
// are read here. The user may still be missing and is then left out.
void PrintUser(std::ostream& out, CCore& core)
{
    QVTemplate::storage::CStaticDataProcessor staticData;
    const Json::Value rooms = staticData.GetRoolListJson();
    out << "    static.db: room list of " << rooms.size() << " gamble group(s) stored" << std::endl;
    auto upsell = core.GetIAPManager()->GetIAPUpsellListByType(1);
    out << "    store manager: " << upsell->size() << " upsell product id(s) of type 1" << std::endl;
    out << "    apps manager: " << core.GetAppsManager()->GetFreeGiftIdList().size()
              << " free gift id(s), optional update offered: "
              << (core.GetAppsManager()->GetPopOptionalUpdate() ? "yes" : "no") << std::endl;
    auto user = core.GetAccountManager()->GetCurrentUser();
    if (!user.isNull())
        out << "    user loaded: name length " << user->GetName().size() << ", chips " << user->GetChip()
                  << ", level " << user->GetLvl() << std::endl;
}

} // namespace

// Returns 0 when each checked scenario ended as expected and 1 otherwise. A failure is counted and
// the walk goes on, so one run reports them all. Later steps build on the state that earlier ones
// leave in the shared core and settings.
int RunWalkThrough(DemoServer& s, const std::string& cacheDir, std::ostream& out)
{
    out << "\n== 0. a reward push arrives through the Java bridge before the core exists" << std::endl;
    // Has to come before CCore::GetInstance below, because the case shown is a push that arrives
    // with no core to receive it. The nid of 5 is what the launch check looks for afterwards.
    const bool pushed = DeliverPush(R"({"nid":5,"mid":9,"tid":0,"re":1893456000})", false, false);
    out << "    push bridge called: " << (pushed ? "yes" : "NO") << "; stashed for launch: "
              << (QVTemplate::storage::CAndroidNotificationInfo::GetJsonMessage().empty() ? "no" : "yes") << std::endl;

    Poco::AutoPtr<CCore> core = CCore::GetInstance();
    out << "demo: core created (managers, request builders, UserDefault.db, static.db, game.db in "
              << cacheDir << ")" << std::endl;
    Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group = core->GetCoreManagerGroup();
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = core->GetUserDefault();
    StartupHandler handler;
    core->GetMessageManager()->RegTaskHandler(&handler);
    int failures = 0;

    {
        auto notifications = core->GetAndroidNotificationManager();
        // Called twice on purpose: the first call must replay the stashed push and the second must
        // find nothing left, otherwise the same reward would be announced again.
        const bool first = notifications->ProcessStashedNotification();
        const bool second = notifications->ProcessStashedNotification();
        auto apps = core->GetAppsManager();
        out << "    at launch: stashed push replayed " << (first ? "once" : "NOT") << (second ? " AND AGAIN" : "")
                  << "; apps manager: reward to claim on the lobby " << (apps->GetCanApnClaimReward() ? "yes" : "no")
                  << ", nid " << apps->GetNid() << ", mid " << apps->GetMid() << std::endl;
        const bool ok = pushed && first && !second && apps->GetCanApnClaimReward() && apps->GetNid() == 5;
        out << "    => " << (ok ? "as expected" : "NOT AS EXPECTED") << std::endl;
        failures += ok ? 0 : 1;
    }

    // Runs one start-up between a step that sets up the condition and a step that undoes it. The
    // undo comes before the verdict and does not depend on it, so a failed scenario leaves nothing
    // behind for the next. The seen requests are cleared first, so the printed list belongs to
    // this run alone. The group is a parameter because one scenario runs on a different set of
    // services.
    auto scenario = [&](const char* title, int expectedErr, const std::function<void()>& before,
                        const std::function<void()>& after, Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> g) {
        out << "\n== " << title << std::endl;
        s.api->clearSeen();
        before();
        Poco::AutoPtr<CStartupTask> task = RunStartup(g, handler);
        PrintRequests(out, *s.api);
        PrintOutcome(out, task, handler, *store);
        after();
        const bool ok = handler.done && task->GetErrCode() == expectedErr;
        out << "    => " << (ok ? "as expected" : "NOT AS EXPECTED") << std::endl;
        failures += ok ? 0 : 1;
        return task;
    };
    auto nothing = [] {};

    // Has to be the first start-up: the scenario after it reuses the login token stored here, and
    // PrintUser reads the tables and the user it loads.
    scenario("1. cold start: a new device registers a guest, fills static.db, stores the versions, loads the user",
             0, nothing, nothing, group);
    PrintUser(out, *core);

    // The verdict covers the error code; that no log-in went out is to be read from the printed
    // requests.
    scenario("2. second start: the stored login token is reused, no log-in is sent", 0, nothing, nothing, group);

    // Declared outside the two steps because the first fills it and the second puts it back.
    Json::Value savedClient;
    scenario(
        "3. the server demands an update", 1,
        [&] {
            // The test server runs on threads of its own in this process, so its catalogue is
            // changed under the world's mutex. The guard is released when the step returns, before
            // the start-up sends anything.
            std::lock_guard<std::recursive_mutex> lock(s.api->world().mutex());
            savedClient = s.world->catalogue()["client"];
            // Raises the lowest accepted client version to 99.0, so this client counts as too old
            // and the start-up is expected to end with code 1.
            s.world->catalogue()["client"]["forced_below"] = "99.0";
        },
        [&] {
            std::lock_guard<std::recursive_mutex> lock(s.api->world().mutex());
            // Without this the scenarios that follow would meet the forced update and not their
            // own failure.
            s.world->catalogue()["client"] = savedClient;
        },
        group);

    scenario(
        "4. the server refuses the first request", 2,
        [&] {
            testserver::GameApi::Misbehaviour m;
            m.kind = testserver::GameApi::Misbehaviour::kFailure;
            s.api->misbehave(m);
        },
        [&] { s.api->clearMisbehaviour(); }, group);

    // Expects the same code 2 as the refused request: the start-up reports a lost connection and a
    // server's refusal alike.
    scenario(
        "5. the connection drops in the middle of the client-info reply", 2,
        [&] {
            testserver::GameApi::Misbehaviour m;
            m.kind = testserver::GameApi::Misbehaviour::kDrop;
            s.api->misbehave(m);
        },
        [&] { s.api->clearMisbehaviour(); }, group);

    // The same services, but a game database that cannot be created on this device.
    Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> broken(new QVTemplate::storage::CCoreManagerGroup);
    // The managers and request builders are shared with the real group, so the database below is
    // the one service that differs on purpose and a failure can be put down to it.
    broken->SetUserDefault(group->GetUserDefault());
    broken->SetAccountManager(group->GetAccountManager());
    broken->SetAppsManager(group->GetAppsManager());
    broken->SetMessageManager(group->GetMessageManager());
    broken->SetPaymentAPI(group->GetPaymentAPI());
    broken->SetUserAPI(group->GetUserAPI());
    broken->SetGeneralAPI(group->GetGeneralAPI());
    broken->SetIAPManager(group->GetIAPManager());
    broken->SetTaskManager(group->GetTaskManager());
    broken->SetPlayerManager(group->GetPlayerManager());
    // A plain file takes the place of the directory in the path, so game.db below it cannot be
    // created, whatever rights the process has. The temporary stream closes at the end of this
    // statement, so the file exists before the processor is made.
    std::ofstream(cacheDir + "/not-a-directory") << "blocks the path below it";
    broken->SetGameDataProcessor(new QVTemplate::storage::CGameDataProcessor(cacheDir + "/not-a-directory/game.db"));
    // The created flag is cleared so that the start-up tries to create the database again, and set
    // back afterwards because the real game.db from the earlier scenarios is still there.
    scenario(
        "6. the local game database cannot be created", 3,
        [&] { store->SetBool(QVFramework::eUSERDEFAULT_GAME_DB_CREATED, false); },
        [&] { store->SetBool(QVFramework::eUSERDEFAULT_GAME_DB_CREATED, true); }, broken);

    out << "\n== 7. the device's push token arrives: registered with the server, keys 16 and 17 updated"
              << std::endl;
    {
        s.api->clearSeen();
        // Gives the registration a setting that can be recognised: the request has to carry
        // set_game "0", which the check below compares.
        store->SetInt(QVFramework::eUSERDEFAULT_NOTIFICATION, 0); // the player turned notifications off
        core->GetAppsManager()->OnRequestToken(0, "demo-device-push-token");
        int sent = 0;
        // Waits for the token and its sent flag together, since the flag is what shows the
        // registration went through. The wait's own result is not used; after a timeout the check
        // below fails on the same values.
        PumpUntil([&] {
            std::string t;
            store->GetString(QVFramework::eUSERDEFAULT_PUSH_TOKEN, t);
            store->GetInt(QVFramework::eUSERDEFAULT_PUSH_TOKEN_SENT, sent);
            return t == "demo-device-push-token" && sent == 1;
        });
        PrintRequests(out, *s.api);
        std::string setGame;
        // If several registrations were seen the last one counts. A request without the field
        // leaves the text empty, which does not equal "0" and so fails the check.
        for (const testserver::GameApi::Seen& seen : s.api->seen())
            if (seen.command == "user/update_gcmdt")
                setGame = seen.fields.count("set_game") ? seen.fields.at("set_game") : "";
        std::string t;
        store->GetString(QVFramework::eUSERDEFAULT_PUSH_TOKEN, t);
        out << "    stored: push token " << (t.empty() ? "none" : "present") << " (key 16), sent flag " << sent
                  << " (key 17); notifications setting sent to the server: " << setGame << std::endl;
        const bool ok = !t.empty() && sent == 1 && setGame == "0";
        out << "    => " << (ok ? "as expected" : "NOT AS EXPECTED") << std::endl;
        failures += ok ? 0 : 1;
    }

    {
        out << "\n== 8. a purchase through the shop stand-in credits the chips, refreshes the user and the product list"
            << std::endl;
        // The payment peer answers on the game API's own path of the same server, and credits the
        // buyer's account there.
        testserver::Payment& payment = *s.payment;
        // The counters are not reset here, so the checks below compare against these starting
        // values and not against fixed numbers.
        const int listsBefore = payment.count("product_list");
        const int creditsBefore = payment.totalCredits();
        // Points the shop's requests at the test server in this process. It has to happen before
        // the first product list is asked for, or that request would go to the address set before.
        QVFramework::CQVShopServerApiUtils::SetServerApiScheme("http");
        QVFramework::CQVShopServerApiUtils::SetServerApiHost("127.0.0.1:" + std::to_string(s.server->port()));
        QVFramework::CQVShopServerApiUtils::SetServerApiPath(testserver::Payment::kPath);
        // Hides the settings object of the same name for the rest of this block, which is why the
        // token below is read through core->GetUserDefault().
        StoreHandler store;
        core->GetMessageManager()->RegIAPHandler(&store);
        core->GetIAPManager()->UpdateProductList(QVTemplate::task::CAbstractTask::GenerateTaskId(), &store);
        PumpUntil([&] { return store.calls > 0; });
        auto info = core->GetIAPManager()->GetIAPProductInfo();
        const size_t products = info.isNull() || info->GetProductList().isNull() ? 0 : info->GetProductList()->size();
        out << "    product list: " << products << " product(s), store knows the first: "
            << (core->GetIAPManager()->HasProduct() ? "yes" : "no") << std::endl;
        // Without a product there is nothing to buy: the purchase is skipped and the scenario
        // counts as failed.
        bool ok = products > 0;
        if (products > 0)
        {
            const std::string productId = info->GetProductList()->front()->GetIdentifier();
            const long long chipsBefore = core->GetAccountManager()->GetCurrentUser()->GetChip();
            // The buyer's chips as the server keeps them.
            auto serverChips = [&] {
                // Finds the buyer by the login token the client has stored, so both sides speak of
                // the same account. It gives -1 when the server knows no such account. The lock
                // keeps the server's threads from changing the chips during the read.
                std::string token;
                core->GetUserDefault()->GetString(QVFramework::eUSERDEFAULT_TOKEN, token);
                std::lock_guard<std::recursive_mutex> lock(s.api->world().mutex());
                testserver::GameApiPlayer* buyer = s.api->world().findByToken(token);
                return buyer ? buyer->chips : -1;
            };
            s.api->clearSeen();
            // Reset in place, so the address registered with the message manager stays valid. The
            // count has to return to 0, or the callback of the product list would end the wait for
            // the purchase at once.
            store = StoreHandler();
            core->GetIAPManager()->BuyProduct(QVTemplate::task::CAbstractTask::GenerateTaskId(), &store, productId);
            PumpUntil([&] { return store.calls > 0; }, 60);
            // The sale's callback does not mean the refreshes are done, so this waits for them
            // separately. Two product lists are due after the starting count, one asked for above
            // and one after the sale: from 3 before, it waits for 5. The chips must also agree
            // with the server's.
            PumpUntil([&] {
                return payment.count("product_list") >= listsBefore + 2 &&
                       core->GetAccountManager()->GetCurrentUser()->GetChip() == serverChips();
            }, 10);
            const long long chipsNow = core->GetAccountManager()->GetCurrentUser()->GetChip();
            const long long chipsServer = serverChips();
            const bool listed = payment.count("product_list") >= listsBefore + 2;
            out << "    purchase of " << productId << ": result " << store.last << " (operation " << store.op
                << "), payment requests: payload " << payment.count("gpayment/gen_payload") << ", verify "
                << payment.count("gpayment/verify") << ", credited " << payment.totalCredits() - creditsBefore
                << std::endl;
            PrintRequests(out, *s.api);
            out << "    user refreshed after the sale; chips before " << chipsBefore << ", now " << chipsNow
                << " (the server: " << chipsServer << "); product list refreshed again: " << (listed ? "yes" : "no")
                << std::endl;
            // One callback and one credit exactly, so a sale reported or credited twice fails as
            // well. The chips must have grown and also match the server, which rules out a figure
            // that was only raised locally.
            ok = store.calls == 1 && store.last == 0 && payment.totalCredits() == creditsBefore + 1 &&
                 chipsNow > chipsBefore && chipsNow == chipsServer && listed;
        }
        // The handler is a local of this block; left registered, the manager would keep a pointer
        // to a destroyed object.
        core->GetMessageManager()->UnRegIAPHandler(&store);
        out << "    => " << (ok ? "as expected" : "NOT AS EXPECTED") << std::endl;
        failures += ok ? 0 : 1;
    }

    out << "\n== not shown in this version:" << std::endl;
    out << "    - the shop's code -203 reaching the caller as -50000 (the stand-in store never gives it; the"
                 " startup_tests suite drives it through a shop double)" << std::endl;
    out << "\ndemo: " << (failures == 0 ? "every scenario ended as expected" : "SOME SCENARIOS FAILED")
              << std::endl;
    core->GetMessageManager()->UnRegTaskHandler(&handler);
    return failures == 0 ? 0 : 1;
}

namespace {

std::set<std::string> g_serverThreads; // existed right after the server started (main excluded)

// Linux lists one directory per live thread here, named by its id; entries that start with a dot
// are skipped. If the listing cannot be opened the set is empty.
std::set<std::string> ThreadIds()
{
    std::set<std::string> ids;
    if (DIR* dir = opendir("/proc/self/task"))
    {
        while (dirent* e = readdir(dir))
            if (e->d_name[0] != '.')
                ids.insert(e->d_name);
        closedir(dir);
    }
    return ids;
}

// CPU seconds of one thread of this process, read from its own CPU clock (nanoseconds; the
// per-thread counters under /proc only count whole scheduler ticks). A thread gone since it was
// listed counts 0.
double ThreadCpuSeconds(pid_t tid)
{
    // The kernel's clock id of a thread's scheduler CPU time: ~tid << 3 | CPUCLOCK_SCHED.
    const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6u);
    // The clock id comes out negative: for thread 1000, ~1000 is -1001, shifted by 3 it is -8008,
    // and with the 6 it is -8002. The shift is done on an unsigned value to avoid shifting a
    // negative one.
    timespec ts{};
    if (clock_gettime(clock, &ts) != 0)
        return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Name and CPU seconds of every live thread of this process, by thread id.
struct ThreadSample
{
    std::string name;
    // Seconds since the thread began, so a single sample is a running total and only the
    // difference of two gives a window's cost.
    double cpu;
    long switches; // voluntary and involuntary: on a virtual machine each wake-up costs CPU of its own
};

// The search text fits both the voluntary and the nonvoluntary line, and their counts are added:
// 150 and 7 give 157. A thread that has ended has no file to read and counts 0.
long ContextSwitches(const std::string& id)
{
    std::ifstream status("/proc/self/task/" + id + "/status");
    std::string line;
    long switches = 0;
    while (std::getline(status, line))
        if (line.find("ctxt_switches:") != std::string::npos)
            switches += std::atol(line.c_str() + line.find(':') + 1);
    return switches;
}
std::map<std::string, ThreadSample> SampleThreads()
{
    std::map<std::string, ThreadSample> sample;
    // A thread can end between being listed and being read. It then stays in the sample with
    // whatever could still be read, an empty name and zeros at worst.
    for (const std::string& id : ThreadIds())
    {
        std::ifstream comm("/proc/self/task/" + id + "/comm");
        std::string name;
        // The kernel keeps at most 15 characters of a thread's name, so kServerThreadName can only
        // match here if it is no longer than that.
        std::getline(comm, name);
        sample[id] = ThreadSample{name, ThreadCpuSeconds(static_cast<pid_t>(std::stol(id))), ContextSwitches(id)};
    }
    return sample;
}

// CPU seconds the client's threads and the test server's threads spent between two samples. The
// server's threads are those that existed right after it started and those that answered a
// connection (they carry the server's thread name); every other thread is the client's, whenever it
// was born (the communicators' HTTP client is made at the first request, the JVM starts compiler
// threads as it goes). A thread that ended since the first sample takes its last moments with it.
struct ThreadSpent
{
    double cpu;
    long switches;
};

void ThreadTimes(const std::map<std::string, ThreadSample>& before, const std::map<std::string, ThreadSample>& after,
                 double& server, double& client, std::map<std::string, ThreadSpent>* byClientThread = nullptr)
{
    server = 0;
    client = 0;
    for (const auto& t : after)
    {
        const auto earlier = before.find(t.first);
        const bool seen = earlier != before.end();
        // A thread at 0.120 s before and 0.150 s after spent 0.030 s. One missing from the first
        // sample was born in between, so its whole 0.004 s, say, counts.
        const double spent = t.second.cpu - (seen ? earlier->second.cpu : 0.0);
        const bool serverThread = g_serverThreads.count(t.first) > 0 || t.second.name == testserver::kServerThreadName;
        (serverThread ? server : client) += spent;
        // The id in the key keeps threads of the same name apart, and it stays the same while the
        // thread lives, so the bench can collect one thread's figures over its rounds.
        if (byClientThread && !serverThread)
            (*byClientThread)[t.second.name + " (" + t.first + ")"] =
                ThreadSpent{spent, t.second.switches - (seen ? earlier->second.switches : 0)};
    }
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 4, 1, 3, 2 gives
// 2.5. No values give 0.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace

// Call it once the server is up and before the core is created; client threads already running by
// then would be booked as the server's. On Linux the main thread's id equals the process id, which
// is how it is taken out again.
void NoteServerThreads()
{
    g_serverThreads = ThreadIds();
    g_serverThreads.erase(std::to_string(getpid()));
}

// Returns 0 when each round's start-up succeeded. Rounds should be at least 1, since the averages
// divide by it. It must run on the main thread, because the render figures are read from the clock
// of the thread whose id is the process id.
int RunBench(DemoServer& s, int rounds, std::ostream& out)
{
    Poco::AutoPtr<CCore> core = CCore::GetInstance();
    Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group = core->GetCoreManagerGroup();
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = core->GetUserDefault();
    StartupHandler handler;
    core->GetMessageManager()->RegTaskHandler(&handler);
    // The task's own step lines are kept out of the timing even with --verbose.
    std::streambuf* saved = std::cout.rdbuf();
    std::ostringstream sink;
    int ok = 0;
    std::vector<double> clientRounds, serverRounds, renderRounds;
    std::map<std::string, std::vector<double>> threadCpu, threadSwitches;
    const std::string mainId = std::to_string(getpid());
    // A thread that ends during a round takes its time with it; a client thread ending is rare
    // (the workers live as long as the core), a server thread's time is excluded anyway.
    const auto wallStart = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
    {
        // A cold start each round: no login, install and launch not yet reported. Resetting the
        // device is not part of the start, so it is left out of the round's time.
        store->SetString(QVFramework::eUSERDEFAULT_TOKEN, "");
        store->SetBool(QVFramework::eUSERDEFAULT_INSTALL_TRACKED, false);
        store->SetInt64(QVFramework::eUSERDEFAULT_LAST_LAUNCH_TRACK_TS, 0);
        // Taken after the settings are reset, so the cost of resetting them falls outside the
        // measured window.
        std::map<std::string, ThreadSample> before = SampleThreads();
        // The render thread's own clock is read right at the window's edges, so reading the other
        // threads' names and clocks (tens of file opens) is not counted as start-up work.
        const double renderStart = ThreadCpuSeconds(getpid());
        CALLGRIND_START_INSTRUMENTATION;
        std::cout.rdbuf(sink.rdbuf());
        Poco::AutoPtr<CStartupTask> task = RunStartup(group, handler);
        std::cout.rdbuf(saved);
        // Empties the captured step lines each round, so the buffer does not grow with the number
        // of rounds.
        sink.str("");
        CALLGRIND_STOP_INSTRUMENTATION;
        const double renderEnd = ThreadCpuSeconds(getpid());
        ok += handler.done && task->GetErrCode() == 0 ? 1 : 0;
        std::map<std::string, ThreadSample> after = SampleThreads();
        // Replaces the main thread's sampled times with the readings from the window's edges, so
        // the difference ThreadTimes forms for it leaves out the cost of sampling.
        before[mainId].cpu = renderStart;
        after[mainId].cpu = renderEnd;
        double server = 0, client = 0;
        std::map<std::string, ThreadSpent> byThread;
        ThreadTimes(before, after, server, client, &byThread);
        // A thread is listed only in rounds at whose end it was alive, so a thread's median may
        // rest on fewer values than there were rounds.
        for (const auto& t : byThread)
        {
            threadCpu[t.first].push_back(t.second.cpu);
            threadSwitches[t.first].push_back(static_cast<double>(t.second.switches));
        }
        clientRounds.push_back(client);
        serverRounds.push_back(server);
        renderRounds.push_back(renderEnd - renderStart);
    }
    // Measured around the whole loop, so it also holds the resets and the sampling between rounds,
    // unlike the CPU figures.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    core->GetMessageManager()->UnRegTaskHandler(&handler);
    double clientSum = 0;
    for (double c : clientRounds)
        clientSum += c;
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    char line[256];
    out << "bench: " << rounds << " cold start(s), " << ok << " succeeded" << std::endl;
    std::snprintf(line, sizeof line,
                  "bench: client CPU %.2f ms per cold start (median; mean %.2f; server threads %.2f ms, excluded; "
                  "wall %.1f ms incl. 60 Hz render pacing)",
                  1000.0 * Median(clientRounds), 1000.0 * clientSum / rounds, 1000.0 * Median(serverRounds),
                  1000.0 * wall / rounds);
    out << line << std::endl;
    std::snprintf(line, sizeof line,
                  "bench: of which the render thread %.2f ms (median; its 60 Hz frame loop while the start-up runs)",
                  1000.0 * Median(renderRounds));
    out << line << std::endl;
    std::snprintf(line, sizeof line, "bench: load average %.2f %.2f %.2f on %ld processors", load[0], load[1],
                  load[2], sysconf(_SC_NPROCESSORS_ONLN));
    out << line << std::endl;
    // Where the client's time goes, for the threads that spend a noticeable share of it.
    for (const auto& t : threadCpu)
    {
        const double cpu = Median(t.second);
        // Threads whose median is under 0.1 ms per round are left out of the list; their time is
        // still part of the client's total above.
        if (cpu < 0.0001)
            continue;
        std::snprintf(line, sizeof line, "bench:   %-28s %6.2f ms, %3.0f context switches (medians)", t.first.c_str(),
                      1000.0 * cpu, Median(threadSwitches[t.first]));
        out << line << std::endl;
    }
    (void)s;
    return ok == rounds ? 0 : 1;
}

// With an empty first sample each thread counts from its birth, so this is a running total for the
// client's live threads. It relies on NoteServerThreads having run, and threads that have already
// ended are not in it.
double ClientCpuSeconds()
{
    double server = 0, client = 0;
    ThreadTimes(std::map<std::string, ThreadSample>(), SampleThreads(), server, client);
    return client;
}

} // namespace demo
