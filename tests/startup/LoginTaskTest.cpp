// Log-in by passcode and the Facebook link with its fall-back log-in.
#include "StartupSupport.h"

#include "QVTemplate/task/CLinkFbTask.h"
#include "QVTemplate/task/CLoginTask.h"
#include "QVTemplate/task/CStartupTask.h"
#include "testserver/GameApiWorld.h"

#include <mutex>

using QVTemplate::task::CAbstractTask;
using QVTemplate::task::CLinkFbTask;
using QVTemplate::task::CLoginTask;
using QVTemplate::task::CStartupTask;
using namespace startuptest;

namespace {

class LoginTaskTest : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        SkipTracking();
        ::testing::internal::CaptureStdout();
        RunTask(new CStartupTask(CAbstractTask::GenerateTaskId(), group, &handler));
        ::testing::internal::GetCapturedStdout();
        // The capture ends before this check, because ASSERT leaves SetUp at once and gtest allows
        // a single stdout capture at a time.
        ASSERT_EQ(handler.last.code, 0);
        // Kept so that tests can tell a switched account from an unchanged one and put the
        // start-up's session back.
        pid = Int64Key(QVFramework::eUSERDEFAULT_PLAYER_ID);
        token = TextKey(QVFramework::eUSERDEFAULT_TOKEN);
        // The start-up registers the device through the apps manager's queued request; let it
        // arrive before the count is reset, or under load it lands in the middle of a test.
        ASSERT_TRUE(Pump([] { return CountCommand("user/update_gcmdt") >= 1; }));
        s_api->clearSeen();
    }

    long long Int64Key(int key)
    {
        long long v = 0;
        store->GetInt64(key, v);
        return v;
    }
    std::string TextKey(int key)
    {
        std::string v;
        store->GetString(key, v);
        return v;
    }

    // A second account on the server, owning a Facebook id, as another device made it.
    testserver::GameApiPlayer& OtherFacebookPlayer(const std::string& fbId)
    {
        // Looking up and registering under one lock makes a second call with the same id return
        // the player made by the first.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        testserver::GameApiPlayer* p = s_api->world().findByFacebookId(fbId);
        if (!p)
            p = &s_api->world().registerFacebook("other-device-" + fbId, fbId);
        return *p;
    }

    TaskResult Run(CAbstractTask* task)
    {
        ::testing::internal::CaptureStdout();
        TaskResult r = RunTask(task);
        // Holds the output of the latest Run only.
        printed = ::testing::internal::GetCapturedStdout();
        return r;
    }

    long long pid = 0;
    std::string token;
    std::string printed;
};

TEST_F(LoginTaskTest, PasscodeLogInSwitchesAccountOrLeavesEverything)
{
    // The world gives the account its passcode on first ask; the start-up asked for it.
    std::string passcode;
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        passcode = s_api->world().findByPid(pid)->passcode;
    }
    ASSERT_FALSE(passcode.empty());

    // With the flag at 1 a plain registration is held back, so the registration counted after the
    // accepted log-in shows that the log-in itself brings it about. A refused log-in has to leave
    // the 1 in place.
    store->SetInt(QVFramework::eUSERDEFAULT_PUSH_TOKEN_SENT, 1);
    TaskResult refused = Run(new CLoginTask(CAbstractTask::GenerateTaskId(), pid, passcode + "x", group, &handler));
    EXPECT_EQ(refused.code, -1);
    EXPECT_EQ(refused.operation, 1);
    EXPECT_EQ(Int64Key(QVFramework::eUSERDEFAULT_PLAYER_ID), pid);
    EXPECT_EQ(TextKey(QVFramework::eUSERDEFAULT_TOKEN), token);
    int sent = -1;
    store->GetInt(QVFramework::eUSERDEFAULT_PUSH_TOKEN_SENT, sent);
    EXPECT_EQ(sent, 1) << "a refused log-in changes nothing";
    EXPECT_NE(printed.find("Login Fail"), std::string::npos);

    TaskResult ok = Run(new CLoginTask(CAbstractTask::GenerateTaskId(), pid, passcode, group, &handler));
    EXPECT_EQ(ok.code, 0);
    EXPECT_EQ(Int64Key(QVFramework::eUSERDEFAULT_PLAYER_ID), pid);
    EXPECT_FALSE(TextKey(QVFramework::eUSERDEFAULT_TOKEN).empty());
    // Counted since SetUp cleared the list, so it spans both log-ins: one sent by the refused
    // attempt would make it 2.
    EXPECT_TRUE(Pump([] { return CountCommand("user/update_gcmdt") == 1; })) << "the device is registered again";
    EXPECT_NE(printed.find("GetUserInfo Success"), std::string::npos);
    EXPECT_EQ(account->GetAccInfo()->GetToken(), TextKey(QVFramework::eUSERDEFAULT_TOKEN));
    EXPECT_EQ(account->GetAccInfo()->GetPasscode(), passcode);
    EXPECT_EQ(printed.find(passcode), std::string::npos) << "no passcode on stdout";
}

