// The feature managers as the core builds them: handed out by its getters, reading the core's
// static store and posting through the core's task manager to the test server.
#include "../corelocator/LocatorSupport.h"

#include "QVApp/XSEngine/XSEngineWrap.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CChatroomManager.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/manager/CInGameManager.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/manager/CMiniGameManager.h"
#include "QVTemplate/manager/CRetryClaimRewardManager.h"
#include "QVTemplate/manager/CXSManager.h"
#include "QVTemplate/server/api/CServerAPIRequest.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CWSGameActionSendGift.h"
#include "QVTemplate/storage/action/game/CWSGameActionUseGift.h"
#include "QVTemplate/storage/action/user/CActionUserLogin.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"
#include "QVTemplate/storage/model/shop/CConsumedGift.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/CTaskOperatorImplAndroid.h"
#include "QVTemplate/task/CWorkerContainer.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/task/IServerHandler.h"
#include "app/Config.h"
#include "engine/base/Director.h"
#include "jvmharness/StandInScript.h"
#include "keystore/KeyStore.h"
#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <thread>

using namespace QVTemplate;
using namespace QVTemplate::manager;

namespace {

// Keeps what each server reply delivered in three parallel vectors, so index i of each belongs to
// the same reply. Task completions are ignored. The tests must register it with the message
// manager before a request and unregister it before it is destroyed.
class Recorder : public task::IServerHandler
{
public:
    void OnTaskCompleted(int, int, task::CAbstractTaskPtr) override {}
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator>,
                           Poco::AutoPtr<server::CQVServerData> data) override
    {
        codes.push_back(code);
        operations.push_back(operation);
        replies.push_back(data);
    }
    std::vector<int> codes, operations;
    // The counted pointers keep the reply data alive after the callback has returned, for the
    // checks that follow.
    std::vector<Poco::AutoPtr<server::CQVServerData>> replies;
};

// Storage in which one handler is made after another went, so that the second has the first's
// address, as a screen made right after another one closed often has.
class HandlerSlot
{
public:
    HandlerSlot() = default;
    // m_handler points into this object's own bytes, so a copy would refer to, and later destroy,
    // the handler of the other slot.
    HandlerSlot(const HandlerSlot&) = delete;
    HandlerSlot& operator=(const HandlerSlot&) = delete;
    ~HandlerSlot() { Clear(); }

    // A new registered handler in the slot (the one before goes first).
    Recorder* Make()
    {
        Clear();
        // Placement new builds the handler in m_bytes without allocating, which gives each one the
        // same address. That is also why Clear() calls the destructor by hand instead of using
        // delete.
        m_handler = new (m_bytes) Recorder;
        CCore::GetExisting()->GetMessageManager()->RegServerHandler(m_handler);
        // The pointer is good until the next Make() or Clear(); after that it serves only as an
        // address to compare.
        return m_handler;
    }
    // The handler goes as a screen does: unregistered, then destroyed.
    void Clear()
    {
        // Makes clearing an empty slot harmless, as happens on the first Make().
        if (!m_handler)
            return;
        // Unregistering comes first, so the message manager doesn't keep a pointer to a destroyed
        // handler.
        CCore::GetExisting()->GetMessageManager()->UnRegServerHandler(m_handler);
        m_handler->~Recorder();
        m_handler = nullptr;
    }

private:
    alignas(Recorder) unsigned char m_bytes[sizeof(Recorder)];
    Recorder* m_handler = nullptr;
};

