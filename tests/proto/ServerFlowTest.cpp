// Requests through the communicator and the server task against the local game API.
#include "ProtoSupport.h"
#include "SecretScan.h"

#include "QVFramework/http/CQVHttp.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/action/user/CActionUserClaimDailyBonus.h"
#include "QVTemplate/server/api/CActionClaimGift.h"
#include "QVTemplate/server/api/CActionUseGift.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/storage/action/CActionCrossSellRedeem.h"
#include "QVTemplate/storage/action/game/CActionGameClaimReward.h"
#include "QVTemplate/storage/action/game/CActionGameGetGameStatus.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/action/game/CActionGameLeave.h"
#include "QVTemplate/storage/action/game/CActionGameListTrans.h"
#include "QVTemplate/storage/action/CActionNoticeClaimReward.h"
#include "QVTemplate/storage/action/CActionPromoteActRedeem.h"
#include "QVTemplate/storage/action/CActionSendGift.h"
#include "QVTemplate/storage/action/CActionTrackInstall.h"
#include "QVTemplate/storage/action/CActionTrackLaunch.h"
#include "QVTemplate/storage/action/CActionTrackNoticeOpen.h"
#include "QVTemplate/storage/action/user/CActionUserFbLink.h"
#include "QVTemplate/storage/action/user/CActionUserLikeFriend.h"
#include "QVTemplate/storage/action/user/CActionUserLogin.h"
#include "QVTemplate/storage/action/user/CActionUserUpdateGcmdt.h"
#include "QVTemplate/storage/action/user/CActionUserUpdateUserName.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/model/user/CUserGift.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/CServerTask.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/task/IServerHandler.h"
#include "android/ConsoleLog.h"
#include "engine/base/Director.h"
#include "testserver/GameApi.h"
#include "testserver/screens/FacebookGifts.h"
#include "testserver/TestServer.h"
#include "testserver/TlsMaterial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace QVTemplate::storage;
using QVTemplate::server::CActionClaimGift;
using QVTemplate::server::CActionUseGift;
using QVTemplate::server::CQVServerCommunicator;
using QVTemplate::server::CQVServerData;
using QVTemplate::server::CQVServerDataAction;
using QVTemplate::task::CServerTask;
using QVTemplate::task::GLDispatcher;
using testserver::GameApi;

namespace {

typedef Poco::SharedPtr<CQVServerDataAction> ActionPtr;

// What the handler was told in its latest call, on which thread, and how many calls there were.
// The smart pointers keep the communicator and the envelope alive, so a test can look at them
// after the task is gone.
struct Completion
{
    int calls = 0;
    int code = 0;
    int operation = 0;
    Poco::AutoPtr<CQVServerCommunicator> communicator;
    Poco::AutoPtr<CQVServerData> data;
    std::thread::id thread;
};

// Needs no lock around last: Run checks that the handler is called on the thread that ticks the
// engine, which is also the thread that reads the result.
class RecordingServerHandler : public QVTemplate::task::IServerHandler
{
public:
    void OnTaskCompleted(int, int, QVTemplate::task::CAbstractTaskPtr) override {}
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<CQVServerCommunicator> communicator,
                           Poco::AutoPtr<CQVServerData> data) override
    {
        ++last.calls;
        last.code = code;
        last.operation = operation;
        last.communicator = communicator;
        last.data = data;
        last.thread = std::this_thread::get_id();
    }
    Completion last;
};

// An action that fails while it writes its part of the request.
class BrokenAction : public CQVServerDataAction
{
public:
    BrokenAction() : CQVServerDataAction("user", "update_name") {}
    // The command and a name are written before the throw, so there is a half-made request that
    // must not be sent.
    void PopulateRequest(Json::Value& request) override
    {
        WriteCommand(request);
        request["name"] = "half";
        throw std::runtime_error("record cannot write");
    }
    bool ProcessResponse(Json::Value&) override { return true; }
};

