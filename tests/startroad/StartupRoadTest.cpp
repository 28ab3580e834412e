// The start-up road on the real core: the waiting content, the log-in choice with the incentive,
// the Facebook popup, the Facebook link, the next start of a guest and of a linked player, the
// start-up's failures, and the app leaving for the background in the middle of it.
#include "RoadFixture.h"

#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/startup/CLoginWithFbPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/startup/CStartupControllerAbstract.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/CLoadingLayerAbstract.h"
#include "QVTemplate/ui/CLoginWithFbPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "app/CAppHost.h"
#include "app/Config.h"
#include "demo/DemoPlayer.h"
#include "demo/DemoTap.h"
#include "engine/base/Director.h"
#include "engine/media/SoundEngine.h"
#include "engine/nodes/NodeFinder.h"
#include "android/ConsoleLog.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <chrono>
#include <cstring>
#include <set>
#include <sstream>
#include <thread>

using namespace roadtest;
using QVTemplate::controller::CStartupControllerAbstract;
using QVTemplate::ui::CLoginWithFbPopup;

namespace {

// The library's debug lines reach the log while this lives.
struct DebugLog
{
    // SetLevel hands back the level it replaces, which is kept for the destructor. With no logger,
    // previous keeps its default and nothing is changed.
    DebugLog()
    {
        QVFramework::IQVLogger* logger = QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->GetQVLogger();
        if (logger)
            previous = logger->SetLevel(QVFramework::IQVLogger::LOG_LEVEL_DEBUG);
    }
    // Runs on every way out of the scope, also when a failed ASSERT returns early, so the debug
    // level does not leak into later tests.
    ~DebugLog()
    {
        if (QVFramework::IQVLogger* logger = QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->GetQVLogger())
            logger->SetLevel(previous);
    }
    QVFramework::IQVLogger::ELogLevel previous = QVFramework::IQVLogger::LOG_LEVEL_ERROR;
};

// Adds the known reward and the shared first steps of the road: to the log-in choice, and from
// there to the Facebook popup. The helpers are static and look everything up in the running scene,
// so they can be used inside the waiting conditions, which capture nothing.
class StartupRoad : public RoadTest
{
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        // The server may be reading the catalogue on its own threads, so it is changed under the
        // world's lock. The 5000 set here is what later turns up as "5,000" on the layer and in
        // the popup.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_world->catalogue()["incentives"]["fb_link"]["reward"]["chip"] = 5000;
    }

    // Asks the running scene on each call, so after a change of scene it does not hand out the
    // former scene's controller. Away from the start-up scene the pointer is empty, and Poco
    // throws when an empty one is dereferenced.
    static Poco::AutoPtr<CStartupControllerAbstract> Controller()
    {
        return Startup() ? Startup()->GetStartupController() : Poco::AutoPtr<CStartupControllerAbstract>();
    }
    static CLoginWithFbPopup* Popup()
    {
        // An empty result becomes null, so a waiting condition can call this on frames before the
        // popup exists.
        std::vector<CLoginWithFbPopup*> all = engine::NodeFinder::allOf<CLoginWithFbPopup>(Running());
        return all.empty() ? nullptr : all.front();
    }
    // The log-in choice of a fresh device.
    static void ReachLogin()
    {
        // Waits for the content to be visible and not just for the scene, which is up well before
        // the server's answers allow the choice to be offered.
        StartScene();
        ASSERT_TRUE(Until([] { return Visible("LoginContentLayer"); })) << Dump();
    }
    static void OpenFacebookPopup()
    {
        // A failed ASSERT inside ReachLogin leaves only ReachLogin. Without this wrapper the tap
        // would go ahead on a scene that never got there.
        ASSERT_NO_FATAL_FAILURE(ReachLogin());
        ASSERT_TRUE(TapNamed("GuestBtn"));
        // Existing is not enough: a popup is made hidden and shown later by its controller, so the
        // wait asks for both.
        ASSERT_TRUE(Until([] { return Popup() && Popup()->isVisible(); }));
        Frames(1); // the popup's items take its priority one frame after entering
    }
};

