// The Facebook and e-mail invite popup: the Facebook chain from the log-in to the confirmation and
// wall post, a failed log-in or server request stopping it, and the e-mail composer.
#include "support/ScreenTest.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/invite/CInviteFriendPopupControllerAbstract.h"
#include "QVTemplate/storage/model/CBaseInfo.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/invite/CInviteFriendPopupAbstract.h"
#include "app/Config.h"
#include "engine/nodes/NodeFinder.h"
#include "jvmharness/StandInScript.h"

#include <ctime>

namespace {

using QVTemplate::controller::CInviteFriendPopupControllerAbstract;

class FbInviteTest : public screentest::ScreenTest
{
protected:
    // The base class sets up first, then one script per Java bridge class is created for the whole
    // suite. The scripts outlive single tests, so SetUp resets them.
    static void SetUpTestSuite()
    {
        ScreenTest::SetUpTestSuite();
        s_facebook = new jvmharness::StandInScript("org/qvframework/qvfacebook/QVFBCpp2Java");
        s_email = new jvmharness::StandInScript("org/qvframework/qvemail/CQVEmailCpp2Java");
    }
    // Brings each test to the same start: signed in, a known Facebook id and token stored, and the
    // invite popup open. The resets put the call counts back to zero, which exact checks such as
    // Calls("login") == 1 rely on.
    void SetUp() override
    {
        ScreenTest::SetUp();
        s_facebook->Reset();
        s_email->Reset();
        SignIn();
        // This id also serves as a marker: a test that finds another value here knows that a fresh
        // log-in has replaced it.
        s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_FB_ID, "100200300");
        s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_FB_TOKEN, "fb-token-secret");
        // Far from the last automatic post.
        s_core->GetUserDefault()->SetInt64(QVFramework::eUSERDEFAULT_LAST_AUTO_FEED_TS, 0);
        controller = new CInviteFriendPopupControllerAbstract();
        QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(controller,
                                                                             new QVTemplate::storage::CBaseInfo());
        Frames(1);
        Advance(0.5);
        ASSERT_NE(controller->GetPopup(), nullptr);
    }
    void TearDown() override
    {
        EXPECT_TRUE(s_facebook->AwaitIdle());
        controller = nullptr;
        ScreenTest::TearDown();
    }
    // Adds one for each recorded command that matches. A refused request counts as well, because
    // the server records what it was sent. Static, like the other helpers here, so that the
    // captureless lambdas given to Pump can call it.
    static size_t Requests()
    {
        size_t n = 0;
        for (const auto& s : s_api->seen())
            n += s.command == "user/add_fb_friend";
        return n;
    }
    // Gives the message of the first generic popup titled "Facebook". The text "(none)" stands for
    // no such popup, which lets a test both wait for the confirmation and assert its absence.
    static std::string Confirmation()
    {
        for (auto* popup : engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()))
            if (popup->GetTitleLabel() && popup->GetTitleLabel()->getString() == "Facebook")
                return popup->GetMessageLabel()->getString();
        return "(none)";
    }
    static bool PopupOpen() { return !engine::NodeFinder::allOf<QVTemplate::ui::CInviteFriendPopupAbstract>(Running()).empty(); }

    static jvmharness::StandInScript* s_facebook;
    static jvmharness::StandInScript* s_email;
    Poco::AutoPtr<CInviteFriendPopupControllerAbstract> controller;
};

jvmharness::StandInScript* FbInviteTest::s_facebook = nullptr;
jvmharness::StandInScript* FbInviteTest::s_email = nullptr;