// Bounded wait for work another thread finishes; a green run never gets near the bound.
bool WaitFor(const std::function<bool()>& done, long milliseconds = 15000)
{
    // The steady clock keeps the bound independent of changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The server, its game API and the task manager are shared by the whole suite, while the managers
// and the handler are new for each test. A test builds a communicator and gives it to Run; a
// worker does the HTTP exchange, and the completion reaches the handler when the test's own thread
// ticks the engine. Server state that SetUp does not clear carries over, so the tests sign in with
// different udids.
class ServerFlow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        testserver::TlsMaterial::shared().trustInThisProcess(); // before the client's first connection
        testserver::TestServer::Options o;
        // Together with the plain port this gives three ways in, one of them with a certificate
        // that does not verify; SchemeDecidesPlainOrVerifiedTls uses them all.
        o.tls = true;
        o.badTls = true;
        s_server = new testserver::TestServer(o);
        // Installed before start, so no request can arrive ahead of the API. The server owns it,
        // which is why TearDownTestSuite only clears this pointer.
        s_api = &s_server->install<GameApi>();
        s_server->start();
        s_tasks = new QVTemplate::task::CTaskManager();
    }

    static void TearDownTestSuite()
    {
        delete s_server; // the task manager's workers live until the process ends, as in the app
        s_server = nullptr;
        s_api = nullptr;
    }

    void SetUp() override
    {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setAnimationInterval(1.0 / 60.0);
        GLDispatcher::sharedGLDispatcher()->Initialize();
        messages = new QVTemplate::manager::CMessageManager();
        group = new CCoreManagerGroup();
        group->SetMessageManager(messages);
        // A completion is delivered only to a handler that is registered at that moment, so
        // without this Run would see no call.
        messages->RegServerHandler(&handler);
        // TearDown judges the requests recorded from here on.
        s_api->clearSeen();
        s_api->clearMisbehaviour();
        // The stored token outlives a test, and without this the next one would start in the
        // previous one's session.
        prototest::SetStoredToken("");
    }

    // Checks form and checksum of the recorded requests for every test, so the tests need not do
    // it themselves. A test that sends a bad request on purpose has to call clearSeen before it
    // ends.
    void TearDown() override
    {
        // Unregistered before the remaining ticks, so a completion left in the queue is dropped
        // instead of reaching a handler that is about to be destroyed.
        messages->UnRegServerHandler(&handler);
        // The limit of 100 ticks ends the loop even if the queue does not empty.
        for (int i = 0; i < 100 && GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0; ++i)
            Tick();
        EXPECT_EQ(s_api->refused(), 0u) << "the server refused a request's form or checksum";
        for (const GameApi::Seen& s : s_api->seen())
        {
            EXPECT_TRUE(s.formOk) << s.command << ": " << s.formError;
            EXPECT_TRUE(s.checksumOk) << s.command;
        }
    }

    // Moves the engine on by one dispatcher interval, which runs the posted completions on the
    // calling thread. The test thus decides when the handler hears of a result.
    static void Tick() { engine::Director::getInstance()->advance(GLDispatcher::kTickInterval); }

    // Aims at the plain port with a fresh envelope; a null action leaves that envelope without
    // one. The operation number comes back unchanged in the completion. Pass 0 retries where the
    // first failure is to be the result or where requests are counted.
    Poco::AutoPtr<CQVServerCommunicator> Communicator(int operation, const ActionPtr& action, int timeout = 10,
                                                      int retries = 2)
    {
        Poco::AutoPtr<CQVServerCommunicator> c(new CQVServerCommunicator());
        c->SetOperation(operation);
        c->SetHost("127.0.0.1:" + std::to_string(s_server->port()));
        c->SetRequestTimeout(timeout);
        c->SetRetryCount(retries);
        Poco::AutoPtr<CQVServerData> envelope(new CQVServerData());
        if (!action.isNull())
            envelope->SetAction(action);
        c->SetServerData(envelope);
        return c;
    }

    // Runs one server task on a worker and delivers its completion with one engine tick.
    Completion Run(Poco::AutoPtr<CQVServerCommunicator> c)
    {
        // Cleared before the task is queued, so a call count of 1 can only come from this run.
        handler.last = Completion();
        // The true makes the new AutoPtr take a reference of its own. c still holds one to the
        // same object, and without the extra reference both would release a single count.
        Poco::AutoPtr<CServerTask> task(new CServerTask(QVTemplate::task::CAbstractTask::GenerateTaskId(), group,
                                                         &handler, Poco::AutoPtr<QVTemplate::server::CServerCommunicator>(
                                                                       c.get(), true)));
        // The same applies to the task, which the local pointer and the task manager hold
        // together.
        s_tasks->AddTask(QVTemplate::task::CAbstractTaskPtr(task.get(), true));
        // Once something is pending, the worker has posted its completion. A tick before that
        // would deliver nothing, and the call count below would be 0.
        EXPECT_TRUE(WaitFor([] { return GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0; }))
            << "the task posted no completion";
        EXPECT_EQ(handler.last.calls, 0) << "the handler is only told on a render tick";
        Tick();
        EXPECT_EQ(handler.last.calls, 1);
        EXPECT_EQ(handler.last.thread, std::this_thread::get_id()) << "delivered on the render thread";
        // Returned by value, so the result survives the next Run, which resets handler.last.
        return handler.last;
    }

    // Registers a guest and stores its token, as the start-up task does.
    long long SignIn(const std::string& udid)
    {
        // The raw pointer can be read after Run because the completion holds the envelope, and the
        // envelope the action. Deleting it here would free it twice.
        CActionUserLogin* login = new CActionUserLogin(udid);
        Completion c = Run(Communicator(3, ActionPtr(login)));
        EXPECT_EQ(c.code, 0);
        // Registered first, so the token is known to the scan before any later request carries it.
        prototest::RegisterSecret(login->GetToken());
        prototest::SetStoredToken(login->GetToken());
        return login->GetPid();
    }

    static testserver::TestServer* s_server;
    static GameApi* s_api;
    static QVTemplate::task::CTaskManager* s_tasks;

    Poco::SharedPtr<QVTemplate::manager::CMessageManager> messages;
    Poco::SharedPtr<CCoreManagerGroup> group;
    RecordingServerHandler handler;
};