TEST_F(StartupRoad, AFreshDeviceWaitsThenOffersTheLogInWithTheIncentive)
{
    StartScene();
    // No wait is needed, since StartScene has already stepped the frame on which the scene becomes
    // the running one.
    ASSERT_NE(Startup(), nullptr);
    EXPECT_TRUE(Visible("LoadingContentLayer"));
    EXPECT_FALSE(Visible("LoginContentLayer"));

    ASSERT_TRUE(Until([] { return Visible("LoginContentLayer"); })) << Dump();
    EXPECT_FALSE(Visible("LoadingContentLayer"));
    EXPECT_EQ(Text("FreeChipsLabel"), "5,000");
    EXPECT_TRUE(Visible("FbLoginBtn")) << "a new account logs in with Facebook";
    EXPECT_FALSE(Visible("FbLinkBtn"));
    // A start that asked twice would look right on the screen, so the requests are counted at the
    // server as well.
    EXPECT_EQ(Count("user/login"), 1);
    EXPECT_EQ(CountQuery("client_info"), 1);
    EXPECT_EQ(s_core->GetAppsManager()->GetLinkFbIncentive(), 5000);
    EXPECT_TRUE(Controller()->IsStartupDone());
    // Depends on a device the server has not registered yet. A known device gets its old account
    // back, and the flag would then be false.
    EXPECT_TRUE(Controller()->GetIsActNew());
    // Waited for on its own, because the log-in choice can be on screen before the product list
    // has been refreshed.
    EXPECT_TRUE(Until([] { return Controller()->IsProductListUpdated(); })) << "the refresh reports, whatever its code";
    EXPECT_EQ(engine::SoundEngine::getInstance()->getBackgroundMusic(), s_core->GetSoundFile(1));
}

TEST_F(StartupRoad, TheFacebookPopupOffersTheIncentiveAndClosingItGoesToTheMainMenu)
{
    ASSERT_NO_FATAL_FAILURE(OpenFacebookPopup());
    CLoginWithFbPopup* popup = Popup();
    ASSERT_NE(popup->GetMessageLabel(), nullptr);
    EXPECT_EQ(popup->GetMessageLabel()->getString(), "Get 5,000 FREE Chips instantly when you login with Facebook.");
    // The device is the same for the whole binary, so only its first start makes a new account.
    const bool isNew = Controller()->GetIsActNew();
    EXPECT_EQ(popup->GetFbLoginBtn()->isVisible(), isNew);
    EXPECT_EQ(popup->GetFbLinkBtn()->isVisible(), !isNew);

    // Only 1000 and 1001 lead anywhere.
    Poco::AutoPtr<QVTemplate::controller::CLoginWithFbPopupController> controller(
        new QVTemplate::controller::CLoginWithFbPopupController(true, 5000));
    // The presses go to a controller of their own, not the one that showed the popup. The tag is
    // both set on the node and passed along, so the outcome does not depend on which of the two
    // the controller reads.
    for (int tag : {1002, 7})
    {
        engine::Node other;
        other.setTag(tag);
        controller->OnButtonPressed(&other, static_cast<unsigned>(tag));
    }
    Frames(2);
    // Compares with the pointer taken at the start, so another popup in its place would not be
    // accepted.
    EXPECT_EQ(Popup(), popup) << "the popup stays";

    // Counted from here, so that calls made on the way to the popup do not matter.
    const int logins = s_facebook->Calls("login");
    ASSERT_TRUE(Tap(engine::NodeFinder::byName(popup, "CloseBtn")));
    ASSERT_TRUE(Until([] { return SceneName() == "CMainMenuSceneAbstract"; })) << Dump();
    EXPECT_EQ(s_facebook->Calls("login"), logins) << "closing is no Facebook log-in";
    EXPECT_EQ(QVTemplate::ui::CPopupLayer::s_iRefCount, 0);
}

