// The start-up layer's log-in content, the Facebook popup's texts and buttons, and where the
// popup's buttons lead on the friends scene, each built alone over a plain scene.
#include "RoadFixture.h"

#include "QVTemplate/controller/startup/CLoginWithFbPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CSocietyControllerAbstract.h"
#include "QVTemplate/controller/startup/CStartupControllerAbstract.h"
#include "QVTemplate/task/CStartupTask.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/CLoadingLayerAbstract.h"
#include "QVTemplate/ui/CLoginWithFbPopup.h"
#include "QVTemplate/ui/CSocietySceneAbstract.h"
#include "QVTemplate/ui/society/CFriendListLayerAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "engine/base/Director.h"
#include "engine/layout/LayoutChecker.h"
#include "engine/nodes/NodeFinder.h"

using namespace roadtest;
using QVTemplate::ui::CLoadingLayerAbstract;
using QVTemplate::ui::CLoginWithFbPopup;

namespace {

class StartupScreens : public RoadTest
{
};

TEST_F(StartupScreens, TheLogInContentShowsTheRightButtonAndOnlyAPositiveIncentive)
{
    // The size matters as well as the sign. 5000 and 5,000,000,000 replace the text with grouped
    // digits, the second being too large for 32 bits, while 0 and -1 both leave FREE standing.
    struct Case
    {
        bool isNew;
        long long incentive;
        const char* label; // the layout's own text stays unless the incentive is positive
        bool loginShown;
    } cases[] = {
        {true, 5000, "5,000", true},
        {false, 0, "FREE", false},
        {true, -1, "FREE", true},
        {false, 5000000000LL, "5,000,000,000", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.incentive));
        CLoadingLayerAbstract* layer = QVTemplate::ui::CreateLoadingLayer();
        ASSERT_NE(layer, nullptr);
        Scene()->addChild(layer);
        // A new layer begins on its loading half. ShowLoginContent must swap the two halves, so
        // both are checked before and after the call.
        EXPECT_TRUE(layer->GetLoadingContent()->isVisible());
        EXPECT_FALSE(layer->GetLoginContent()->isVisible());
        layer->ShowLoginContent(c.isNew, c.incentive);
        EXPECT_FALSE(layer->GetLoadingContent()->isVisible());
        EXPECT_TRUE(layer->GetLoginContent()->isVisible());
        EXPECT_EQ(layer->GetFreeChipsLabel()->getString(), c.label);
        // The two buttons exclude each other: a new account gets the log-in button and no link
        // button, an existing one the reverse.
        EXPECT_EQ(layer->GetFbLoginBtn()->isVisible(), c.loginShown);
        EXPECT_EQ(layer->GetFbLinkBtn()->isVisible(), !c.loginShown);
        // Taken off before the next case, so that layers do not pile up on the scene they share.
        layer->removeFromParent();
    }
}

TEST_F(StartupScreens, TheFacebookPopupCarriesTheIncentiveWhateverItsSign)
{
    // Unlike the layer, the popup prints a zero as a number: an incentive of 0 reads "Get 0 FREE
    // Chips" and does not fall back to another text.
    struct Case
    {
        bool isNew;
        long long incentive;
        const char* message;
    } cases[] = {
        {false, 2000, "Get 2,000 FREE Chips instantly when you login with Facebook."},
        {true, 0, "Get 0 FREE Chips instantly when you login with Facebook."},
    };
    for (const Case& c : cases)
    {
        CLoginWithFbPopup* popup = CLoginWithFbPopup::MakePopup(c.isNew, c.incentive);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetMessageLabel()->getString(), c.message);
        // The same flag that picks the button on the start-up layer picks it here: true shows
        // log-in, false shows link.
        EXPECT_EQ(popup->GetFbLoginBtn()->isVisible(), c.isNew);
        EXPECT_EQ(popup->GetFbLinkBtn()->isVisible(), !c.isNew);
        EXPECT_FALSE(popup->isVisible()) << "hidden until the controller shows it";
    }
}

