// The start-up exchange against the test server's game world.
#include "StartupSupport.h"

#include <set>

#include "QVTemplate/task/CStartupTask.h"
#include "testserver/GameApiCall.h"
#include "QVTemplate/storage/store/CGameDataProcessor.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <set>

using QVTemplate::task::CStartupTask;
using namespace startuptest;

namespace {

// Runs the start-up task against the test server and checks its result code, the values it leaves
// in the user-default store and the requests the server saw. Tests first steer the server through
// the world's versions, the client rule, scripted misbehaviour or this flag, which the vip_list
// query reads. They then call Start(), which ticks a fresh task to completion and keeps the
// outcome in lastResult and its output in printed. The server and its world are shared by the
// suite, so TearDown puts back this flag and the client rule. The flag is atomic so a test may
// write it while the server answers.
std::atomic<bool> g_failVipList{false};

class StartupTaskTest : public StartupFixture
{
protected:
    // This static hides the fixture's own one, so the fixture's must be called by hand. It comes
    // first because s_world and s_api are used right after it.
    static void SetUpTestSuite()
    {
        StartupFixture::SetUpTestSuite();
        // The world's own answer, unless a test wants the static-data request refused.
        testserver::GameWorld* world = s_world;
        // Registered once for the whole suite, so a test switches the answer through the flag
        // instead of registering the query again.
        s_api->addQuery("vip_list", [world](testserver::GameApiCall& call, const Json::Value&) {
            if (g_failVipList)
                call.fail(9, "static data unavailable");
            return world->catalogue()["vip_list"];
        }, false);
    }

    void SetUp() override
    {
        StartupFixture::SetUp();
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        // A copy of the rule as the test found it. SetClientRule edits the shared world, and
        // without the copy a forced update could carry over into the next test.
        savedClient = s_world->catalogue()["client"];
    }

    void TearDown() override
    {
        g_failVipList = false;
        {
            // The inner block releases the world's mutex before the fixture's own TearDown runs.
            std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
            s_world->catalogue()["client"] = savedClient;
        }
        StartupFixture::TearDown();
    }

    // Takes effect for the client-info replies that follow, so call it before Start(). The lock
    // keeps the server from reading one new value beside one old value.
    void SetClientRule(const std::string& forcedBelow, const std::string& latest)
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_world->catalogue()["client"]["forced_below"] = forcedBelow;
        s_world->catalogue()["client"]["latest"] = latest;
    }

    // Runs one whole start and returns the finished task, so the caller can still read its error
    // code and communicator. Calling it twice in a test models a restart, because the store and
    // the managers stay as the first run left them.
    Poco::AutoPtr<CStartupTask> Start()
    {
        Poco::AutoPtr<CStartupTask> task(new CStartupTask(QVTemplate::task::CAbstractTask::GenerateTaskId(), group,
                                                          &handler));
        ::testing::internal::CaptureStdout();
        lastResult = RunTask(task.get());
        // Only output written while RunTask ticks is caught. Each capture must be closed before
        // the next begins, since gtest allows one stdout capture at a time.
        printed = ::testing::internal::GetCapturedStdout();
        return task;
    }

    long long Int64Key(int key)
    {
        long long v = 0;
        store->GetInt64(key, v);
        return v;
    }
    // The fallback tells a stored 0 from a key that was never written, which is why the default is
    // -1 and not 0.
    int IntKey(int key, int fallback = -1)
    {
        int v = fallback;
        store->GetInt(key, v);
        return v;
    }
    std::string TextKey(int key)
    {
        std::string v;
        store->GetString(key, v);
        return v;
    }

    Json::Value savedClient;
    TaskResult lastResult;
    std::string printed;
};

