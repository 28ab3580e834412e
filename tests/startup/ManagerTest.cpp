// The apps, player, store and general managers: what they send and what they keep.
#include "StartupSupport.h"
#include "support/NoticeReward.h"

#include "QVTemplate/iap/CUpdateIAPUpsellProductTask.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/storage/model/popup/CPopupQueue.h"
#include "testserver/GameApiCall.h"
#include "testserver/GameApiWorld.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"

#include <mutex>

#include <json/json.h>

using namespace startuptest;
using QVTemplate::manager::CAppsManager;

namespace {

class ManagerTest : public StartupFixture
{
protected:
    void SignIn(const std::string& token = "signed-in-token")
    {
        // Only the local store gets this token; the server did not issue it. That is enough where
        // a test just looks at what is sent; tests that need a good answer take a token from the
        // world with issueToken.
        store->SetString(QVFramework::eUSERDEFAULT_TOKEN, token);
    }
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
    // Ticks through a short quiet period, so a request that should not be sent would have arrived.
    void Quiet() { Pump([] { return false; }, 300); }
    // Waits until the apps manager's own completions have been delivered.
    bool Settle(const std::string& command, int count)
    {
        // The server counts a request before the app has handled its answer, so the count alone
        // would be too early for checking stored keys. The second wait lasts until the dispatcher
        // has nothing pending; it is skipped when the first one times out.
        return Pump([&] { return CountCommand(command) >= count; }) &&
               Pump([] { return QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; });
    }
};

TEST_F(ManagerTest, DeviceTokenRegistrationUpdatesPushKeys)
{
    // A real session, so the user registration is answered.
    ::testing::internal::CaptureStdout();
    QVTemplate::manager::CGeneralManager* general = new QVTemplate::manager::CGeneralManager(group);
    SkipTracking();
    general->EnterGame(&handler);
    ASSERT_TRUE(Pump([this] { return handler.last.calls > 0; }));
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(handler.last.code, 0);
    // The log-in's own registration (no device token yet) settles first.
    ASSERT_TRUE(Settle("user/update_gcmdt", 1));
    s_api->clearSeen();
    // Set to 0 so that the set_game check below can tell the stored setting from a fixed 1.
    store->SetInt(QVFramework::eUSERDEFAULT_NOTIFICATION, 0);

    apps->AddAndroidNotificationToken("device-token-A");
    // The device registration stores the token and at once registers it for the player.
    ASSERT_TRUE(Pump([this] {
        return TextKey(QVFramework::eUSERDEFAULT_PUSH_TOKEN) == "device-token-A" && CountCommand("user/update_gcmdt") == 1;
    }));
    // The wait above ends when the token is stored and the request has arrived; this one also lets
    // its completion run, which the sent flag checked below depends on.
    ASSERT_TRUE(Settle("user/update_gcmdt", 1));
    EXPECT_EQ(CountCommand("notice/update_gcmdt"), 1);
    EXPECT_EQ(IntKey(QVFramework::eUSERDEFAULT_PUSH_TOKEN_SENT), 1);
    for (const testserver::GameApi::Seen& s : s_api->seen())
        if (s.command == "user/update_gcmdt")
        {
            EXPECT_EQ(s.fields.at("set_game"), "0") << "the player's own setting, not always on";
        }

    // The same token again sends nothing; a new one resets the sent flag and registers again.
    s_api->clearSeen();
    apps->AddAndroidNotificationToken("device-token-A");
    apps->UpdateAndroidNotificationToken(false);
    Quiet();
    EXPECT_EQ(CountCommand("notice/update_gcmdt"), 0);
    EXPECT_EQ(CountCommand("user/update_gcmdt"), 0);

    testserver::GameApi::Misbehaviour m;
    m.command = "notice/update_gcmdt";
    // Only the device registration is made to fail, so the token that stays in the store is the
    // last accepted one, device-token-A.
    s_api->misbehave(m);
    apps->AddAndroidNotificationToken("device-token-B");
    // Read straight after the call with no Pump between: the flag is cleared at once and not when
    // an answer arrives.
    EXPECT_EQ(IntKey(QVFramework::eUSERDEFAULT_PUSH_TOKEN_SENT), 0) << "a new token must be registered again";
    ASSERT_TRUE(Settle("notice/update_gcmdt", 1));
    EXPECT_EQ(TextKey(QVFramework::eUSERDEFAULT_PUSH_TOKEN), "device-token-A") << "a refused registration keeps the old token";
    // The manager is reference counted; release gives up the reference from new, in place of a
    // delete.
    general->release();
}

TEST_F(ManagerTest, ADeviceTokenBeforeTheLogInIsRegisteredWithTheSession)
{
    // A fresh device: the platform hands the token over before the start-up has signed in.
    apps->AddAndroidNotificationToken("early-device-token");
    Quiet();
    EXPECT_EQ(CountCommand("notice/update_gcmdt"), 0) << "nothing goes out without a session";

    ::testing::internal::CaptureStdout();
    QVTemplate::manager::CGeneralManager* general = new QVTemplate::manager::CGeneralManager(group);
    SkipTracking();
    general->EnterGame(&handler);
    ASSERT_TRUE(Pump([this] { return handler.last.calls > 0; }));
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(handler.last.code, 0);
    // The device registration goes first; its completion registers the user.
    ASSERT_TRUE(Pump([this] { return IntKey(QVFramework::eUSERDEFAULT_PUSH_TOKEN_SENT) == 1; }));
    ASSERT_TRUE(Settle("user/update_gcmdt", 1));
    const std::string session = TextKey(QVFramework::eUSERDEFAULT_TOKEN);
    ASSERT_FALSE(session.empty());
    int notices = 0;
    for (const testserver::GameApi::Seen& s : s_api->seen())
    {
        if (s.command == "notice/update_gcmdt")
        {
            ++notices;
            EXPECT_EQ(s.fields.at("gcmdt"), "early-device-token");
            EXPECT_EQ(s.fields.at("token"), session) << "sent with the new session";
        }
        if (s.command == "user/update_gcmdt")
        {
            EXPECT_EQ(s.fields.at("gcmdt"), "early-device-token") << "the user is registered with the token";
        }
    }
    EXPECT_EQ(notices, 1);
    // In the test above the log-in registers the user without a device token. Here a second, empty
    // registration next to the one with the token would make the count 2.
    EXPECT_EQ(CountCommand("user/update_gcmdt"), 1);
    EXPECT_EQ(TextKey(QVFramework::eUSERDEFAULT_PUSH_TOKEN), "early-device-token");
    general->release();
}

TEST_F(ManagerTest, TheApplePushRegistrationAlwaysTurnsTheGameOn)
{
    SignIn();
    store->SetString(QVFramework::eUSERDEFAULT_PUSH_TOKEN, "apn-device-token");
    store->SetInt(QVFramework::eUSERDEFAULT_PUSH_TOKEN_SENT, 0);
    store->SetInt(QVFramework::eUSERDEFAULT_NOTIFICATION, 0);
    apps->UpdateAPN();
    ASSERT_TRUE(Settle("user/update_apndt", 1));
    // Settle has seen at least one such request, so the checks in this loop do run.
    for (const testserver::GameApi::Seen& s : s_api->seen())
    {
        if (s.command != "user/update_apndt")
            continue;
        EXPECT_EQ(s.fields.at("apndt"), "apn-device-token");
        EXPECT_EQ(s.fields.at("set_game"), "1") << "not the stored setting";
    }
}

TEST_F(ManagerTest, UserRegistrationNeedsLogInAndUnsentFlag)
{
    struct Case
    {
        const char* name;
        const char* loginToken;
        int sentFlag;
        bool skipCheck;
        bool sends;
    };
    // The sent flag holds a registration back unless skipCheck is true; an empty log-in token
    // stops it even with the flag at 0. Rows two and three differ only in skipCheck, so they show
    // its effect by itself.
    const Case cases[] = {
        {"not signed in", "", 0, false, false},
        {"already sent", "t", 1, false, false},
        {"already sent, forced", "t", 1, true, true},
        {"not sent", "t", 0, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_api->clearSeen();
        store->SetString(QVFramework::eUSERDEFAULT_TOKEN, c.loginToken);
        store->SetInt(QVFramework::eUSERDEFAULT_PUSH_TOKEN_SENT, c.sentFlag);
        store->SetString(QVFramework::eUSERDEFAULT_PUSH_TOKEN, "device-token");
        apps->UpdateAndroidNotificationToken(c.skipCheck);
        if (c.sends)
            EXPECT_TRUE(Pump([] { return CountCommand("user/update_gcmdt") == 1; }));
        else
            EXPECT_EQ(CountCommand("user/update_gcmdt"), 0);
    }
    // Lets the completions of the sent requests arrive, for at most 500 ms, before the fixture is
    // taken down.
    Pump([] { return QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; }, 500);
}

TEST_F(ManagerTest, RewardTextsListOnlyWhatWasPaid)
{
    struct Case
    {
        long long chips, gold, tickets;
        const char* apn;
        const char* daily;
    };
    // Amounts of 0 are left out and the rest joined with commas in the order chips, gold, tickets:
    // 0, 3, 2 gives "3 gold, 2 tickets". If all are 0 the text is empty, not a sentence without a
    // reward. The wording does not change for a single item: "1 tickets".
    const Case cases[] = {
        {0, 0, 0, "", ""},
        {500, 0, 0, "You've just earned 500 chips !", "Thank you for keeping Notifications 'ON' in P. Please enjoy 500 free chips as a gift!"},
        {0, 3, 2, "You've just earned 3 gold, 2 tickets !", "Thank you for keeping Notifications 'ON' in P. Please enjoy 3 free gold, 2 free tickets as a gift!"},
        {1000000, 7, 1, "You've just earned 1000000 chips, 7 gold, 1 tickets !", "Thank you for keeping Notifications 'ON' in P. Please enjoy 1000000 free chips, 7 free gold, 1 free tickets as a gift!"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CAppsManager::BuildApnRewardText(c.chips, c.gold, c.tickets), c.apn);
        EXPECT_EQ(CAppsManager::BuildDailyNotifyRewardText("P", c.chips, c.gold, c.tickets), c.daily);
    }
}

TEST_F(ManagerTest, PushRewardClaimQueuesItsPopupAtTheFront)
{
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        testserver::GameApiPlayer& p = s_api->world().registerGuest("reward-device");
        store->SetString(QVFramework::eUSERDEFAULT_TOKEN, s_api->world().issueToken(p));
    }
    QVTemplate::storage::CPopupQueue queue;
    QVTemplate::storage::CPopupQueueData::CInfoPtr earlier(new QVTemplate::storage::CGenericPopupInfo());
    // An entry that is already waiting, so that the test can tell the front of the queue from its
    // end.
    queue.Add(QVTemplate::storage::CPopupQueueData::CPopupPtr(), earlier, true);
    // The manager gets a plain pointer to a queue on this stack frame, which is why it is set to
    // null again before the queue goes away.
    apps->SetPopupQueue(&queue);
    testsupport::ScriptNoticeReward(*s_api, 2500, 0, 4);
    apps->SetNid(7);
    apps->SetMid(9);
    apps->ApnClaimReward();
    ASSERT_TRUE(Pump([&queue] { return queue.GetQueueCount() == 2; })) << "the reward popup was not queued";
    auto shown = queue.GetCurrent();
    auto info = shown->GetPopupInfo().cast<QVTemplate::storage::CGenericPopupInfo>();
    ASSERT_FALSE(info.isNull());
    EXPECT_EQ(info->GetTitle(), "Congratulations!");
    // The scripted 2500, 0, 4 comes out as chips and tickets, the zero gold dropped as in
    // BuildApnRewardText.
    EXPECT_EQ(info->GetMessage(), "You've just earned 2500 chips, 4 tickets !");
    EXPECT_FALSE(info->GetWithCloseButton());
    apps->SetPopupQueue(nullptr);
}

TEST_F(ManagerTest, AppsStateFollowsTheInjectedClock)
{
    struct Case
    {
        long long later;
        bool reload;
        const char* playing;
    };
    // The reload limit is strict: at 14400 seconds, four hours, nothing is reloaded yet, and at
    // 14401 it is. Minutes are whole and rounded down: 59 gives 0, 60 gives 1 and 14401 gives 240.
    const Case cases[] = {{0, false, "0min"}, {14400, false, "240min"}, {14401, true, "240min"}, {59, false, "0min"}, {60, false, "1min"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.later);
        const long long start = now;
        apps->SetLastStartUpTs(static_cast<int>(start));
        apps->ResetInGameTs();
        now = start + c.later;
        EXPECT_EQ(apps->ShouldReloadStartup(), c.reload);
        EXPECT_EQ(apps->GetPlayingTimeStr(), c.playing);
        // Puts the clock back so that each row starts from the same moment.
        now = start;
    }
    // With no gift list set the id is 0; with a list the pick is random, so the test accepts
    // either entry.
    EXPECT_EQ(apps->GetRandomFreeGiftLisId(), 0);
    apps->SetFreeGiftIdList({5, 6});
    const int pick = apps->GetRandomFreeGiftLisId();
    EXPECT_TRUE(pick == 5 || pick == 6);
}

TEST_F(ManagerTest, UpsellListsByType)
{
    EXPECT_TRUE(iap->GetIAPUpsellListByType(3)->empty());
    iap->UpdateIAPUpsellList(3, new std::vector<std::string>{"pack.a"});
    ASSERT_EQ(iap->GetIAPUpsellListByType(3)->size(), 1u) << "an earlier lookup does not block a later store";

    SignIn();
    // Reaching the server needs a session; take one from the world.
    {
        // Replaces the made-up token from SignIn by one the server knows.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        testserver::GameApiPlayer& p = s_api->world().registerGuest("upsell-device");
        store->SetString(QVFramework::eUSERDEFAULT_TOKEN, s_api->world().issueToken(p));
    }
    // Type 3 is left out here so that its single "pack.a" is still there to be compared after the
    // failed refresh.
    for (int type : {1, 2})
    {
        SCOPED_TRACE(type);
        TaskResult r = RunTask(new QVTemplate::iap::CUpdateIAPUpsellProductTask(
            QVTemplate::task::CAbstractTask::GenerateTaskId(), group, &handler, type));
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.operation, 38);
        EXPECT_FALSE(iap->GetIAPUpsellListByType(type)->empty());
    }
    testserver::GameApi::Misbehaviour m;
    s_api->misbehave(m);
    ::testing::internal::CaptureStdout();
    TaskResult failed = RunTask(new QVTemplate::iap::CUpdateIAPUpsellProductTask(
        QVTemplate::task::CAbstractTask::GenerateTaskId(), group, &handler, 3));
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("CUpdateIAPUpsellProductTask get list fail"), std::string::npos);
    EXPECT_EQ(failed.code, -1);
    EXPECT_EQ(iap->GetIAPUpsellListByType(3)->size(), 1u) << "a failed refresh stores nothing";
}