testserver::TestServer* ServerFlow::s_server = nullptr;
GameApi* ServerFlow::s_api = nullptr;
QVTemplate::task::CTaskManager* ServerFlow::s_tasks = nullptr;

} // namespace

// Follows one task from end to end: the completion carries the very communicator and envelope that
// were sent, the reply has filled the action, and the server's own player record agrees with it.
TEST_F(ServerFlow, LoginRegistersAGuestAndReturnsPlayerAndToken)
{
    CActionUserLogin* login = new CActionUserLogin("udid-guest-1");
    Poco::AutoPtr<CQVServerCommunicator> comm = Communicator(3, ActionPtr(login));
    Completion c = Run(comm);
    EXPECT_EQ(c.code, 0);
    EXPECT_EQ(c.operation, 3);
    EXPECT_EQ(c.communicator.get(), comm.get());
    ASSERT_FALSE(c.data.isNull());
    EXPECT_EQ(c.data.get(), comm->GetServerData().get());
    EXPECT_TRUE(c.data->GetSuc());
    EXPECT_TRUE(comm->GetDidHttpRequestSuceed());

    // The bound is 2 to the power of 32, so a larger id cannot have passed through a 32-bit type.
    EXPECT_GT(login->GetPid(), 4294967296LL) << "the 64-bit player id survives";
    EXPECT_FALSE(login->GetToken().empty());
    EXPECT_TRUE(login->GetNew());
    prototest::RegisterSecret(login->GetToken());
    {
        // The lock covers the whole use of p, which points into the world that the server's
        // threads share. The block ends it before the next log-in, which needs the world on the
        // server's side.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        testserver::GameApiPlayer* p = s_api->world().findByPid(login->GetPid());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->openUdid, "udid-guest-1");
        EXPECT_EQ(p->token, login->GetToken());
    }
    const auto seen = s_api->seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].command, "user/login");
    EXPECT_EQ(seen[0].fields.at("token"), "") << "no token before the first log-in";
    EXPECT_EQ(seen[0].fields.count("pid"), 0u);
    EXPECT_FALSE(seen[0].userAgent.empty());

    // The same device signs in to the same guest account.
    CActionUserLogin* again = new CActionUserLogin("udid-guest-1");
    // The returned completion is gone after this line, but handler.last still holds the envelope
    // and so keeps again alive. The first login lives on through c, as handler.last no longer
    // refers to it.
    EXPECT_EQ(Run(Communicator(3, ActionPtr(again))).code, 0);
    EXPECT_EQ(again->GetPid(), login->GetPid());
    EXPECT_FALSE(again->GetNew());
    prototest::RegisterSecret(again->GetToken());
}