TEST_F(LoginTaskTest, FacebookLinkOutcomes)
{
    struct Case
    {
        const char* name;
        bool refuseLink;
        bool dropLink;
        bool ownerExists; // another player already owns the Facebook id
        int result;
        bool switched;
        int facebookLogIns;
        int nameChanges;
        int friendAdds;
    };
    // A refused link falls back to a log-in by Facebook id. If a player owns the id, the app moves
    // to that account and sends no name or friends; if not, the log-in opens a new account, which
    // then gets both calls like an accepted link. A dropped link is no refusal: no log-in follows,
    // the session stays and the result is -1.
    const Case cases[] = {
        {"link accepted", false, false, false, 0, false, 0, 1, 1},
        {"refused, owner exists", true, false, true, 0, true, 1, 0, 0},
        {"refused, new account", true, false, false, 0, true, 1, 1, 1},
        {"link dropped in transport", false, true, true, -1, false, 0, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh id for each case, "fb-1-" and the pid for the first, "fb-2-" and the pid for the
        // second, so that an id linked or registered in an earlier case is not already taken.
        const std::string fbId = "fb-" + std::to_string(++n) + "-" + std::to_string(pid);
        long long ownerPid = 0;
        if (c.ownerExists)
            ownerPid = OtherFacebookPlayer(fbId).pid;
        s_api->clearSeen();
        s_api->clearMisbehaviour();
        // An earlier case may have moved the app to another account; the start-up's player and
        // token are restored so that each case links from the same session.
        store->SetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, pid);
        store->SetString(QVFramework::eUSERDEFAULT_TOKEN, token);
        if (c.refuseLink || c.dropLink)
        {
            testserver::GameApi::Misbehaviour m;
            m.kind = c.dropLink ? testserver::GameApi::Misbehaviour::kDrop : testserver::GameApi::Misbehaviour::kFailure;
            m.command = "user/fb_link";
            s_api->misbehave(m);
        }
        Poco::AutoPtr<CLinkFbTask> task(
            new CLinkFbTask(CAbstractTask::GenerateTaskId(), fbId, "Fiona Fb", "fb-access", group, &handler));
        TaskResult r = Run(task.get());
        // The operation stays 53 when the task falls back to user/login, so the handler hears of
        // the link and not of the inner log-in.
        EXPECT_EQ(r.operation, 53);
        EXPECT_EQ(r.code, c.result);
        EXPECT_EQ(CountCommand("user/login"), c.facebookLogIns);
        EXPECT_EQ(CountCommand("user/update_name"), c.nameChanges);
        EXPECT_EQ(CountCommand("user/add_fb_friend"), c.friendAdds);
        const long long nowPid = Int64Key(QVFramework::eUSERDEFAULT_PLAYER_ID);
        EXPECT_EQ(nowPid != pid, c.switched);
        // The dropped case has an owner too but must not switch, so the owner's id is expected
        // only where the account changed.
        if (c.ownerExists && c.switched)
        {
            EXPECT_EQ(nowPid, ownerPid);
        }
        if (c.result != 0)
        {
            EXPECT_FALSE(task->GetErrSC().isNull()) << "a failure always names its communicator";
        }
        if (!c.switched)
        {
            EXPECT_EQ(TextKey(QVFramework::eUSERDEFAULT_TOKEN), token);
        }
    }
}

} // namespace