TEST_F(ManagerTest, PlayerValuesWriteTheirKeys)
{
    EXPECT_EQ(players->GetUserFriendRequestCnt(), 0);
    EXPECT_EQ(players->GetUserFriendPlayingCnt(), 0);
    players->UpdateMainMenuAP(5, true);
    // 3 and 4 differ so that swapped A and B keys would show.
    players->UpdateClaimBigMoneyData(3, 4);
    players->UpdateRateGameStatus(2);
    Json::Value stats;
    stats["gid"] = 2;
    players->UpdateLocalUserStatList(stats);
    bool flag = false;
    store->GetBool(QVFramework::eUSERDEFAULT_MAIN_MENU_AP_FLAG, flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(IntKey(QVFramework::eUSERDEFAULT_MAIN_MENU_AP), 5);
    EXPECT_EQ(IntKey(QVFramework::eUSERDEFAULT_CLAIM_BIG_MONEY_A), 3);
    EXPECT_EQ(IntKey(QVFramework::eUSERDEFAULT_CLAIM_BIG_MONEY_B), 4);
    EXPECT_EQ(IntKey(QVFramework::eUSERDEFAULT_RATE_GAME_STATUS), 2);
    // The store holds the styled text of the JSON, so the comparison is exact down to spaces and
    // line breaks.
    EXPECT_EQ(TextKey(QVFramework::eUSERDEFAULT_LOCAL_USER_STAT_LIST), stats.toStyledString());
}

TEST_F(ManagerTest, GeneralRequestsCarryTheirQueriesAndOperations)
{
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        testserver::GameApiPlayer& p = s_api->world().registerGuest("general-device");
        store->SetString(QVFramework::eUSERDEFAULT_TOKEN, s_api->world().issueToken(p));
    }
    QVTemplate::manager::CGeneralManager* general = new QVTemplate::manager::CGeneralManager(group);
    struct Case
    {
        const char* name;
        std::function<void()> call;
        int operation;
        const char* query;
    };
    // The operation is the number the handler gets back with the result; the query is the member
    // expected inside getinfo. A null query marks a request that is known by its command,
    // game/invite_game. That one is sent even though the friend list is empty, and its 4294967299
    // is 2^32 + 3, so it would be 3 if cut to 32 bits.
    const Case cases[] = {
        {"friends with self", [&] { general->GetFriendList(QVTemplate::task::CAbstractTask::GenerateTaskId(), &handler, 1); }, 7, "user_friend_list"},
        {"friends", [&] { general->GetFriendList(QVTemplate::task::CAbstractTask::GenerateTaskId(), &handler, 0); }, 7, "user_friend_list"},
        {"lobby", [&] { general->GetLobbyPopupDetails(QVTemplate::task::CAbstractTask::GenerateTaskId(), &handler); }, 44, "news_list"},
        {"invite nobody", [&] { general->SetInviteFriendToJoinGame(QVTemplate::task::CAbstractTask::GenerateTaskId(), &handler, {}, 1, 2, 4294967299LL); }, 40, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_api->clearSeen();
        // Reset so that the wait below ends on this call's result and not on the one before.
        handler.server = TaskResult();
        c.call();
        ASSERT_TRUE(Pump([this] { return handler.server.calls > 0; }));
        EXPECT_EQ(handler.server.operation, c.operation);
        ASSERT_EQ(s_api->seen().size(), 1u);
        const testserver::GameApi::Seen s = s_api->seen()[0];
        if (c.query)
        {
            Json::Value getinfo;
            // The getinfo field is itself JSON text: an object with one member for each query
            // asked for.
            Json::Reader().parse(s.fields.at("getinfo"), getinfo);
            EXPECT_TRUE(getinfo.isMember(c.query));
            if (c.operation == 44)
            {
                // The lobby call packs 11 queries into one request, so adding or dropping one
                // means changing this number.
                EXPECT_EQ(getinfo.size(), 11u);
                EXPECT_TRUE(s.command.empty()) << "the lobby bundle carries no action";
            }
            if (std::string(c.name) == "friends")
            {
                // With 0 as the last argument wself is left out altogether, not sent as 0.
                EXPECT_FALSE(getinfo[c.query].isMember("wself"));
            }
            if (std::string(c.name) == "friends with self")
            {
                EXPECT_TRUE(getinfo[c.query].isMember("wself"));
            }
        }
        else
        {
            EXPECT_EQ(s.command, "game/invite_game");
        }
    }
    general->release();
}

} // namespace