// The action is given only the new name, so the server has to find the account by the stored
// token. Once that token is gone the same command is answered, but refused with a salt.
TEST_F(ServerFlow, StoredTokenOpensTheSession)
{
    const long long pid = SignIn("udid-session");
    EXPECT_EQ(Run(Communicator(50, ActionPtr(new CActionUserUpdateUserName("Renamed")))).code, 0);
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        EXPECT_EQ(s_api->world().findByPid(pid)->name, "Renamed");
    }
    // A forgotten token: the server answers with a salt.
    prototest::SetStoredToken("");
    Completion c = Run(Communicator(50, ActionPtr(new CActionUserUpdateUserName("Other"))));
    // A reply did arrive and was parsed; the -1 comes from the salt in it.
    EXPECT_EQ(c.code, -1);
    EXPECT_FALSE(c.data->GetSalt().empty());
}

// Two kinds of failure are kept apart. The code is -1 when a reply came but was refused or could
// not be read, and -19323 when none came, because the server stalled or dropped the connection.
// replyReceived follows the same split.
TEST_F(ServerFlow, ScriptedRepliesMapToTheirCodes)
{
    SignIn("udid-outcomes");
    struct Case
    {
        const char* name;
        bool scripted;
        // Ignored when scripted is false; the first row only has to put some value here.
        GameApi::Misbehaviour::Kind kind;
        // Cut to 1 in the stall row so that the time-out strikes soon; the other rows are not
        // meant to reach theirs.
        int timeout;
        int code;
        bool replyReceived;
    } cases[] = {
        {"plain success", false, GameApi::Misbehaviour::kSalt, 10, 0, true},
        {"salt", true, GameApi::Misbehaviour::kSalt, 10, -1, true},
        {"failure", true, GameApi::Misbehaviour::kFailure, 10, -1, true},
        {"not JSON", true, GameApi::Misbehaviour::kNonJson, 10, -1, true},
        {"stall past the time-out", true, GameApi::Misbehaviour::kStall, 1, -19323, false},
        {"dropped connection", true, GameApi::Misbehaviour::kDrop, 10, -19323, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        if (k.scripted)
        {
            GameApi::Misbehaviour m;
            m.kind = k.kind;
            // Only this command misbehaves, and it is the one the row sends next.
            m.command = "game/get_table";
            // Set for each scripted row, though only the failure reply is checked for it: 77 must
            // come back as the envelope's error code.
            m.errCode = 77;
            s_api->misbehave(m);
        }
        CActionGameGetTable* table = new CActionGameGetTable(2, 5, 1);
        // With 0 retries the scripted failure is the result. A second try could meet a
        // well-behaved server and turn the code into 0.
        Poco::AutoPtr<CQVServerCommunicator> comm = Communicator(49, ActionPtr(table), k.timeout, 0);
        Completion c = Run(comm);
        EXPECT_EQ(c.code, k.code);
        EXPECT_EQ(c.operation, 49);
        EXPECT_EQ(comm->GetDidHttpRequestSuceed(), k.replyReceived);
        if (k.code == 0)
        {
            EXPECT_GT(table->GetTable()->GetTableId(), 4294967296LL);
        }
        else
        {
            // A failed request must leave the table record alone, so its id is still the initial
            // 0.
            EXPECT_EQ(table->GetTable()->GetTableId(), 0) << "the record keeps its initial values";
        }
        if (k.scripted && k.kind == GameApi::Misbehaviour::kSalt)
        {
            EXPECT_EQ(c.data->GetSalt(), "resalt");
        }
        if (k.scripted && k.kind == GameApi::Misbehaviour::kFailure)
        {
            EXPECT_FALSE(c.data->GetSuc());
            EXPECT_EQ(c.data->GetErrorCode(), 77);
            EXPECT_FALSE(table->GetSuc());
        }
        // Removes a script that was not used up, so the next row starts with a normal server.
        s_api->clearMisbehaviour();
    }
}

// One script spoils one attempt. The first try is dropped and the second is answered, so the code
// is 0 and the retry count is 1 out of the 2 allowed.
TEST_F(ServerFlow, DroppedConnectionIsTriedAgain)
{
    SignIn("udid-retry");
    GameApi::Misbehaviour m;
    m.kind = GameApi::Misbehaviour::kDrop;
    m.command = "game/get_table";
    s_api->misbehave(m);
    Poco::AutoPtr<CQVServerCommunicator> comm = Communicator(49, ActionPtr(new CActionGameGetTable(2, 5, 1)), 10, 2);
    EXPECT_EQ(Run(comm).code, 0);
    EXPECT_EQ(comm->GetOutputParam().m_uiRetryCount, 1);
}

TEST_F(ServerFlow, ARecordThatFailsToWriteSendsNothing)
{
    // There is no SignIn before this, since its own request would show up in seen() and spoil the
    // check that nothing was sent. The record throws on the worker, and the handler must still get
    // a completion, with code -1.
    Poco::AutoPtr<CQVServerCommunicator> comm = Communicator(7, ActionPtr(new BrokenAction()));
    Completion c = Run(comm);
    EXPECT_EQ(c.code, -1);
    EXPECT_FALSE(comm->GetDidHttpRequestSuceed());
    EXPECT_EQ(comm->GetOutputParam().m_iResultCode, -1) << "no job ran";
    EXPECT_TRUE(s_api->seen().empty()) << "nothing reached the server";
}

// Writes out the steps of Run, because the handler has to be unregistered between the posting of
// the completion and the tick. The completion is already queued by then, so the registration must
// be looked up at delivery and not when the task is made.
TEST_F(ServerFlow, UnregisteredHandlerIsNotTold)
{
    SignIn("udid-gone");
    // SignIn left its own completion here with a call count of 1.
    handler.last = Completion();
    Poco::AutoPtr<CQVServerCommunicator> comm = Communicator(49, ActionPtr(new CActionGameGetTable(2, 5, 1)));
    Poco::AutoPtr<CServerTask> task(new CServerTask(QVTemplate::task::CAbstractTask::GenerateTaskId(), group, &handler,
                                                     Poco::AutoPtr<QVTemplate::server::CServerCommunicator>(comm.get(), true)));
    s_tasks->AddTask(QVTemplate::task::CAbstractTaskPtr(task.get(), true));
    ASSERT_TRUE(WaitFor([] { return GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0; }));
    messages->UnRegServerHandler(&handler);
    Tick();
    EXPECT_EQ(handler.last.calls, 0);
    // Put back so that the unregistering in TearDown finds the handler registered.
    messages->RegServerHandler(&handler);
}

// Sends one action after another through the full path and asks of each only code 0 and suc.
// Members of some replies are checked after the loop, and TearDown adds the check of each
// request's form and checksum.
TEST_F(ServerFlow, EveryCommandIsAnsweredAndChecked)
{
    const long long pid = SignIn("udid-commands");
    // The identity below shares this player with the gift actions, so what their replies change
    // can be read here. The serial starts at 3 to make a rise visible at the end.
    Poco::SharedPtr<CInGamePlayer> seated(new CInGamePlayer());
    seated->SetPlayerId(pid);
    seated->SetSN(3);
    // The table and game ids do not fit into 32 bits, so a narrowing conversion on the way would
    // be noticed: the game status reply must give 8000000000 back.
    Poco::SharedPtr<CInGameIdentity> identity(new CInGameIdentity(2, 5, 7000000001LL, 8000000000LL, seated));
    Poco::SharedPtr<CUserGift> gift(new CUserGift());
    gift->SetPgid(12);
    const std::string fbToken = "fbtok-link-5566778899";
    // The link action sends this token, so the scan has to watch for it in the output and the log.
    prototest::RegisterSecret(fbToken);

    CActionGameJoin* join = new CActionGameJoin(2, 5, 7000000001LL, true);
    CActionSendGift* sendGift = new CActionSendGift(3, {pid}, identity);
    CActionNoticeClaimReward* notice = new CActionNoticeClaimReward(1, 2, 1700000000000LL);
    CActionPromoteActRedeem* promote = new CActionPromoteActRedeem(0);
    // A claim is paid only for a Facebook request the server holds for the claimer.
    const std::string fbRequest = testserver::FacebookGifts::send(s_api->world(), pid, pid, 4);
    // The claim repeats the pid and the 4 of the request sent above and names it by the string
    // that came back.
    CActionClaimGift* claim = new CActionClaimGift(fbRequest, pid, 4);
    CActionGameClaimReward* reward = new CActionGameClaimReward(2, 5, 7000000001LL, 8000000000LL, pid, 500, 3, 1, 4);
    CActionGameGetGameStatus* status = new CActionGameGetGameStatus(true);
    status->SetId(2, 5, 7000000001LL, 8000000000LL);
    // Takes ownership of the actions made above. The raw pointers stay valid until the array goes
    // at the end of the test, which is what the checks after the loop rely on.
    const ActionPtr actions[] = {
        join,
        sendGift,
        notice,
        promote,
        claim,
        reward,
        status,
        new CActionUserFbLink("fb-77", "Ann", fbToken),
        new CActionUserLikeFriend({pid, 5000000000LL}, 2, 5, 7000000001LL, 0),
        new CActionUserUpdateGcmdt("gcm-token", 1, true),
        new CActionGameLeave(2, 5, 7000000001LL, 8000000000LL, pid, true, -1),
        new CActionGameListTrans(CActionGameListTrans::eLIST_GAME_TXN, identity, 9),
        new CActionUseGift(pid, gift, identity),
        new CActionTrackInstall("udid-commands"),
        new CActionTrackLaunch("udid-commands"),
        new CActionTrackNoticeOpen(12, 7),
        new CActionCrossSellRedeem("ref", "code"),
    };
    for (const ActionPtr& a : actions)
    {
        SCOPED_TRACE(a->GetController() + "/" + a->GetAction());
        // The operation number does not matter here, as nothing in the loop looks at it.
        EXPECT_EQ(Run(Communicator(0, a)).code, 0);
        EXPECT_TRUE(a->GetSuc());
    }
    EXPECT_GT(join->GetGameId(), 0);
    EXPECT_GT(join->GetGameTransId(), 0);
    EXPECT_GT(join->GetVirtaulPid(), 0);
    // The order list must come back with exactly two entries.
    EXPECT_EQ(join->GetSeatOrderList().size(), 2u);
    EXPECT_GT(sendGift->GetGameTransId(), 0);
    EXPECT_EQ(notice->GetChip(), 500);
    EXPECT_EQ(promote->GetChip(), 1000);
    EXPECT_EQ(claim->GetGiftname(), "Golden Cup");
    EXPECT_EQ(reward->GetRequestSn(), 4);
    EXPECT_EQ(status->GetJsonResponse()["game_id"].asInt64(), 8000000000LL);
    EXPECT_GT(seated->GetSN(), 3) << "the gift replies moved the seated player's serial";
}

// The same request goes out three ways. With a certificate that verifies it succeeds. With one
// that does not, the connection fails before any request is sent, so the API sees none. An unknown
// scheme is turned down with -1, not with the code for a failed connection.
TEST_F(ServerFlow, SchemeDecidesPlainOrVerifiedTls)
{
    SignIn("udid-tls");
    struct Case
    {
        const char* name;
        std::string scheme;
        std::uint16_t port;
        int code;
        std::size_t seen;
    } cases[] = {
        {"https to the test CA's certificate", "https", s_server->tlsPort(), 0, 1},
        {"https to a certificate that does not verify", "https", s_server->badTlsPort(), -19323, 0},
        {"unknown scheme: nothing sent", "ftp", s_server->port(), -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drops the log-in request and those of earlier rows, so the count is this row's alone.
        // The 0 retries below keep it at one.
        s_api->clearSeen();
        Poco::AutoPtr<CQVServerCommunicator> comm = Communicator(49, ActionPtr(new CActionGameGetTable(2, 5, 1)), 10, 0);
        comm->SetScheme(c.scheme);
        // Replaces the plain port that Communicator has set.
        comm->SetHost("127.0.0.1:" + std::to_string(c.port));
        EXPECT_EQ(Run(comm).code, c.code);
        EXPECT_EQ(s_api->seen().size(), c.seen);
    }
}

// Calls Post directly, without a task. Asynchronous posting is asked for in the constructor, but
// Post works synchronously, clears the flag and logs a line about it, so the response can be read
// as soon as it returns.
TEST_F(ServerFlow, CommunicatorWithoutEnvelopePostsAnEmptyFormOnce)
{
    s_server->reply("/raw", testserver::Reply::text("plain"));
    // A null handler: there is nobody to call back, and the result is read from the communicator.
    Poco::AutoPtr<QVTemplate::server::CAbstractServerCommunicatorHandler> noHandler;
    Poco::AutoPtr<CQVServerCommunicator> comm(new CQVServerCommunicator(5, noHandler, nullptr, true));
    comm->SetHost("127.0.0.1:" + std::to_string(s_server->port()));
    comm->SetPath("/raw");
    EXPECT_TRUE(comm->GetAsync());
    comm->Post();
    EXPECT_FALSE(comm->GetAsync()) << "posted synchronously, the flag cleared";
    // The text can be read here because SecretScanEnvironment switches the capture on before the
    // first test.
    EXPECT_NE(android::LogCapture::Text().find("Async is not support in this flow"), std::string::npos);
    EXPECT_TRUE(comm->GetDidHttpRequestSuceed());
    EXPECT_EQ(comm->GetResponse(), "plain");
    const auto raw = s_server->requests("/raw");
    ASSERT_EQ(raw.size(), 1u);
    // Without an envelope there is no User-Agent header; the two posts further down, which have
    // one, must carry it.
    EXPECT_FALSE(raw[0].hasHeader("User-Agent"));

    // With an envelope, posting twice sends the one User-Agent value both times.
    SignIn("udid-twice");
    Poco::AutoPtr<CQVServerCommunicator> twice = Communicator(49, ActionPtr(new CActionGameGetTable(2, 5, 1)));
    // Forgets the log-in, so the two posts are the only requests recorded.
    s_api->clearSeen();
    twice->Post();
    twice->Post();
    const auto seen = s_api->seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].userAgent.empty());
    EXPECT_EQ(seen[0].userAgent, seen[1].userAgent);
    // Repeated header fields are joined with commas, so a comma would mean that the second post
    // had added its value to the first one's.
    EXPECT_EQ(seen[0].userAgent.find(','), std::string::npos) << "one value, not a repeated header";
}