class CoreManagers : public ::testing::Test
{
protected:
    // Signed in as the start-up would leave it: the token in the core's store.
    static void SignIn()
    {
        server::CUserAPI users;
        server::CQVServerCommunicatorPtr login = users.Register(3);
        ::testing::internal::CaptureStdout();
        // Post() runs on the calling thread, so the reply can be read on the next lines without
        // ticking the dispatcher.
        login->Post();
        ::testing::internal::GetCapturedStdout();
        auto action = login->GetServerData()->GetAction().cast<storage::CActionUserLogin>();
        ASSERT_TRUE(login->GetServerData()->GetSuc());
        s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_TOKEN, action->GetToken());
    }
    // Runs the render thread's ticks until done() or the bound.
    static bool DeliverUntil(const std::function<bool()>& done, double seconds = 15)
    {
        // A steady clock keeps the bound right even if the system time is changed during the wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            // The tick interval is advanced when something is waiting to be delivered; otherwise a
            // short sleep gives the workers time to produce it.
            if (task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0)
                engine::Director::getInstance()->advance(task::GLDispatcher::kTickInterval);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so that a condition met by the last tick counts even though the time
        // has run out.
        return done();
    }
    // Waits until no general worker has a task left. Ticks go on during the wait, but a reply may
    // still be queued in the dispatcher afterwards, so a caller that needs silence has to drain
    // that too.
    static bool WorkersIdle()
    {
        return DeliverUntil([] {
            for (auto* worker : task::CWorkerContainer::GetWorkers(task::TASK_TYPE_GENERAL))
                if (worker->TaskCount() != 0)
                    return false;
            return true;
        });
    }

    static void SetUpTestSuite()
    {
        // Key directory, cache path and server address are all in place before the core is created
        // at the end, so its start-up can't pick up other values.
        s_dir = new locatortest::ScratchDir;
        keystore::KeyStore::SetDirectory(s_dir->file("keys"));
        s_device = new jvmharness::StandInScript("org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java");
        s_device->Set("GetCacheDirectory", s_dir->file("cache"));
        s_server = new testserver::TestServer();
        s_api = &s_server->install<testserver::GameApi>();
        s_server->install<testserver::GameWorld>(*s_api);
        s_server->start();
        // Set after start(), so that the port is the one the server listens on.
        Config::s_strApiHost = "127.0.0.1:" + std::to_string(s_server->port());
        s_core = CCore::GetInstance<CCoreExt>();
    }
    static void TearDownTestSuite()
    {
        // The core lives until the process ends, as in the app.
        delete s_server;
        // The scratch directory and the device script are left alone as well, since the core that
        // outlives the suite was set up with them.
        s_server = nullptr;
    }

    static locatortest::ScratchDir* s_dir;
    static jvmharness::StandInScript* s_device;
    static testserver::TestServer* s_server;
    // Borrowed: the server owns the API object, so this pointer is good only while the server
    // exists.
    static testserver::GameApi* s_api;
    // One core serves the whole suite, so static data, tokens and settings written by one test are
    // still there in the next.
    static Poco::AutoPtr<CCoreExt> s_core;
};

locatortest::ScratchDir* CoreManagers::s_dir = nullptr;
jvmharness::StandInScript* CoreManagers::s_device = nullptr;
testserver::TestServer* CoreManagers::s_server = nullptr;
testserver::GameApi* CoreManagers::s_api = nullptr;
Poco::AutoPtr<CCoreExt> CoreManagers::s_core;

TEST_F(CoreManagers, TheCoreHandsOutEveryManagerAndTheEngine)
{
    ASSERT_FALSE(s_core.isNull());
    EXPECT_NE(s_core->GetFbManager(), nullptr);
    EXPECT_FALSE(s_core->GetGiftManager().isNull());
    EXPECT_FALSE(s_core->GetMiniGameManager().isNull());
    EXPECT_FALSE(s_core->GetChatroomManager().isNull());
    EXPECT_FALSE(s_core->GetInGameManager().isNull());
    EXPECT_FALSE(s_core->GetXSManager().isNull());
    ASSERT_FALSE(s_core->GetXSEngine().isNull());
    // Core and group must hand out the same engine object, not two equal ones.
    EXPECT_EQ(s_core->GetCoreManagerGroup()->GetXSEngine().get(), s_core->GetXSEngine().get());
    EXPECT_NE(XSEngineWrap::_instance, nullptr) << "the engine was started";
}

TEST_F(CoreManagers, LookupsReadTheCoresStaticStore)
{
    // Asserted, because the lookups below would otherwise fail for want of data and not because of
    // the managers.
    ASSERT_EQ(locatortest::FillStaticStore(*s_core->GetStaticDataProcessor(),
                                           locatortest::FetchStaticData(Config::s_strApiHost)),
              0);
    auto item = s_core->GetGiftManager()->GetItemByItemId(4);
    EXPECT_EQ(item->GetIid(), 4);
    EXPECT_FALSE(item->GetName().empty());
    auto game = s_core->GetMiniGameManager()->GetMiniGameInfo(storage::CMiniGame::eMINIGAME_1, 1);
    ASSERT_FALSE(game.isNull());
    EXPECT_EQ(game->GetMiniGameId(), storage::CMiniGame::eMINIGAME_1);
}