TEST_F(StartupRoad, TheFacebookPopupShownAtOnceCountsAsShownSoAQueuedPopupWaitsForIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenFacebookPopup());
    Poco::AutoPtr<QVTemplate::storage::CGenericPopupInfo> info = new QVTemplate::storage::CGenericPopupInfo();
    info->SetTitle("Queued");
    // Poco's cast gives a pointer to the base type that shares the same object and leaves info
    // valid.
    QVTemplate::controller::CPopupQueueController::GetInstance()->AddPopup(
        new QVTemplate::controller::CGenericPopupController(), info.cast<QVTemplate::storage::CBaseInfo>(), true);
    // That something does not appear can only be checked after giving it time: these frames are
    // the queue's chance to show the popup too early.
    Frames(3);
    EXPECT_TRUE(engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()).empty())
        << "a queued popup does not stack over the Facebook popup";
    ASSERT_TRUE(Tap(engine::NodeFinder::byName(Popup(), "CloseBtn")));
    Frames(1);
    // The main menu replaces the scene; the queued popup follows the player there.
    ASSERT_TRUE(Until([] { return SceneName() == "CMainMenuSceneAbstract"; }));
    EXPECT_TRUE(Until([] { return !engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()).empty(); }));
    // The queued popup is still open, and both the queue controller and the director are shared by
    // the whole process. They are put back here so that the next test does not inherit them.
    QVTemplate::controller::CPopupQueueController::ResetInstance();
    engine::Director::getInstance()->reset();
}