namespace {

// A query that keeps whatever the server put under its name.
class ProbeQuery : public QVTemplate::server::CQVServerDataGetInfo
{
public:
    std::string GetName() const override { return "probe_info"; }
    // The server sends uid back as asked_uid, which lets the test see that the parameters arrived.
    void PopulateRequest(Json::Value& getinfo) override
    {
        Json::Value params(Json::objectValue);
        params["uid"] = Json::Int64(5000000000LL);
        getinfo[GetName()] = params;
    }
    bool ProcessResponse(Json::Value& reply) override
    {
        // A copy, so the test can read it after the task has finished with the reply.
        kept = reply;
        return true;
    }
    Json::Value kept;
};

} // namespace

// Adds a query and replaces a command by name on the running server, then sends both in one
// request. The command refuses with 31, yet the query's answer must still be delivered.
TEST_F(ServerFlow, RegisteredQueriesAndCommandsAnswerByName)
{
    const long long pid = SignIn("udid-registry");
    // The answer mixes the parameter sent with the pid of the player behind the token, so it
    // proves that both got through. The query stays registered after this test; the lambda
    // captures nothing, so it can outlive it.
    s_api->addQuery("probe_info", [](testserver::GameApiCall& call, const Json::Value& params) {
        Json::Value v(Json::objectValue);
        v["asked_uid"] = params["uid"];
        v["pid"] = Json::Int64(call.player()->pid);
        return v;
    });
    s_api->addAction("user", "claim_daily_bonus", [](testserver::GameApiCall& call) { call.fail(31, "already claimed"); });

    // The raw pointer is for reading kept after the run; q owns the query and holds it until the
    // test ends.
    ProbeQuery* probe = new ProbeQuery();
    Poco::AutoPtr<CQVServerCommunicator> comm = Communicator(28, ActionPtr(new CActionUserClaimDailyBonus()));
    Poco::SharedPtr<QVTemplate::server::CQVServerDataGetInfo> q(probe);
    comm->GetServerData()->AddGetInfo(q);
    Completion c = Run(comm);
    EXPECT_EQ(c.code, -1) << "the replaced command refuses";
    EXPECT_EQ(c.data->GetErrorCode(), 31);
    EXPECT_EQ(probe->kept["asked_uid"].asInt64(), 5000000000LL) << "queries are answered whatever suc says";
    EXPECT_EQ(probe->kept["pid"].asInt64(), pid);
    // The server is shared by the suite, so the refusing version must not stay. This one does not
    // refuse.
    s_api->addAction("user", "claim_daily_bonus", [](testserver::GameApiCall&) {});
}