TEST_F(CoreManagers, GetTableRunsOnTheCoresTaskManager)
{
    SignIn();

    Recorder recorder;
    s_core->GetMessageManager()->RegServerHandler(&recorder);
    // The table id is 2^32 + 5. Cut to 32 bits anywhere on the way to the server and back, it
    // would return as 5.
    s_core->GetInGameManager()->GetTable(task::CAbstractTask::GenerateTaskId(), &recorder, 1, 0, 4294967296LL + 5, 2);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The same bounded loop as DeliverUntil, ending with the first recorded reply or after 15
    // seconds.
    while (recorder.codes.empty() && std::chrono::steady_clock::now() < end)
    {
        if (task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0)
            engine::Director::getInstance()->advance(task::GLDispatcher::kTickInterval);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Done before the assertions: a failed one leaves the function at once, and the recorder on
    // its stack goes with it.
    s_core->GetMessageManager()->UnRegServerHandler(&recorder);
    ASSERT_EQ(recorder.codes.size(), 1u);
    EXPECT_EQ(recorder.codes[0], 0);
    EXPECT_EQ(recorder.operations[0], 49);
    auto table = recorder.replies[0]->GetAction().cast<storage::CActionGameGetTable>();
    ASSERT_FALSE(table.isNull());
    EXPECT_EQ(table->GetTable()->GetTableId(), 4294967296LL + 5);
}

// A screen goes while its request is on a worker and the next one is made at its address: the
// reply belongs to the registration that asked and never reaches the newcomer, which gets its own.
TEST_F(CoreManagers, AReplyNeverReachesTheHandlerMadeAtTheAddressOfTheOneThatAsked)
{
    SignIn();
    // The server holds the first get-table request until the screen that sent it has gone.
    struct Hold
    {
        // Guards the three flags. Test and server threads wait on the one condition variable for
        // different flags, hence notify_all for each change.
        std::mutex mutex;
        std::condition_variable changed;
        bool arrived = false, released = false, answered = false;
        void Release()
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Called by the test and again by Restore. On the second call the first request is
            // already answered, so the wait ends at once; it also ends at once if no request ever
            // arrived.
            released = true;
            changed.notify_all();
            // The server's thread leaves the wrapper before the wrapper's state goes.
            changed.wait_for(lock, std::chrono::seconds(15), [this] { return !arrived || answered; });
        }
    } hold;
    // Kept so that the wrapper can produce the real answer and Restore can put it back.
    const testserver::GameApi::ActionHandler getTable = s_api->actionHandler("game", "get_table");
    ASSERT_TRUE(getTable);
    s_api->addAction("game", "get_table", [&hold, getTable](testserver::GameApiCall& call) {
        std::unique_lock<std::mutex> lock(hold.mutex);
        // The first request alone is held; the later one for table 2^32 + 8 goes straight through.
        const bool first = !hold.arrived;
        hold.arrived = true;
        hold.changed.notify_all();
        // The wait gives up the mutex, so Release() can set the flag meanwhile. The bound frees
        // the server's thread even if nobody releases it.
        if (first)
            hold.changed.wait_for(lock, std::chrono::seconds(15), [&] { return hold.released; });
        getTable(call);
        // Stays true once set, and requests after the first leave it as it is.
        hold.answered = hold.answered || first;
        hold.changed.notify_all();
    });
    // Runs on every way out of the test, including a failed assertion. It is declared after hold
    // and so destroyed before it: the held request is let go and the real handler put back while
    // the state used by the wrapper still exists.
    struct Restore
    {
        Hold& hold;
        testserver::GameApi::ActionHandler handler;
        ~Restore()
        {
            hold.Release();
            s_api->addAction("game", "get_table", handler);
        }
    } restore{hold, getTable};

    HandlerSlot slot;
    Recorder* asking = slot.Make();
    s_core->GetInGameManager()->GetTable(task::CAbstractTask::GenerateTaskId(), asking, 1, 0, 4294967296LL + 7, 2);
    {
        // The request must have reached the server before its handler is replaced, or the reply
        // wouldn't be in flight. The block drops the lock, which Release() needs further down.
        std::unique_lock<std::mutex> lock(hold.mutex);
        ASSERT_TRUE(hold.changed.wait_for(lock, std::chrono::seconds(15), [&] { return hold.arrived; }));
    }
    Recorder* next = slot.Make();
    // The precondition of the whole test: at another address, a mix-up between the two handlers
    // couldn't show.
    ASSERT_EQ(static_cast<void*>(next), static_cast<void*>(asking)) << "made at the same address";
    hold.Release();
    ASSERT_TRUE(hold.answered);
    // Workers first, then the dispatcher: a finishing worker may still queue a delivery. Once both
    // are empty, an empty list means that the reply was dropped and not merely late.
    ASSERT_TRUE(WorkersIdle());
    DeliverUntil([] { return task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; });
    EXPECT_TRUE(next->codes.empty()) << "the reply of the handler that went";

    s_core->GetInGameManager()->GetTable(task::CAbstractTask::GenerateTaskId(), next, 1, 0, 4294967296LL + 8, 2);
    ASSERT_TRUE(DeliverUntil([&] { return !next->codes.empty(); }));
    ASSERT_EQ(next->codes.size(), 1u);
    EXPECT_EQ(next->codes[0], 0);
    auto table = next->replies[0]->GetAction().cast<storage::CActionGameGetTable>();
    ASSERT_FALSE(table.isNull());
    // The ids differ, so this shows which request was answered: 2^32 + 8 is the newcomer's, 2^32 +
    // 7 belonged to the handler that went.
    EXPECT_EQ(table->GetTable()->GetTableId(), 4294967296LL + 8) << "its own reply";
}

