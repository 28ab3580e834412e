/*
 * Checks the two ways out of a table: waiting behind the queued animations, and going at once. The
 * fixture swaps the lobby scene's controller factory for one that remembers what it built, so a
 * test can read the out-of-chips flag after the scene change. Both tests push actions first, call
 * LeaveRoom, then run frames and look at which scene is running.
 */
#include "support/ScreenTest.h"

#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "blackjack/controller/CBJLobbyController.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/animation/CBJAnimationQueue.h"
#include "blackjack/ui/animation/event/CBJActionDelayTime.h"
#include "blackjack/ui/animation/event/CBJActionLeaveRoom.h"
#include "engine/base/Director.h"

namespace
{

using namespace blackjack::ui;

class TestViewController : public CBJInGameViewController
{
public:
    TestViewController() = default;
};

// The game's lobby controller as the lobby scene builds it, remembered for the checks.
blackjack::controller::CBJLobbyController* g_lastLobby = nullptr;
Poco::AutoPtr<QVTemplate::controller::CLobbyControllerAbstract> RememberingLobby()
{
    Poco::AutoPtr<QVTemplate::controller::CLobbyControllerAbstract> lobby =
        blackjack::controller::CreateBJLobbyController();
    // The raw pointer takes no reference, so it is good only while something else holds the
    // returned controller. The cast gives null for another type, which the tests catch with
    // ASSERT_NE.
    g_lastLobby = dynamic_cast<blackjack::controller::CBJLobbyController*>(lobby.get());
    return lobby;
}

class LeaveRoomTest : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        saved = QVTemplate::ui::CMainMenuSceneAbstract::s_fpCreateLobbyController;
        QVTemplate::ui::CMainMenuSceneAbstract::s_fpCreateLobbyController = &RememberingLobby;
        g_lastLobby = nullptr;
        controller = CBJInGameViewControllerPtr(new TestViewController());
        Running()->addChild(controller->GetAnimationQueue());
    }
    void TearDown() override
    {
        controller->Shutdown();
        controller = CBJInGameViewControllerPtr();
        // The factory is a static, so without this line later tests would still build their lobby
        // through RememberingLobby.
        QVTemplate::ui::CMainMenuSceneAbstract::s_fpCreateLobbyController = saved;
        ScreenTest::TearDown();
    }
    static bool InLobby()
    {
        return dynamic_cast<QVTemplate::ui::CMainMenuSceneAbstract*>(Running()) != nullptr;
    }

    decltype(QVTemplate::ui::CMainMenuSceneAbstract::s_fpCreateLobbyController) saved;
    CBJInGameViewControllerPtr controller;
};

TEST_F(LeaveRoomTest, LeavingAfterTheQueuePlaysEverythingFirst)
{
    controller->PushAction(CBJActionDelayTime::Create(1.0f));
    controller->LeaveRoom(true, false);
    Frames(2);
    EXPECT_FALSE(InLobby()) << "the leave waits behind the queued pause";
    // Half a second more than the one-second pause, so the leave queued behind it gets its turn.
    Advance(1.5);
    Frames(2);
    EXPECT_TRUE(InLobby());
    ASSERT_NE(g_lastLobby, nullptr);
    EXPECT_TRUE(g_lastLobby->GetIsShowOutOfChipsPopup());
}

TEST_F(LeaveRoomTest, LeavingNowDropsWhatIsQueuedAndGoesAtOnce)
{
    controller->PushAction(CBJActionDelayTime::Create(5.0f));
    controller->PushAction(CBJActionLeaveRoom::Create(true)); // would run after the pause
    controller->LeaveRoom(false, true);
    EXPECT_EQ(controller->GetAnimationQueue()->GetCount(), 0u);
    Frames(2);
    EXPECT_TRUE(InLobby());
    ASSERT_NE(g_lastLobby, nullptr);
    // The dropped action asked for true, so false shows that the lobby was opened by the direct
    // call.
    EXPECT_FALSE(g_lastLobby->GetIsShowOutOfChipsPopup());
}

} // namespace