TEST_F(StartupTaskTest, ColdStartRegistersGuestStoresVersionsAndLoadsUser)
{
    {
        // Two different numbers, so a mix-up of the static-data and item versions would show in
        // the checks below.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_api->world().dataVer = 41;
        s_api->world().itemVer = 42;
    }
    Poco::AutoPtr<CStartupTask> task = Start();

    EXPECT_EQ(lastResult.code, 0);
    EXPECT_EQ(lastResult.operation, 3);
    EXPECT_EQ(task->GetErrCode(), 0);
    EXPECT_TRUE(task->GetIsActNew());
    EXPECT_TRUE(task->GetErrSC().isNull());
    EXPECT_EQ(CountCommand("user/login"), 1);
    // The bound is 2 to the power 32. An id cut to 32 bits could never exceed it, so passing shows
    // that the upper half survived the store.
    EXPECT_GT(Int64Key(QVFramework::eUSERDEFAULT_PLAYER_ID), 4294967296LL) << "the player id stays 64-bit";
    EXPECT_FALSE(TextKey(QVFramework::eUSERDEFAULT_TOKEN).empty());
    EXPECT_EQ(account->GetAccInfo()->GetToken(), TextKey(QVFramework::eUSERDEFAULT_TOKEN));
    EXPECT_FALSE(account->GetAccInfo()->GetPasscode().empty()) << "the passcode of the user-info reply is kept";
    EXPECT_EQ(IntKey(QVFramework::eUSERDEFAULT_STATIC_DATA_VERSION), 41);
    EXPECT_EQ(IntKey(QVFramework::eUSERDEFAULT_ITEM_DATA_VERSION), 42);
    EXPECT_EQ(apps->GetServerDataVer(), 41);
    QVTemplate::storage::CStaticDataProcessor staticData;
    EXPECT_FALSE(staticData.GetRoolListJson().empty()) << "static.db holds the downloaded rooms";

    // The account data of the last step reached the managers.
    EXPECT_FALSE(iap->GetIAPUpsellListByType(1)->empty());
    EXPECT_FALSE(TextKey(QVFramework::eUSERDEFAULT_LOCAL_USER_STAT_LIST).empty());
    // IntKey falls back to -1, so 0 here means the start really wrote the key. The same holds for
    // the next check.
    EXPECT_EQ(IntKey(QVFramework::eUSERDEFAULT_CLAIM_BIG_MONEY_A), 0);
    EXPECT_EQ(IntKey(QVFramework::eUSERDEFAULT_MAIN_MENU_AP), 0);
    EXPECT_FALSE(apps->GetFreeGiftIdList().empty());
    EXPECT_GT(task->GetLinkFbIncentive(), 0);

    // Install and launch are each reported once and marked at once.
    EXPECT_TRUE(Pump([] { return CountCommand("track/add") == 2; }));
    bool installTracked = false;
    store->GetBool(QVFramework::eUSERDEFAULT_INSTALL_TRACKED, installTracked);
    EXPECT_TRUE(installTracked);
    EXPECT_EQ(Int64Key(QVFramework::eUSERDEFAULT_LAST_LAUNCH_TRACK_TS), now);

    // Checks that each step left its line in the output, but not the order of the lines.
    for (const char* line : {"CStartupTask::InitGame", "CStartupTask::UpdateStaticData", "CStartupTask::Login",
                             "CStartupTask::SendAPN", "CStartupTask::GetUserInfo", "GetUserInfo Success"})
        EXPECT_NE(printed.find(line), std::string::npos) << line;
    EXPECT_EQ(printed.find(TextKey(QVFramework::eUSERDEFAULT_TOKEN)), std::string::npos) << "no token on stdout";
}

TEST_F(StartupTaskTest, SecondStartReusesStoredTokenWithoutLogIn)
{
    Start();
    const long long pid = Int64Key(QVFramework::eUSERDEFAULT_PLAYER_ID);
    const std::string token = TextKey(QVFramework::eUSERDEFAULT_TOKEN);
    // Forgets the log-in of the first start, which would otherwise spoil the zero count below.
    s_api->clearSeen();
    // Lowered by hand, so finding it true afterwards proves that the second start raised it.
    apps->SetCanPopNews(false);

    Poco::AutoPtr<CStartupTask> second = Start();
    EXPECT_EQ(lastResult.code, 0);
    EXPECT_FALSE(second->GetIsActNew());
    EXPECT_EQ(CountCommand("user/login"), 0);
    EXPECT_EQ(CountCommand("track/add"), 0) << "install once, launch once a day";
    EXPECT_EQ(Int64Key(QVFramework::eUSERDEFAULT_PLAYER_ID), pid);
    EXPECT_EQ(TextKey(QVFramework::eUSERDEFAULT_TOKEN), token);
    EXPECT_NE(printed.find("User Already Registered. Skip Register"), std::string::npos);
    EXPECT_TRUE(apps->GetCanPopNews()) << "every successful start resets the popup flags";
}