TEST_F(CoreManagers, FacebookPostsAndRequestsCarryTheAppsManagersFacts)
{
    jvmharness::StandInScript fb("org/qvframework/qvfacebook/QVFBCpp2Java");
    fb.Reset();
    fb.Set("getActiveSessionState", "3");
    fb.Set("getAccessToken", "a-session-token");
    // The two facts to look for later: data version 7 becomes "?v=7" on the posted picture's
    // address, and free gift 5 becomes the "iid" of the request.
    s_core->GetAppsManager()->SetServerDataVer(7);
    s_core->GetAppsManager()->SetFreeGiftIdList({5});

    ASSERT_TRUE(s_core->GetFbManager()->AutoFeed("Level up", "Level 5", "You reached level 5",
                                                 "http://img.example.invalid/l5.png", "https://x.invalid", false));
    std::string posted;
    // All arguments are joined into one string, so the checks don't depend on the position of the
    // one they look for.
    for (const std::string& arg : fb.LastArgs("postWithGraphPath"))
        posted += arg + "|";
    EXPECT_NE(posted.find("http://img.example.invalid/l5.png?v=7"), std::string::npos) << posted;

    s_core->GetFbManager()->SendRequest({"11"});
    std::string sent;
    for (const std::string& arg : fb.LastArgs("sendRequest"))
        sent += arg + "|";
    EXPECT_NE(sent.find("\"iid\" : 5"), std::string::npos) << sent;
    // Waits for outstanding calls before the script is reset and goes out of scope.
    EXPECT_TRUE(fb.AwaitIdle());
    fb.Reset();
}

TEST_F(CoreManagers, GiftRecordsReadTheAnimationModeFromTheCoresStaticStore)
{
    storage::CStaticDataProcessor& store = *s_core->GetStaticDataProcessor();
    ASSERT_EQ(locatortest::FillStaticStore(store, locatortest::FetchStaticData(Config::s_strApiHost)), 0);
    // Adds an item with mode 3 to the store. The replies parsed below carry the id 901 but no
    // mode, so a 3 in the records can have come only from the store.
    Poco::SharedPtr<storage::CItem> item(new storage::CItem);
    item->SetIid(901);
    item->SetName("Champagne");
    item->SetAnimationMode(3);
    storage::CStaticDataProcessor::ListPtr<storage::CItem> items(new std::vector<Poco::SharedPtr<storage::CItem>>{item});
    ASSERT_EQ(store.InsertItemList(items), 0);

    EXPECT_EQ(storage::CConsumedGift(4294967296LL + 1, 901).GetAnimationMode(), 3);
    Json::Value send;
    ASSERT_TRUE(Json::Reader().parse(R"({"frm_pid":1,"iid":901,"dur":60,"to_pid":9})", send));
    Poco::AutoPtr<storage::CWSGameActionSendGift> sendGift(new storage::CWSGameActionSendGift);
    ASSERT_TRUE(sendGift->ProcessResponse(send));
    EXPECT_EQ(sendGift->GetAnimation_mode(), 3);
    Json::Value use;
    ASSERT_TRUE(Json::Reader().parse(R"({"iid":901,"dur":60})", use));
    Poco::AutoPtr<storage::CWSGameActionUseGift> useGift(new storage::CWSGameActionUseGift);
    ASSERT_TRUE(useGift->ProcessResponse(use));
    EXPECT_EQ(useGift->GetAnimationMode(), 3);
    // An id the store does not hold animates with mode 0.
    EXPECT_EQ(storage::CConsumedGift(1, 902).GetAnimationMode(), 0);
}