TEST_F(StartupRoad, FacebookFromThePopupOrTheLayerLinksTheAccountThenTheMainMenu)
{
    struct Case
    {
        const char* name;
        bool fromPopup;
    } cases[] = {{"the popup's Facebook button", true}, {"the layer's Facebook button", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The second case must not begin with the Facebook keys the first one stored. With the
        // server's record cleared as well, the single fb_link counted below belongs to this case
        // alone.
        FreshDevice();
        s_api->clearSeen();
        if (c.fromPopup)
        {
            ASSERT_NO_FATAL_FAILURE(OpenFacebookPopup());
            ASSERT_TRUE(Tap(engine::NodeFinder::byName(Popup(), "FbLoginBtn")));
        }
        else
        {
            ASSERT_NO_FATAL_FAILURE(ReachLogin());
            ASSERT_TRUE(TapNamed("FbLoginBtn"));
        }
        // Both buttons lead through the same chain: Facebook log-in, user info, then the link
        // request. The main menu comes at its end, so the checks that follow need no waits of
        // their own.
        ASSERT_TRUE(Until([] { return SceneName() == "CMainMenuSceneAbstract"; })) << Dump();
        EXPECT_EQ(Count("user/fb_link"), 1);
        EXPECT_EQ(Key(QVFramework::eUSERDEFAULT_FB_ID), "1000001");
        // Counting from zero, argument 1 of the call carries the list of fields asked of Facebook.
        EXPECT_EQ(s_facebook->LastArgs("getUserInfo").at(1), "id,first_name,name");
        EXPECT_EQ(QVTemplate::ui::CPopupLayer::s_iRefCount, 0);
        // The next round clears the stored keys, and an answer still on its way could write to
        // them after that.
        ASSERT_TRUE(s_facebook->AwaitIdle());
    }
}

TEST_F(StartupRoad, TheFacebookRoadIsLoggedStepByStep)
{
    DebugLog debug; // set while no worker of this test runs yet; put back once all is idle
    // Capture is switched on and emptied before the scene starts, so that lines from earlier tests
    // cannot satisfy the search.
    android::LogCapture::Enable(true);
    android::LogCapture::Clear();
    ASSERT_NO_FATAL_FAILURE(ReachLogin());
    ASSERT_TRUE(TapNamed("FbLoginBtn"));
    ASSERT_TRUE(Until([] { return SceneName() == "CMainMenuSceneAbstract"; })) << Dump();
    // This line may come after the main menu is up, so it has a wait of its own and stays out of
    // the ordered list below.
    EXPECT_TRUE(Until([] {
        return android::LogCapture::Text().find("Startup Update IAP Product List Done") != std::string::npos;
    }));
    ASSERT_TRUE(s_facebook->AwaitIdle());
    ASSERT_TRUE(Until([] { return QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; }));
    // Taken once the script and the dispatcher are both idle, so that lines still to be written
    // are not missed. The search then works on this copy.
    const std::string log = android::LogCapture::Text();
    android::LogCapture::Enable(false);
    size_t at = 0;
    // Each search begins where the last hit ended, so the order is checked along with the
    // presence. OnActionCompleted stands twice in the list and therefore has to be found at two
    // separate places, once before the log-in's result and once before the user info's.
    for (const char* line : {"[CStartupControllerAbstract::LoginWithFb]Force login fb",
                             "CStartupControllerAbstract::OnActionCompleted", "eOP_FBLOGIN: 2",
                             "CStartupControllerAbstract::OnActionCompleted", "eOP_FBGET_USER_INFO: 17",
                             "eOP_LINK_FB_TASK complete"})
    {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " (in this order)";
        at = found + std::strlen(line);
    }
}

TEST_F(StartupRoad, TheNextStartOfAGuestOffersTheLinkAndOfALinkedPlayerGoesStraightToTheMainMenu)
{
    // A guest: registered on the first start, the log-in choice again on the second.
    ASSERT_NO_FATAL_FAILURE(ReachLogin());
    // FreshDevice is not called between the two starts, so the stored token and player id remain.
    // Clearing the record here makes the zero log-ins below a statement about the second start
    // alone.
    s_api->clearSeen();
    StartScene();
    ASSERT_TRUE(Until([] { return Visible("LoginContentLayer"); })) << Dump();
    EXPECT_EQ(Count("user/login"), 0) << "the stored login is reused";
    EXPECT_TRUE(Visible("FbLinkBtn")) << "an existing account links Facebook";
    EXPECT_FALSE(Visible("FbLoginBtn"));
    EXPECT_FALSE(Controller()->GetIsActNew());

    // Linked now: the next start neither offers the log-in choice nor passes the incentive on.
    ASSERT_TRUE(TapNamed("FbLinkBtn"));
    ASSERT_TRUE(Until([] { return SceneName() == "CMainMenuSceneAbstract"; })) << Dump();
    ASSERT_TRUE(s_facebook->AwaitIdle());
    // The -7 is a marker. The catalogue still holds 5000, so a start that passed the incentive on
    // would overwrite it, and finding -7 at the end shows that it did not.
    s_core->GetAppsManager()->SetLinkFbIncentive(-7);
    StartScene();
    bool offered = false;
    // The choice could appear and be gone again before the main menu comes. The condition
    // therefore notes it each time it is asked, which a single look at the end could not do.
    ASSERT_TRUE(Until([&] {
        offered = offered || Visible("LoginContentLayer");
        return SceneName() == "CMainMenuSceneAbstract";
    })) << Dump();
    EXPECT_FALSE(offered);
    EXPECT_EQ(s_core->GetAppsManager()->GetLinkFbIncentive(), -7);
}

TEST_F(StartupRoad, AFailedFacebookUserInfoStopsTheLinkWithNoRequestSent)
{
    ASSERT_NO_FATAL_FAILURE(ReachLogin());
    // The session opens, the user-info answer fails.
    s_facebook->Set("success", "0");
    // Requests of the first steps are dropped, so the later count covers only what follows the
    // tap.
    s_api->clearSeen();
    ASSERT_TRUE(TapNamed("FbLoginBtn"));
    // The waits follow the way the answer travels: the call is made, the script falls idle, the
    // dispatcher runs what was handed to it. The thirty frames after that give an unwanted link
    // request time to show itself.
    ASSERT_TRUE(Until([] { return s_facebook->Calls("getUserInfo") == 1; }));
    ASSERT_TRUE(s_facebook->AwaitIdle());
    ASSERT_TRUE(Until([] { return QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; }));
    Frames(30);
    EXPECT_EQ(Count("user/fb_link"), 0);
    EXPECT_EQ(SceneName(), "CLoadingSceneAbstract");
    EXPECT_TRUE(Visible("LoginContentLayer")) << "the log-in choice stays";
    // A road that breaks off halfway must give back whatever it added to the scene's loading
    // count.
    EXPECT_EQ(Scene()->GetLoadingCount(), 0);
    EXPECT_EQ(Key(QVFramework::eUSERDEFAULT_FB_ID), "") << "no stale Facebook id is kept";
}

TEST_F(StartupRoad, AStartThatNeedsAnUpdateShowsItsOnePopupAndStaysOnTheStartupScreen)
{
    // Each case brings its own change to the world and the step that takes it back, so further
    // reasons for an update can be added to the table without touching the loop.
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
        std::string title;
        std::string ok;
    } cases[] = {
        {"the server demands an update",
         [] {
             std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
             // Has its effect as long as the app's own version is below 99.0, which makes the
             // server demand the update.
             s_world->catalogue()["client"]["forced_below"] = "99.0";
         },
         [] {
             std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
             s_world->catalogue()["client"].removeMember("forced_below");
         },
         "Update Available", "Update Now"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FreshDevice();
        c.arrange();
        StartScene();
        auto popups = [] { return engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()); };
        ASSERT_TRUE(Until([&] { return !popups().empty(); })) << Dump();
        // Waiting ends at the first popup. Twenty more frames let a second one arrive, which the
        // count below would catch.
        Frames(20);
        // Undone ahead of the checks on the popup, so the catalogue is already back if one of them
        // ends the test.
        c.undo();
        ASSERT_EQ(popups().size(), 1u);
        QVTemplate::ui::CGenericPopup* popup = popups().front();
        if (!c.title.empty())
        {
            EXPECT_EQ(popup->GetTitleLabel()->getString(), c.title);
            EXPECT_EQ(popup->GetOkButton()->GetNormalLabel()->getString(), c.ok);
            EXPECT_FALSE(popup->GetBackgroundWithClose()->isVisible()) << "no close button";
        }
        EXPECT_EQ(SceneName(), "CLoadingSceneAbstract");
        EXPECT_FALSE(Visible("LoginContentLayer"));
        EXPECT_FALSE(Controller()->IsStartupDone());
        // The popup has no close button and is left standing, so the scene and the popup queue are
        // both thrown away before another start.
        engine::Director::getInstance()->reset();
        QVTemplate::controller::CPopupQueueController::ResetInstance();
        // Called for its effect and not for its result: a queue controller is in place again
        // before the next start asks for one.
        QVTemplate::controller::CPopupQueueController::GetInstance();
    }
}

