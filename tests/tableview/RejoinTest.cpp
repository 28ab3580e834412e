/*
 * Drives the rejoin flow of a table by handing the view controller the popup's answers and the
 * server's replies directly, without a real request being answered. The loading overlay count
 * tells whether an attempt is under way: it goes up by one when a rejoin starts and comes back
 * down when a step fails. The fixture sets a room with a minimum bet of 500, against which the
 * signed-in user's chips are compared. The current user is shared through the account manager, so
 * it is saved before a test and restored afterwards.
 */
#include "support/ScreenTest.h"

#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "app/Config.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "engine/base/Director.h"
#include "engine/debug/MessageBox.h"

#include <string>

namespace
{

using namespace blackjack::ui;

class TestViewController : public CBJInGameViewController
{
public:
    TestViewController() = default;
    // Lets a test make the scene creation fail: with noScene set the controller gets null,
    // otherwise the real scene.
    CBJInGameScene* MakeRejoinScene() override
    {
        return noScene ? nullptr : CBJInGameViewController::MakeRejoinScene();
    }
    bool noScene = false;
};

// The answers of the table's rejoin popup, from the scene of a table the connection was lost at.
class RejoinTest : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        controller = CBJInGameViewControllerPtr(new TestViewController());
        Poco::AutoPtr<blackjack::storage::CBJRoom> room(new blackjack::storage::CBJRoom());
        room->SetMinBet(500);
        controller->GetGameInfo()->SetRoom(room);
        saved = s_core->GetAccountManager()->GetCurrentUser();
    }
    void TearDown() override
    {
        // Tests replace the current user, or clear it, and the account manager outlives the
        // fixture; the saved record has to go back before the next test.
        s_core->GetAccountManager()->SetCurrentUser(saved);
        controller->Shutdown();
        controller = CBJInGameViewControllerPtr();
        ScreenTest::TearDown();
    }
    void SignedInWith(long long chips)
    {
        QVTemplate::storage::CUserPtr user(new QVTemplate::storage::CUser());
        user->SetChip(chips);
        s_core->GetAccountManager()->SetCurrentUser(user);
    }
    // Gives -1 when there is no scene, which no real count can equal, so a missing scene is not
    // mistaken for zero overlays.
    static int Overlays() { return Scene() ? Scene()->GetLoadingCount() : -1; }

    CBJInGameViewControllerPtr controller;
    QVTemplate::storage::CUserPtr saved;
};

TEST_F(RejoinTest, TooFewChipsLeaveInsteadOfEnteringANewTable)
{
    struct Case
    {
        long long chips;
        bool enters;
    };
    // The limit is inclusive. With a minimum bet of 500, 499 chips add no overlay, while 500 chips
    // start the rejoin and add one.
    for (Case c : {Case{499, false}, Case{500, true}})
    {
        SCOPED_TRACE(c.chips);
        SignedInWith(c.chips);
        const int before = Overlays();
        controller->OnPopupEvent("RejoinTable", 301);
        EXPECT_EQ(Overlays(), c.enters ? before + 1 : before);
        if (c.enters)
        {
            QVTemplate::storage::CActionGameJoin join(2, 1, 0, true);
            controller->OnJoinGame(-1, &join); // ends the attempt
            // Waits until the dispatcher has no task left, so that work queued by this attempt
            // does not run on into later steps.
            Pump([] { return QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; });
        }
    }
}

TEST_F(RejoinTest, WithoutASignedInRecordTheRejoinGoesAhead)
{
    // A null user has no chip count to compare, and the missing record must not be taken for zero
    // chips: the overlay still appears.
    s_core->GetAccountManager()->SetCurrentUser(QVTemplate::storage::CUserPtr());
    const int before = Overlays();
    controller->OnPopupEvent("RejoinTable", 301);
    EXPECT_EQ(Overlays(), before + 1);
    QVTemplate::storage::CActionGameGetTable get(2, 1, 0);
    // Code -1 ends the attempt, which brings the overlay count back to where it began.
    controller->OnGetTable(-1, &get);
    EXPECT_EQ(Overlays(), before);
}

TEST_F(RejoinTest, AFailedStepShowsItsPopupAndTheOldTableStays)
{
    struct Case
    {
        const char* name;
        bool getTable;
        int code;
        std::string errMsg;
        std::string title;
        std::string message;
    };
    // Code -1 brings the specific message of the step that failed. The second row has code 0 but
    // carries an error text, and that alone makes it a failure with the general connection
    // message. A join code other than -1, here -30001, gets the general message too.
    const Case cases[] = {
        {"no table", true, -1, "", "Error", "No available table."},
        {"table found with an error text", true, 0, "busy", Config::s_strMsgPopupInternetErrTitle,
         Config::s_strMsgPopupInternetErrContent},
        {"join refused", false, -1, "", "Error", "Unable to enter room."},
        {"join failed otherwise", false, -30001, "", Config::s_strMsgPopupInternetErrTitle,
         Config::s_strMsgPopupInternetErrContent},
    };
    engine::Scene* old = Running();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // 10000 chips are well over the minimum bet of 500, so the chip check cannot end the
        // attempt before the reply is delivered.
        SignedInWith(10000);
        controller->OnPopupEvent("RejoinTable", 301);
        if (c.getTable)
        {
            QVTemplate::storage::CActionGameGetTable get(2, 1, 0);
            get.SetErrMsg(c.errMsg);
            controller->OnGetTable(c.code, &get);
        }
        else
        {
            QVTemplate::storage::CActionGameJoin join(2, 1, 0, true);
            join.SetErrMsg(c.errMsg);
            controller->OnJoinGame(c.code, &join);
        }
        Frames(2);
        const std::string dump = Dump();
        EXPECT_NE(dump.find(c.title), std::string::npos) << dump;
        EXPECT_NE(dump.find(c.message), std::string::npos);
        EXPECT_EQ(Overlays(), 0);
        EXPECT_EQ(Running(), old);
        // Close the popup for the next row.
        ASSERT_TRUE(TapNamed("OkBtn"));
        Frames(2);
    }
}

TEST_F(RejoinTest, ATableSceneThatCannotBeMadeEndsTheRejoinWithItsErrorAndNoOverlay)
{
    SignedInWith(10000);
    // The cast holds because SetUp always creates a TestViewController.
    static_cast<TestViewController*>(controller.get())->noScene = true;
    engine::Scene* old = Running();
    controller->OnPopupEvent("RejoinTable", 301);
    Frames(2);
    const std::string dump = Dump();
    EXPECT_NE(dump.find("Unable to enter room."), std::string::npos) << dump;
    EXPECT_EQ(Overlays(), 0);
    EXPECT_EQ(Running(), old);
    ASSERT_TRUE(TapNamed("OkBtn"));
    Frames(2);
}

TEST_F(RejoinTest, LeaveNowGoesToTheLobbyAndOtherAnswersDoNothing)
{
    engine::Scene* old = Running();
    // Only the pair of popup name and code counts: 303 under the right name and 302 under another
    // name both leave the scene as it is, while 302 under "RejoinTable" opens the lobby.
    controller->OnPopupEvent("RejoinTable", 303);
    controller->OnPopupEvent("SomethingElse", 302);
    Frames(2);
    EXPECT_EQ(Running(), old);
    controller->OnPopupEvent("RejoinTable", 302);
    Frames(2);
    EXPECT_NE(dynamic_cast<QVTemplate::ui::CMainMenuSceneAbstract*>(Running()), nullptr);
}

} // namespace