TEST_F(CoreManagers, TheRewardRecoveryManagerIsTheCoresAndTheGroups)
{
    ASSERT_FALSE(s_core->GetRetryClaimRewardManager().isNull());
    // Compares the objects themselves, so a second manager made for the group would fail here.
    EXPECT_EQ(s_core->GetCoreManagerGroup()->GetRetryClaimRewardManager().get(),
              s_core->GetRetryClaimRewardManager().get());
}

TEST_F(CoreManagers, AWorkerReadsTheSignedInUserWhileRepliesAreHandedOver)
{
    // The requests' "user_info" starts from the account manager's newest record.
    storage::CUserPtr shared = server::CServerAPIRequest::GetSignedInUser();
    // Requests and account manager start from the same object; its chip count is noted next, to
    // prove later that it wasn't written to.
    ASSERT_EQ(shared.get(), s_core->GetAccountManager()->GetCurrentUser().get());
    const long long chips = shared->GetChip();

    std::atomic<bool> done{false};
    std::atomic<int> torn{0}, reads{0};
    std::thread worker([&] {
        while (!done.load())
        {
            // Each reply sets chip equal to gold and level equal to transaction count, so a copy
            // in which either pair differs was taken halfway through an update.
            storage::CUserPtr user = s_core->GetAccountManager()->GetCurrentUserCopy();
            if (user->GetChip() != user->GetGold() || user->GetLvl() != user->GetTxnCount())
                ++torn;
            ++reads;
        }
    });
    ::testing::internal::CaptureStdout();
    // Runs for at least 2000 replies and beyond that until the worker has made ten reads, so the
    // test can't pass without the worker having read anything.
    for (int i = 1; i <= 2000 || reads.load() < 10; ++i)
    {
        Json::Value reply(Json::objectValue);
        reply["chip"] = i;
        reply["gold"] = i;
        reply["lvl"] = i;
        reply["txn_cnt"] = i;
        storage::CGetInfoUserInfo(server::CServerAPIRequest::GetSignedInUser()).ProcessResponse(reply);
    }
    // Set before join(), since the worker's loop has no other way to end.
    done = true;
    worker.join();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(shared->GetChip(), chips) << "a handed-out record is never written";
    EXPECT_EQ(s_core->GetAccountManager()->GetCurrentUser().get(), shared.get()) << "until the render thread takes it";
    // The copy already shows the new values as a matching pair, while the current record is still
    // the old one.
    EXPECT_EQ(s_core->GetAccountManager()->GetCurrentUserCopy()->GetGold(),
              s_core->GetAccountManager()->GetCurrentUserCopy()->GetChip());

    // One dispatch, run here on the test's thread, makes the newest record the current one.
    task::GLDispatcher::sharedGLDispatcher()->DispatchATask(0.f);
    storage::CUserPtr now = s_core->GetAccountManager()->GetCurrentUser();
    EXPECT_NE(now.get(), shared.get());
    EXPECT_EQ(now->GetChip(), now->GetGold());
    // The last reply carried the final value of i, which is 2000 or more depending on how long the
    // worker took to reach ten reads.
    EXPECT_GE(now->GetChip(), 2000);
    EXPECT_NE(s_core->GetAccountManager()->GetCurrentUserCopy().get(), now.get()) << "a copy, not the record";
}

} // namespace