// One failed client_info, of each kind: the start ends on the reconnect popup, and the user's
// reconnect starts again and gets through.
class StartupRoadFailedClientInfo : public StartupRoad,
                                    public ::testing::WithParamInterface<testserver::GameApi::Misbehaviour::Kind>
{
};

TEST_P(StartupRoadFailedClientInfo, ShowsTheReconnectPopupAndReconnectingStartsAgain)
{
    testserver::GameApi::Misbehaviour m;
    m.kind = GetParam();
    m.query = "client_info";
    m.errMsg = ""; // a failure without a message the error policy knows
    // Set before the scene starts, since client_info is one of the start's own requests. The fault
    // is not cleared later: the reconnect below relies on the first request having used it up.
    s_api->misbehave(m);
    StartScene();
    auto popups = [] { return engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()); };
    ASSERT_TRUE(Until([&] { return !popups().empty(); })) << Dump();
    // The popup is already up, and these frames would bring out a second popup or a silent retry,
    // both of which are counted below.
    Frames(20);
    ASSERT_EQ(popups().size(), 1u) << "one popup";
    QVTemplate::ui::CGenericPopup* popup = popups().front();
    EXPECT_EQ(popup->GetTitleLabel()->getString(), Config::s_strMsgPopupInternetErrTitle);
    EXPECT_EQ(popup->GetOkButton()->GetNormalLabel()->getString(), Config::s_strMsgPopupInternetErrBtn);
    EXPECT_FALSE(popup->GetBackgroundWithClose()->isVisible()) << "no close button";
    EXPECT_FALSE(Visible("LoginContentLayer"));
    EXPECT_FALSE(Controller()->IsStartupDone());
    EXPECT_EQ(CountQuery("client_info"), 1) << "not tried again behind the user's back";

    ASSERT_TRUE(Tap(popup->GetOkButton()));
    ASSERT_TRUE(Until([] { return Visible("LoginContentLayer"); })) << Dump();
    // The failed request and the answered one make two. The server notes a request even when its
    // answer is an error or a cut connection, as the count of one before the tap shows.
    EXPECT_EQ(CountQuery("client_info"), 2);
    EXPECT_TRUE(Controller()->IsStartupDone());
    EXPECT_TRUE(popups().empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, StartupRoadFailedClientInfo,
                         ::testing::Values(testserver::GameApi::Misbehaviour::kHttpError,
                                           testserver::GameApi::Misbehaviour::kNonJson,
                                           testserver::GameApi::Misbehaviour::kDrop,
                                           testserver::GameApi::Misbehaviour::kFailure),
                         [](const ::testing::TestParamInfo<testserver::GameApi::Misbehaviour::Kind>& info) {
                             // The returned text becomes part of the test's name, where GoogleTest
                             // allows only letters, digits and underscores and refuses duplicates.
                             // A kind added to the values without a case here would share the name
                             // from default with kFailure.
                             switch (info.param)
                             {
                             case testserver::GameApi::Misbehaviour::kHttpError: return std::string("Http500");
                             case testserver::GameApi::Misbehaviour::kNonJson: return std::string("NotJson");
                             case testserver::GameApi::Misbehaviour::kDrop: return std::string("CutOff");
                             default: return std::string("UnknownMessage");
                             }
                         });