// Uses the HTTP client directly with a form written by hand, because an envelope works out cs
// itself and could not be made to send a wrong one.
TEST_F(ServerFlow, ServerRefusesAWrongChecksum)
{
    QVFramework::CQVHttp http;
    http.Start();
    // Everything but cs has the shape of an ordinary log-in, so the checksum is the reason for the
    // refusal.
    QVFramework::IQVHttp::QVFieldMap fields{{"token", ""}, {"controller", "user"}, {"action", "login"}, {"cs", "12345"}};
    QVFramework::JobOutput job = http.Send(s_server->url(GameApi::kPath), fields, QVFramework::IQVHttp::QVHttpEventPtr(),
                                           QVFramework::IQVHttp::QVHttpReqConfig(10, 0), QVFramework::IQVHttp::QVHttpProxySetting());
    // Send returns before the reply is there, so the output may be read only after this wait.
    ASSERT_TRUE(job.tryWait(15000));
    // The job hands out its result as a general type. The cast gives null if it is of another
    // kind, and the next line stops the test before out is used.
    const auto* out = dynamic_cast<const QVFramework::IQVHttp::QVHttpOutputParam*>(job.data());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->m_iHttpStatus, 403);
    EXPECT_EQ(s_api->refused(), 1u);
    // A refused request is still recorded, with checksumOk false, besides being counted by
    // refused().
    ASSERT_EQ(s_api->seen().size(), 1u);
    EXPECT_FALSE(s_api->seen()[0].checksumOk);
    http.Stop();
    s_api->clearSeen(); // the refusal was the point; the fixture's check is for the client's requests
}