TEST_F(StartupTaskTest, AStoredSessionTheServerNoLongerKnowsFailsTheStartWithItsSaltedReply)
{
    Start();
    // A token is still present, so the task skips the log-in as in the test above, and the bad
    // session only comes to light when the user info is asked for.
    store->SetString(QVFramework::eUSERDEFAULT_TOKEN, "a session the server no longer knows");
    Poco::AutoPtr<CStartupTask> task = Start();
    EXPECT_EQ(lastResult.code, -1);
    EXPECT_EQ(task->GetErrCode(), 2);
    // An ASSERT, because the following lines dereference the communicator and its data.
    ASSERT_FALSE(task->GetErrSC().isNull()) << "the salted reply goes to the error policy";
    ASSERT_FALSE(task->GetErrSC()->GetServerData().isNull());
    EXPECT_FALSE(task->GetErrSC()->GetServerData()->GetSalt().empty());
    EXPECT_NE(printed.find("GetUserInfo Fail"), std::string::npos);
    EXPECT_EQ(printed.find("GetUserInfo Success"), std::string::npos);
}

TEST_F(StartupTaskTest, UpdateRules)
{
    struct Case
    {
        const char* name;
        const char* forcedBelow;
        const char* latest;
        int result;
        int errCode;
        int updateFlag;
        bool staticDataAsked;
        bool optionalOffered;
    };
    // The rows bracket the running version: 0.2 as the latest offers nothing, while 99.0 does.
    // With 99.0 as the forced limit the start ends with -1 before any static data is asked for;
    // with 0.1 as the limit and 99.0 as the latest it succeeds and only offers the update.
    const Case cases[] = {
        {"forced", "99.0", "99.0", -1, 1, 1, false, false},
        {"optional", "0.1", "99.0", 0, 0, 2, true, true},
        {"current", "0.1", "0.2", 0, 0, 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All rows share one store and one apps manager, without a new SetUp between them. The
        // request list and the popup flag are therefore cleared here, or a row could pass on what
        // the row before it left.
        s_api->clearSeen();
        apps->SetPopOptionalUpdate(false);
        SetClientRule(c.forcedBelow, c.latest);
        Poco::AutoPtr<CStartupTask> task = Start();
        EXPECT_EQ(lastResult.code, c.result);
        EXPECT_EQ(task->GetErrCode(), c.errCode);
        EXPECT_EQ(task->GetUpdateFlag(), c.updateFlag);
        EXPECT_EQ(CountQuery("lvl_list") > 0, c.staticDataAsked);
        EXPECT_EQ(apps->GetPopOptionalUpdate(), c.optionalOffered);
        if (c.updateFlag != 0)
        {
            EXPECT_FALSE(task->GetAppStoreLink().empty());
        }
        if (c.errCode == 1)
        {
            EXPECT_NE(printed.find("Need Force Update . "), std::string::npos);
        }
    }
}

TEST_F(StartupTaskTest, FailedRequestsEndWithServerErrorAndKeepTheirCommunicator)
{
    struct Case
    {
        const char* name;
        testserver::GameApi::Misbehaviour::Kind kind;
        const char* command; // "" with query-only failures scripted separately
        bool failStatic;
        bool loginStored;
        bool versionStored;
    };
    // A null command scripts no misbehaviour, and that row fails through g_failVipList instead.
    // The last column shows the order of the steps: the static-data version is already stored when
    // the log-in fails, but not when an earlier step does. No row may leave a token behind.
    const Case cases[] = {
        {"client info refused", testserver::GameApi::Misbehaviour::kFailure, "", false, false, false},
        {"client info dropped", testserver::GameApi::Misbehaviour::kDrop, "", false, false, false},
        {"client info not json", testserver::GameApi::Misbehaviour::kNonJson, "", false, false, false},
        {"static data refused", testserver::GameApi::Misbehaviour::kFailure, nullptr, true, false, false},
        {"log-in refused", testserver::GameApi::Misbehaviour::kFailure, "user/login", false, false, true},
        {"log-in dropped", testserver::GameApi::Misbehaviour::kDrop, "user/login", false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Gives each row a fresh store. Tearing down first closes the SetUp that gtest or the
        // previous row opened, and the last SetUp is closed by gtest's own TearDown, so the calls
        // stay paired.
        TearDown();
        SetUp();
        SkipTracking(); // only the start-up's own requests reach the server, in order
        if (c.command)
        {
            testserver::GameApi::Misbehaviour m;
            m.kind = c.kind;
            m.command = c.command;
            s_api->misbehave(m);
        }
        // Must follow the TearDown above, which clears the flag.
        g_failVipList = c.failStatic;
        Poco::AutoPtr<CStartupTask> task = Start();
        EXPECT_EQ(lastResult.code, -1);
        EXPECT_EQ(task->GetErrCode(), 2);
        ASSERT_FALSE(task->GetErrSC().isNull()) << "the failed communicator is kept for the error popup";
        EXPECT_FALSE(task->GetErrSC()->GetServerData().isNull());
        EXPECT_EQ(TextKey(QVFramework::eUSERDEFAULT_TOKEN).empty(), !c.loginStored);
        // The -1 is IntKey's fallback, so this compares "a version was stored" with the row's
        // expectation.
        EXPECT_EQ(IntKey(QVFramework::eUSERDEFAULT_STATIC_DATA_VERSION) != -1, c.versionStored);
        EXPECT_EQ(CountQuery("user_passcode"), 0) << "the start stops at the first failed step";
    }
}

TEST_F(StartupTaskTest, GameDatabaseIsCreatedOnceAndItsFailureStopsTheStart)
{
    SkipTracking();
    Start();
    // A healthy start comes first, so the later failure can only come from the changes made below.
    ASSERT_EQ(lastResult.code, 0);
    bool created = false;
    store->GetBool(QVFramework::eUSERDEFAULT_GAME_DB_CREATED, created);
    EXPECT_TRUE(created);

    // A game database that cannot be written: the first start on it fails with the local-store code.
    store->SetBool(QVFramework::eUSERDEFAULT_GAME_DB_CREATED, false);
    // The temporary stream closes at the end of this statement, so the file exists before the
    // start runs. A path below a regular file cannot be opened, whatever rights the user running
    // the test has.
    std::ofstream(dir + "/blocker") << "a file where a directory should be";
    group->SetGameDataProcessor(new QVTemplate::storage::CGameDataProcessor(dir + "/blocker/game.db"));
    s_api->clearSeen();
    Poco::AutoPtr<CStartupTask> task = Start();
    EXPECT_EQ(lastResult.code, -1);
    EXPECT_EQ(task->GetErrCode(), 3);
    // No request failed here, so there is no communicator to hand to the error popup.
    EXPECT_TRUE(task->GetErrSC().isNull());
    EXPECT_NE(printed.find("Create Game DB Table Fail!"), std::string::npos);
    EXPECT_EQ(CountQuery("lvl_list"), 0) << "nothing is downloaded after a failed store";
}

TEST_F(StartupTaskTest, PushTokenIsSentWithTheChosenSettingAndNeverStopsTheStart)
{
    struct Case
    {
        const char* name;
        const char* pushToken;
        int notification; // -1: never set
        bool failPush;
        const char* setGame;
    };
    const Case cases[] = {
        {"no push token", "", -1, false, "1"},
        {"setting never set", "device-push-1", -1, false, "1"},
        {"notifications off", "device-push-2", 0, false, "0"},
        {"push refused", "device-push-3", 1, true, "1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SkipTracking();
        if (*c.pushToken)
            store->SetString(QVFramework::eUSERDEFAULT_PUSH_TOKEN, c.pushToken);
        // A row with -1 leaves the key unwritten, which is a different case from a stored 0.
        if (c.notification >= 0)
            store->SetInt(QVFramework::eUSERDEFAULT_NOTIFICATION, c.notification);
        if (c.failPush)
        {
            testserver::GameApi::Misbehaviour m;
            m.command = "user/update_gcmdt";
            m.times = -1;
            s_api->misbehave(m);
        }
        Poco::AutoPtr<CStartupTask> task = Start();
        EXPECT_EQ(lastResult.code, 0);
        EXPECT_EQ(task->GetErrCode(), 0);
        // The log-in registers the device for the new player with the setting the player
        // chose; the push step sends it again, always on, when a device token is stored.
        const int expected = *c.pushToken ? 2 : 1;
        // Polls instead of counting at once, because the sends may reach the server after the task
        // has reported its end.
        EXPECT_TRUE(Pump([expected] { return CountCommand("user/update_gcmdt") == expected; }));
        // A multiset ignores the order of the two sends but keeps equal values apart.
        // "device-push-1" must give 1 and 1, while "device-push-2" gives 0 from the log-in and 1
        // from the push step.
        std::multiset<std::string> setGame;
        for (const testserver::GameApi::Seen& s : s_api->seen())
        {
            if (s.command != "user/update_gcmdt")
                continue;
            EXPECT_EQ(s.fields.at("gcmdt"), c.pushToken);
            setGame.insert(s.fields.at("set_game"));
        }
        std::multiset<std::string> want{c.setGame};
        if (*c.pushToken)
            want.insert("1");
        EXPECT_EQ(setGame, want);
    }
}

} // namespace