// A device kept from an earlier run whose session the server no longer knows (a new server, a
// session ended): its answers carry a salt. The start forgets the stored log-in and offers the
// restart; the restart signs in afresh and the log-in choice follows.
TEST_F(StartupRoad, AStoredSessionTheServerNoLongerKnowsIsForgottenAndTheRestartSignsInAfresh)
{
    ASSERT_NO_FATAL_FAILURE(ReachLogin());
    long long firstPid = 0;
    // Kept to show at the end that signing in afresh brings back the same account and not a new
    // one.
    s_core->GetUserDefault()->GetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, firstPid);
    ASSERT_NE(firstPid, 0);
    // Only the token is replaced. With the player id still stored the device looks logged in, so
    // the start uses the old session instead of sending user/login.
    s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_TOKEN, "a session the server no longer knows");
    s_api->clearSeen();
    StartScene();
    auto popups = [] { return engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running()); };
    // Either outcome ends the wait. If the log-in choice came up by mistake, the check below would
    // say so at once instead of after a long timeout.
    ASSERT_TRUE(Until([&] { return !popups().empty() || Visible("LoginContentLayer"); })) << Dump();
    Frames(20);
    ASSERT_EQ(popups().size(), 1u) << "the restart popup, not the log-in choice of an account nobody knows";
    QVTemplate::ui::CGenericPopup* popup = popups().front();
    EXPECT_EQ(popup->GetTitleLabel()->getString(), Config::s_strMsgPopupInternetErrTitle);
    EXPECT_EQ(popup->GetOkButton()->GetNormalLabel()->getString(), Config::s_strMsgPopupInternetErrBtn);
    EXPECT_FALSE(Visible("LoginContentLayer"));
    EXPECT_FALSE(Controller()->IsStartupDone());
    EXPECT_EQ(Count("user/login"), 0);
    // Begins at -1 so that the 0 expected below must have been read from the store and cannot be
    // left over from the variable itself.
    long long pid = -1;
    s_core->GetUserDefault()->GetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, pid);
    EXPECT_EQ(pid, 0) << "the stored log-in is forgotten before the button is pressed";
    EXPECT_EQ(Key(QVFramework::eUSERDEFAULT_TOKEN), "");

    ASSERT_TRUE(Tap(popup->GetOkButton()));
    ASSERT_TRUE(Until([] { return Visible("LoginContentLayer"); })) << Dump();
    // The record was cleared before the second start and showed no log-in up to the popup, so this
    // one was sent after the button was pressed.
    EXPECT_EQ(Count("user/login"), 1) << "signed in again (this server knows the device: its account again)";
    EXPECT_TRUE(Controller()->IsStartupDone());
    s_core->GetUserDefault()->GetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, pid);
    EXPECT_EQ(pid, firstPid);
    EXPECT_FALSE(Key(QVFramework::eUSERDEFAULT_TOKEN).empty());
    // Together with the check that it is not empty, this shows that the new sign-in wrote a token
    // of its own.
    EXPECT_NE(Key(QVFramework::eUSERDEFAULT_TOKEN), "a session the server no longer knows");
    EXPECT_FALSE(s_core->GetAccountManager()->GetCurrentUser()->GetName().empty()) << "the new account's data came";
    EXPECT_TRUE(popups().empty());
}