// The fixture's own SetUp serves the first pass and its own TearDown the second; the calls in the
// loop supply the pair in between.
TEST_F(FbInviteTest, TheChainEndsInTheConfirmationAndAWallPostAtMostEverySixHours)
{
    // Logged in already: straight to the request. Logged out: log-in and user first, and a wall
    // post made a minute ago keeps this one from posting.
    for (bool loggedIn : {true, false})
    {
        SCOPED_TRACE(loggedIn);
        if (!loggedIn)
        {
            // SetUp resets the script and sets the last post time to 0, so the logged-out state
            // and the recent post can only be written after it.
            SetUp();
            s_facebook->Set("getActiveSessionState", "0");
            // 60 seconds ago is well inside the six hours (21600 seconds), so this pass expects 0
            // wall posts where the first one, with time 0, expects 1.
            s_core->GetUserDefault()->SetInt64(QVFramework::eUSERDEFAULT_LAST_AUTO_FEED_TS,
                                               static_cast<long long>(std::time(nullptr)) - 60);
        }
        ASSERT_TRUE(TapNamed("FbBtn"));
        if (!loggedIn)
        {
            ASSERT_TRUE(Pump([] { return s_facebook->Calls("getUserInfo") == 1; }));
            EXPECT_EQ(s_facebook->Calls("login"), 1);
            EXPECT_EQ(s_facebook->LastArgs("getUserInfo").back(), "id,first_name,name");
        }
        ASSERT_TRUE(Pump([] { return Confirmation() != "(none)"; }));
        EXPECT_EQ(Confirmation(), "Invited Your Facebook's friends.");
        EXPECT_EQ(Requests(), 1u);
        // The stored Facebook id and token: a fresh log-in has stored its own first.
        std::string fbId, fbToken;
        s_core->GetUserDefault()->GetString(QVFramework::eUSERDEFAULT_FB_ID, fbId);
        s_core->GetUserDefault()->GetString(QVFramework::eUSERDEFAULT_FB_TOKEN, fbToken);
        // Holds in both directions: the logged-in pass must still have the id from SetUp, and the
        // logged-out pass must not.
        EXPECT_EQ(fbId == "100200300", loggedIn);
        for (const auto& s : s_api->seen())
            if (s.command == "user/add_fb_friend")
            {
                EXPECT_EQ(s.fields.at("fbid"), fbId);
                EXPECT_EQ(s.fields.at("fbtoken"), fbToken);
            }
        EXPECT_FALSE(PopupOpen()) << "the invite popup closes";
        // Waiting here lets a post that is still under way be counted; without it the expected 0
        // of the second pass could pass too early.
        ASSERT_TRUE(s_facebook->AwaitIdle());
        EXPECT_EQ(s_facebook->Calls("postWithGraphPath"), loggedIn ? 1 : 0);
        EXPECT_EQ(Scene()->GetLoadingCount(), 0);
        if (!loggedIn)
            break;
        TearDown();
    }
}

TEST_F(FbInviteTest, AFailedLogInStopsTheChainAndLeavesNoOverlay)
{
    // The id and token from SetUp are still stored, so a chain that ignored the failure would have
    // something to send.
    s_facebook->Set("getActiveSessionState", "0");
    s_facebook->Set("success", "0");
    s_facebook->Set("loginState", "1"); // the session did not open
    ASSERT_TRUE(TapNamed("FbBtn"));
    ASSERT_TRUE(Pump([] { return s_facebook->Calls("login") == 1; }));
    ASSERT_TRUE(s_facebook->AwaitIdle());
    // An extra second gives a chain that wrongly went on the time to show itself before the zero
    // counts are checked.
    Advance(1);
    EXPECT_EQ(s_facebook->Calls("getUserInfo"), 0);
    EXPECT_EQ(Requests(), 0u) << "no request with stale credentials";
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);
    EXPECT_TRUE(PopupOpen());
}

TEST_F(FbInviteTest, AFailedRequestKeepsThePopupAndPostsNothing)
{
    // Only the friend request is made to fail; other commands are answered as usual.
    testserver::GameApi::Misbehaviour refuse;
    refuse.kind = testserver::GameApi::Misbehaviour::kFailure;
    refuse.command = "user/add_fb_friend";
    s_api->misbehave(refuse);
    ASSERT_TRUE(TapNamed("FbBtn"));
    // The request is counted when it reaches the server, before its reply has been handled, hence
    // the further second below.
    ASSERT_TRUE(Pump([] { return Requests() == 1; }));
    Advance(1);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(Confirmation(), "(none)");
    EXPECT_EQ(s_facebook->Calls("postWithGraphPath"), 0);
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);
    // The server object is shared by the tests of the suite, so the refusal has to be lifted
    // before the next one.
    s_api->clearMisbehaviour();
}

TEST_F(FbInviteTest, TheMessageButtonOpensTheComposerWithTheInvitation)
{
    // With no session open, a mistaken step into the Facebook chain would show up as a "login"
    // call.
    s_facebook->Set("getActiveSessionState", "0");
    ASSERT_TRUE(TapNamed("MsgBtn"));
    ASSERT_EQ(s_email->Calls("SendEmail"), 1);
    EXPECT_EQ(s_email->LastArgs("SendEmail"),
              (std::vector<std::string>{Config::s_strEmailInviteFrdSubject, Config::s_strEmailInviteFrdMsg}));
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(s_facebook->Calls("login"), 0);
}

} // namespace