TEST_F(StartupScreens, OnTheFriendsSceneThePopupClosesAndOnlyFacebookStartsTheFriendsLogIn)
{
    // Counts the calls instead of starting a log-in, so the test sees whether the button's press
    // reached the scene's controller and how often.
    struct SpyController : QVTemplate::controller::CSocietyControllerAbstract
    {
        void LoginWithFb() override { ++logins; }
        int logins = 0;
    };
    struct SpyScene : QVTemplate::ui::CSocietySceneAbstract
    {
        Poco::AutoPtr<QVTemplate::controller::CSocietyControllerAbstract> GetSocietyController() override
        {
            // The second argument tells Poco to add a reference of its own. Without it the
            // returned pointer would release the one that spyHolder owns, and the controller would
            // be destroyed while the scene still uses it.
            return Poco::AutoPtr<QVTemplate::controller::CSocietyControllerAbstract>(spy, true);
        }
        // No friend list: its first request's overlay would take the popup's touches until answered.
        QVTemplate::ui::CFriendListLayerAbstract* CreateFriendListLayer() override { return nullptr; }
        // Must stay above spy: members are initialised in the order they are declared, and spy is
        // read from this holder.
        Poco::AutoPtr<SpyController> spyHolder = new SpyController();
        SpyController* spy = spyHolder.get();
    };
    // Closing must leave the controller alone, and the Facebook button must call it exactly once.
    struct Case
    {
        const char* button;
        int logins;
    } cases[] = {{"CloseBtn", 0}, {"FbLinkBtn", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        SpyScene* scene = QVTemplate::ui::CBaseScene::MakeScene<SpyScene>();
        engine::Director::getInstance()->replaceScene(scene);
        // One frame makes the replacement the running scene, so the popup goes up over SpyScene
        // and not over the scene before it.
        Frames(1);
        // Made with false, the popup offers the link button, which is the one the second case
        // taps.
        QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
            new QVTemplate::controller::CLoginWithFbPopupController(false, 100), new QVTemplate::storage::CBaseInfo());
        Frames(2);
        std::vector<CLoginWithFbPopup*> popups = engine::NodeFinder::allOf<CLoginWithFbPopup>(Running());
        ASSERT_EQ(popups.size(), 1u);
        ASSERT_TRUE(Tap(engine::NodeFinder::byName(popups.front(), c.button)));
        Frames(2);
        EXPECT_TRUE(engine::NodeFinder::allOf<CLoginWithFbPopup>(Running()).empty()) << "closed";
        EXPECT_EQ(scene->spy->logins, c.logins);
        EXPECT_EQ(SceneName(), "SpyScene") << "the friends scene stays";
        // The counter is static and outlives the scene, so a popup that left it raised would
        // disturb later tests too.
        EXPECT_EQ(QVTemplate::ui::CPopupLayer::s_iRefCount, 0);
    }
}

TEST_F(StartupScreens, AStartThatFailedForAnyOtherReasonOffersARestartAtTheStartupScene)
{
    // A start-up task that reports a failure without one of its own error codes.
    Poco::AutoPtr<QVTemplate::controller::CStartupControllerAbstract> controller(
        new QVTemplate::controller::CStartupControllerAbstract());
    QVTemplate::task::CAbstractTaskPtr task(
        new QVTemplate::task::CStartupTask(1, s_core->GetCoreManagerGroup(), controller.get()));
    // The completion is delivered by hand instead of by a worker, so the popup that follows comes
    // from this one call.
    controller->OnTaskCompleted(-1, 3, task);
    Frames(2);
    std::vector<QVTemplate::ui::CGenericPopup*> popups = engine::NodeFinder::allOf<QVTemplate::ui::CGenericPopup>(Running());
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups.front()->GetTitleLabel()->getString(), "ERROR");
    EXPECT_EQ(popups.front()->GetMessageLabel()->getString(), "INTERNAL ERROR");
    // With the close button hidden, OK is the way on, and the restart below hangs on it.
    EXPECT_FALSE(popups.front()->GetBackgroundWithClose()->isVisible());
    EXPECT_FALSE(controller->IsStartupDone());
    ASSERT_TRUE(Tap(popups.front()->GetOkButton()));
    // Two waits, because the scene is running before its start-up has got as far as the log-in
    // choice. The second shows that the restart did more than change the scene.
    ASSERT_TRUE(Until([] { return SceneName() == "CLoadingSceneAbstract"; })) << Dump();
    // The new start-up scene runs the start-up again.
    ASSERT_TRUE(Until([] { return Visible("LoginContentLayer"); })) << Dump();
}

TEST_F(StartupScreens, TheStartupLayoutsPassTheChecker)
{
    // Each problem is added as a failure that does not end the test, so one run lists the problems
    // of all three layouts.
    for (const char* path : {"ccb/StartupLayer.ccbi", "ccb/LoginWithFbPopup.ccbi", "ccb/ChangeUserPopup.ccbi"})
        for (const std::string& problem : engine::LayoutChecker::check(path))
            ADD_FAILURE() << path << ": " << problem;
}

TEST_F(StartupScreens, OnlyTheTwoLogInTagsDoAnythingOnTheStartupController)
{
    Poco::AutoPtr<QVTemplate::controller::CStartupControllerAbstract> controller(
        new QVTemplate::controller::CStartupControllerAbstract());
    // Taken as a baseline, so the check after the presses speaks of these presses alone.
    const int logins = s_facebook->Calls("login");
    // On the start-up layer FbLinkBtn carries tag 1001 and GuestBtn 1002. The values here lie just
    // below and just above that pair, with zero added.
    for (unsigned tag : {1000u, 1003u, 0u})
        controller->OnButtonPressed(nullptr, tag);
    // A popup or a log-in might show its effect only on a later frame, so two frames pass before
    // the checks that nothing happened.
    Frames(2);
    EXPECT_EQ(s_facebook->Calls("login"), logins);
    EXPECT_EQ(QVTemplate::ui::CPopupLayer::s_iRefCount, 0);
    EXPECT_TRUE(QVTemplate::controller::CPopupQueueController::GetInstance()->GetQueue().GetQueueCount() == 0);
}

} // namespace