TEST_F(StartupRoad, LeavingForTheBackgroundDuringTheStartFinishesItOnceAndLosesNoPopup)
{
    CAppHost host;
    StartScene();
    Poco::AutoPtr<QVTemplate::storage::CGenericPopupInfo> info = new QVTemplate::storage::CGenericPopupInfo();
    info->SetTitle("Kept");
    QVTemplate::controller::CPopupQueueController::GetInstance()->AddPopup(
        new QVTemplate::controller::CGenericPopupController(), info.cast<QVTemplate::storage::CBaseInfo>(), true);
    // Sent when the start is one frame old and a popup has just been queued, so both are caught
    // halfway.
    host.applicationDidEnterBackground();
    // The workers and the server go on; the render thread waits for the app to come back.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The request for user_info is the sign that the workers carry on without frames. The loop
    // sleeps a little each time round to let them run, and the deadline keeps it from going on for
    // ever.
    while (CountQuery("user_info") == 0 && std::chrono::steady_clock::now() < end)
    {
        Frames(1); // no frame runs in the background
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The requests have been reaching the server, yet the choice needs a frame to appear and none
    // has run.
    EXPECT_FALSE(Visible("LoginContentLayer"));
    host.applicationWillEnterForeground();
    ASSERT_TRUE(Until([] { return Visible("LoginContentLayer"); })) << Dump();
    // Leaves time for a second run of the start-up or a second copy of the popup, either of which
    // would break the counts below.
    Frames(40);
    EXPECT_EQ(CountQuery("client_info"), 1) << "the start-up ran once";
    EXPECT_EQ(Count("user/login"), 1);
    std::vector<QVTemplate::ui::CGenericPopup*> shown = engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running());
    ASSERT_EQ(shown.size(), 1u) << "the queued popup is still shown";
    EXPECT_EQ(shown.front()->GetTitleLabel()->getString(), "Kept");
    // The popup titled Kept is still open, so the director is reset before the next test.
    engine::Director::getInstance()->reset();
}

TEST_F(StartupRoad, TheMainJobsWalkThroughs)
{
    // The order of the cases matters, since each one starts from what the one before it stored:
    // the first leaves a guest, the second links that guest, and the third finds the account
    // linked. The device is not made fresh between them.
    struct Case
    {
        const char* name;
        std::string script;
        std::vector<std::string> transcript; // in order, each a line of the transcript
    } cases[] = {
        {"a fresh guest closes the Facebook offer", demo::DemoPlayer::DefaultScript(),
         {"scene: CLoadingSceneAbstract", "request: user/login -> ok", "touch: GuestBtn (tag 1002) in StartupLayer.ccbi",
          "popup shown: CLoginWithFbPopup",
          "touch: CloseBtn (tag 1000) in LoginWithFbPopup.ccbi", "scene: CMainMenuSceneAbstract",
          "popup shown: CDailyBonusPopupAbstract", "touch: CloseButton (tag -1) in DailyBonusPopup.ccbi", "popup closed: CDailyBonusPopupAbstract"}},
        {"the guest links Facebook on the next start",
         "wait-scene CLoadingSceneAbstract\nwait-either LoginContentLayer CMainMenuSceneAbstract\n"
         "tap FbLoginBtn|FbLinkBtn\nwait-scene CMainMenuSceneAbstract\n",
         {"touch: FbLinkBtn (tag 1001) in StartupLayer.ccbi", "scene: CMainMenuSceneAbstract"}},
        {"the linked player goes straight to the main menu", demo::DemoPlayer::DefaultScript(),
         {"scene: CLoadingSceneAbstract", "scene: CMainMenuSceneAbstract", "done: CMainMenuSceneAbstract reached"}},
    };
    CAppHost host;
    // The app talks to the server through the main job's recording forwarder.
    demo::DemoTap tap(s_server->url(""));
    // The address is static and outlives this test, whereas the forwarder ends with it. The direct
    // address is therefore kept and put back at the end.
    const std::string direct = Config::s_strApiHost;
    Config::s_strApiHost = tap.hostPort();
    // Requests of the suite's earlier tests, made with the direct address, may still be on their way:
    // let them land, then count only what this walk-through sends.
    size_t settled = s_api->seen().size();
    // Settled means 300 ms without a new request, and each change in the count starts the clock
    // again. If requests land at 0 and at 200 ms, the wait ends soon after 500 ms.
    auto lastChange = std::chrono::steady_clock::now();
    Pump(
        [&] {
            const size_t now = s_api->seen().size();
            if (now != settled)
            {
                settled = now;
                lastChange = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - lastChange > std::chrono::milliseconds(300);
        },
        3000);
    // An index into the server's record, where the later comparison begins. The record must not be
    // cleared from here on, or the index would no longer fit.
    const size_t before = s_api->seen().size();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        demo::DemoPlayer::Options options;
        options.fast = true;
        demo::DemoPlayer player(host, &tap, out, options);
        std::string error;
        ASSERT_TRUE(player.Load(c.script, error)) << error;
        StartScene();
        // Does not end the test when the run fails, so the transcript is still compared and the
        // missing line gets named.
        EXPECT_TRUE(player.Run()) << out.str();
        const std::string text = out.str();
        size_t at = 0;
        for (const std::string& line : c.transcript)
        {
            const size_t found = text.find(line, at);
            EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
            // A missing line leaves the position where it was, so the lines after it are still
            // searched for and reported on their own.
            at = found == std::string::npos ? at : found;
        }
        // The size picks out the linked player's case: its list has three lines, the others nine
        // and two. That player must see no popup at all. Another case with three lines would fall
        // under the same check.
        if (c.transcript.size() == 3)
        {
            EXPECT_EQ(text.find("popup shown"), std::string::npos) << text;
        }
        // The next case builds on the keys this one stores, so the Facebook answers have to be in
        // first.
        ASSERT_TRUE(s_facebook->AwaitIdle());
    }
    // Every request the server saw came through the forwarder, but for those whose senders keep the
    // address they were given when this suite's core was made (before the forwarder existed): the
    // shop's product list and the analytics. The server's record is read before the forwarder's,
    // which notes each request as it takes it: a request still on its way is on both or neither.
    auto bypassed = [&] {
        // A multiset, because the same request can be made more than once and each one needs its
        // own partner in the forwarder's history.
        std::multiset<std::string> left;
        const std::vector<testserver::GameApi::Seen> seen = s_api->seen();
        for (size_t i = before; i < seen.size(); ++i)
        {
            const testserver::GameApi::Seen& r = seen[i];
            auto field = [&r](const char* name) {
                auto f = r.fields.find(name);
                return f == r.fields.end() ? std::string() : f->second;
            };
            // Spelled the way the forwarder writes its history, since the two are compared as
            // text. A log-in that also asks for two things reads "user/login +
            // getinfo[client_info,user_info]", and a request with only a query has no part before
            // the bracket.
            std::string what = field("controller").empty() ? std::string() : field("controller") + "/" + field("action");
            Json::Value q;
            // The order of the tests matters: jsoncpp gives member names only for an object or
            // null, so the type is settled first. A getinfo that is absent, unreadable or empty
            // adds nothing to the text.
            if (Json::Reader().parse(field("getinfo"), q) && q.isObject() && !q.empty())
            {
                std::string names;
                for (const std::string& n : q.getMemberNames())
                    names += (names.empty() ? "" : ",") + n;
                what += (what.empty() ? "" : " + ") + std::string("getinfo[") + names + "]";
            }
            left.insert(what);
        }
        for (const std::string& forwarded : tap.history())
        {
            // Erasing through the iterator removes one copy, where erasing by value would remove
            // all equal ones. Two requests seen and one forwarded thus leave one. An entry without
            // a partner is skipped, as it may have been noted after the server's record was
            // copied.
            auto it = left.find(forwarded);
            if (it != left.end())
                left.erase(it);
        }
        std::string others;
        for (const std::string& what : left)
            if (what != "getinfo[iap_product_list]" && what != "track/add")
                others += what + "\n";
        // One request to a line, so a failed comparison with the empty text prints exactly those
        // that took the direct way.
        return others;
    };
    EXPECT_EQ(bypassed(), "") << "every game request went through the forwarder";
    Config::s_strApiHost = direct;
}

// Needs no fixture, because a script is refused while it is being read, before a scene or the core
// comes into play.
TEST(StartupRoadScript, AScriptThatDoesNotReadNamesItsLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait-scene A\njump B\n", "line 2: unknown step 'jump'"},
        {"tap\n", "line 1: 'tap' needs more"},
        {"# fine\nexpect-text Label\n", "line 2: 'expect-text' needs more"},
        {"frames ten\n", "line 1: 'frames' takes a count"},
    };
    // The player wants an application to refer to, but only Load is called here, so empty
    // overrides are enough and no forwarder is given either.
    struct NoApp : engine::Application
    {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    } app;
    for (const Case& c : cases)
    {
        std::ostringstream out;
        demo::DemoPlayer player(app, nullptr, out, demo::DemoPlayer::Options());
        // A new string for each case, so the text compared below cannot be left over from the case
        // before.
        std::string error;
        EXPECT_FALSE(player.Load(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
