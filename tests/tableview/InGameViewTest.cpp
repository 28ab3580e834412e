/*
 * Drives the blackjack table view through a real scene tree and reads the results back from
 * labels, popups and recorded calls. One fixture gives the view a room but a null controller and
 * covers what the view does alone: bet labels, seat anchors and the panel mask. The other joins
 * view, controller and room, shows the view on the running scene, then moves time on and taps
 * buttons to follow an answer from popup to controller. Both hold their own reference to the view,
 * so it outlives its removal from a scene until TearDown.
 */
#include "support/ScreenTest.h"

#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/ui/CStorePopupAbstract.h"
#include "engine/nodes/NodeFinder.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/controller/CBJGenericPopupController.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/task/CTaskOperatorImplAndroid.h"
#include "QVTemplate/task/CWorkerContainer.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "app/Config.h"
#include "app/RegisterLoader.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/animation/CBJAnimationQueue.h"
#include "blackjack/ui/animation/event/CBJActionDelayTime.h"
#include "blackjack/ui/widget/CBJButtonBlocker.h"
#include "blackjack/ui/widget/CBJCountDownButton.h"
#include "engine/base/Director.h"
#include "engine/layout/LayoutChecker.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItemImage.h"

#include <string>
#include <vector>

namespace
{

using namespace blackjack::ui;

// The view is initialised but stays off any scene unless a test adds it, so these tests read the
// state that Init and direct calls leave behind.
class InGameViewTest : public screentest::ScreenTest
{
protected:
    // Loaders are registered before Init because the view binds its nodes from layout files. The
    // final ASSERT is fatal: if Init fails the test body is skipped, yet TearDown still runs and
    // releases the view.
    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterLoader();
        room = new blackjack::storage::CBJRoom();
        room->GetMinBet() = 1000;
        view = new CBJInGameView();
        ASSERT_TRUE(view->Init(CBJInGameViewControllerPtr(), room));
    }
    void TearDown() override
    {
        // Gives up the reference taken by new. The pointer is still null when SetUp stops before
        // creating the view.
        if (view)
            view->release();
        ScreenTest::TearDown();
    }

    // Makes a player that carries nothing but a seat. The number is not checked here, so tests can
    // also pass seats off the table such as -1.
    static CBJInGameView::PlayerPtr Seated(int seat)
    {
        CBJInGameView::PlayerPtr player(new blackjack::storage::CBJPlayer());
        player->SetPosition(seat);
        return player;
    }

    std::string BetText(int seat) const
    {
        engine::Label* label = view->GetBetLabel(seat);
        return label ? label->getString() : "<none>";
    }

    Poco::AutoPtr<blackjack::storage::CBJRoom> room;
    CBJInGameView* view = nullptr;
};

TEST_F(InGameViewTest, TheTableLayoutsPassTheCheckerWithTheGamesLoaders)
{
    // Each problem is added as a separate non-fatal failure with its path, so one run reports the
    // problems of all three layouts.
    for (const std::string& path : {std::string(CBJInGameView::kCCBPath), std::string(CBJInGameView::kMaskCCBPath),
                                    blackjack::controller::CBJGenericPopupController::s_strCCBPath})
        for (const std::string& problem :
             engine::LayoutChecker::check(path, engine::NodeLoaderLibrary::getShared()))
            ADD_FAILURE() << path << ": " << problem;
}

TEST_F(InGameViewTest, InitBindsEverySeatsNodesAndHidesThePanelMask)
{
    for (int seat = 0; seat < CBJInGameView::kSeatCount; ++seat)
    {
        // Names the seat in any failure message, since the same checks run for every seat.
        SCOPED_TRACE(seat);
        EXPECT_NE(view->GetBetLabel(seat), nullptr);
        EXPECT_EQ(BetText(seat), "");
    }
    EXPECT_NE(view->GetChangeBetButton(), nullptr);
    EXPECT_NE(view->GetChangeBetLayer(), nullptr);
    EXPECT_NE(view->GetChangeBetAmountLabel(), nullptr);
    ASSERT_NE(view->GetPanelMask(), nullptr) << "bound from the mask file";
    EXPECT_FALSE(view->GetPanelMask()->isVisible());
    // Two steps up from the mask: its parent is the root loaded from the mask file, and that
    // root's parent must be the view.
    EXPECT_EQ(view->GetPanelMask()->getParent()->getParent(), view) << "the mask file's root is on the view";

    view->EnablePanelMask(true);
    EXPECT_TRUE(view->GetPanelMask()->isVisible());
    view->EnablePanelMask(false);
    EXPECT_FALSE(view->GetPanelMask()->isVisible());
}

TEST_F(InGameViewTest, BetLabelsShowShortAmountsAndAnUpdateOfZeroEmptiesThem)
{
    // One amount sent through either Bet or UpdateBetValue, with the label text it must leave. The
    // two differ at zero: Bet writes the formatted zero, UpdateBetValue leaves the label empty.
    struct Case
    {
        const char* what;
        bool update; // UpdateBetValue instead of Bet
        long long amount;
        std::string shown;
    };
    // The amount 5000000000 is above 4294967295, so a path that narrowed it to 32 bits would show
    // 705032704 instead.
    const Case cases[] = {
        {"bet of zero", false, 0, CBJBaseLayer::FormatBalance(0, 3)},
        {"bet", false, 1500, CBJBaseLayer::FormatBalance(1500, 3)},
        {"update", true, 2500000, CBJBaseLayer::FormatBalance(2500000, 3)},
        {"update beyond 32 bits", true, 5000000000LL, CBJBaseLayer::FormatBalance(5000000000LL, 3)},
        {"update of zero", true, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Puts a known text on the label first. Without it the zero update could pass on a label
        // that was already empty, and a call that did nothing would go unnoticed in the first row.
        view->Bet(2, 777);
        if (c.update)
            view->UpdateBetValue(2, c.amount);
        else
            view->Bet(2, c.amount);
        EXPECT_EQ(BetText(2), c.shown);
        EXPECT_EQ(BetText(1), "") << "other seats keep their labels";
    }
    // Keeps the first and last rows distinct: if zero were formatted as an empty text, they would
    // expect the same thing.
    EXPECT_FALSE(CBJBaseLayer::FormatBalance(0, 3).empty());
}

TEST_F(InGameViewTest, SeatsOutsideTheTableChangeNothing)
{
    // The nearest invalid seats on both sides: one below the first seat and one past the last.
    for (int seat : {-1, CBJInGameView::kSeatCount})
    {
        SCOPED_TRACE(seat);
        view->Bet(seat, 100);
        view->UpdateBetValue(seat, 100);
        view->ClearTableInfo(Seated(seat));
        EXPECT_EQ(view->GetBetLabel(seat), nullptr);
    }
    // Looks at the valid seats afterwards, so an out-of-range call that landed on a neighbouring
    // label would show up.
    for (int seat = 0; seat < CBJInGameView::kSeatCount; ++seat)
        EXPECT_EQ(BetText(seat), "");
}

TEST_F(InGameViewTest, ClearingTableInfoEmptiesOneSeatOrAll)
{
    // Every seat gets a different bet, 100 for seat 0 up to 500 for seat 4, so a text found on the
    // wrong seat can be recognised.
    for (int seat = 0; seat < CBJInGameView::kSeatCount; ++seat)
        view->Bet(seat, 100 * (seat + 1));
    view->ClearTableInfo(Seated(3));
    EXPECT_EQ(BetText(3), "");
    // Seat 4 still shows its 100 * (4 + 1) = 500 after seat 3 was cleared.
    EXPECT_EQ(BetText(4), CBJBaseLayer::FormatBalance(500, 3));
    // A null player and the call without an argument name no seat. The loop below checks that no
    // bet is left after the two calls.
    view->ClearTableInfo(CBJInGameView::PlayerPtr());
    view->ClearTableInfo();
    for (int seat = 0; seat < CBJInGameView::kSeatCount; ++seat)
        EXPECT_EQ(BetText(seat), "");
}

TEST_F(InGameViewTest, AnchorsAreInWorldSpaceAndDistinctPerSeat)
{
    // Moves the view off zero, so that a position in the view's own space differs from one in
    // world space.
    view->setPosition(engine::Point(10, 20));
    // The view's own origin in world space. It doubles as the answer expected for seats that do
    // not exist.
    const engine::Point origin = view->convertToWorldSpace(engine::Point());
    for (int seat = 0; seat < CBJInGameView::kSeatCount; ++seat)
    {
        SCOPED_TRACE(seat);
        const engine::Point chips = view->GetDefaultChipBetNodePosition(seat);
        const engine::Point cards = view->GetDefaultCardsLayerPosition(seat);
        const engine::Point gift = view->GetDefaulPlayerGiftPosition(seat);
        EXPECT_FALSE(chips.nearly(origin));
        EXPECT_FALSE(cards.nearly(chips));
        EXPECT_FALSE(gift.nearly(chips));
        // World space: moving the view moves the anchors with it.
        view->setPosition(engine::Point(110, 20));
        // The view went from x 10 to x 110, so the chip anchor must have moved by exactly 100.
        EXPECT_FLOAT_EQ(view->GetDefaultChipBetNodePosition(seat).x, chips.x + 100);
        // Puts the view back before the comparison with the previous seat and before the next
        // pass, whose positions are measured against origin.
        view->setPosition(engine::Point(10, 20));
        // Seat 0 has no seat before it to compare with.
        if (seat > 0)
        {
            EXPECT_FALSE(chips.nearly(view->GetDefaultChipBetNodePosition(seat - 1)));
        }
    }
    EXPECT_FALSE(view->GetDefaultDealerChipPosition().nearly(origin));
    // A seat off the table falls back to the view's origin for all three anchors.
    for (int seat : {-1, CBJInGameView::kSeatCount})
    {
        SCOPED_TRACE(seat);
        EXPECT_TRUE(view->GetDefaultChipBetNodePosition(seat).nearly(origin));
        EXPECT_TRUE(view->GetDefaultCardsLayerPosition(seat).nearly(origin));
        EXPECT_TRUE(view->GetDefaulPlayerGiftPosition(seat).nearly(origin));
    }
}

TEST_F(InGameViewTest, AShownViewWritesTheRoomsMinimumBetOnTheChangeBetButton)
{
    engine::Scene* scene = engine::Scene::create();
    // The scene takes a reference of its own, next to the one the fixture releases later.
    scene->addChild(view);
    engine::Director::getInstance()->replaceScene(scene);
    // The amount is read once the scene has been running for two frames, since the test is about a
    // shown view, not one that was merely initialised.
    Frames(2);
    EXPECT_EQ(view->GetChangeBetAmountLabel()->getString(), CBJBaseLayer::FormatBalance(1000, 3));
}

// The user's answers as the view controller receives them.
class AnswerController : public CBJInGameViewController
{
public:
    AnswerController() = default;
    // Records the answer as "decision/hand" in place of the inherited handling. Decision 4 on hand
    // 0 becomes "4/0", so a test can compare kind, hand, order and number of answers in one go.
    void OnAction(blackjack::storage::EBJDecisionType decision, int hand) override
    {
        actions.push_back(std::to_string(decision) + "/" + std::to_string(hand));
    }
    // Grows with every answer until a test clears it.
    std::vector<std::string> actions;
};

// Counts requests for the change-bet panel instead of opening it, so a test sees that the panel
// was asked for without the panel covering the scene.
class BetPanelView : public CBJInGameView
{
public:
    void ShowChangeBetPanel() override { ++panels; }
    int panels = 0;
};

// A view with its controller on the running scene.
class InGameViewPopupTest : public screentest::ScreenTest
{
protected:
    // The order matters: the controller's game info gets the room first, the view is then
    // initialised with that controller and the same room, and the controller learns of the view
    // last. Both sides therefore see the minimum bet of 1000.
    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterLoader();
        controller = CBJInGameViewControllerPtr(new AnswerController());
        room = new blackjack::storage::CBJRoom();
        room->GetMinBet() = 1000;
        controller->GetGameInfo()->SetRoom(room);
        view = new BetPanelView(); // the fixture's reference, for the tests that never show it
        ASSERT_TRUE(view->Init(controller, room));
        controller->SetInGameView(view);
    }
    void TearDown() override
    {
        // Takes the view out of the scene before the fixture's reference goes, then shuts the
        // controller down while its pointer is still held. All of this comes before the base class
        // tears down the test environment.
        view->removeFromParent();
        view->release();
        controller->Shutdown();
        controller = CBJInGameViewControllerPtr();
        ScreenTest::TearDown();
    }
    // Time starts to count for the view here: tests measure the popup delays from this call, which
    // itself runs one frame.
    void Show()
    {
        Running()->addChild(view);
        Frames(1);
    }
    // The static cast holds because SetUp stores an AnswerController in this pointer.
    AnswerController* answers() { return static_cast<AnswerController*>(controller.get()); }

    // Finds visible popups among the direct children of the running scene; hidden ones do not
    // count. The result is a separate list of borrowed pointers, so callers may remove popups from
    // the scene while looping over it.
    static std::vector<QVTemplate::ui::CGenericPopup*> Popups()
    {
        std::vector<QVTemplate::ui::CGenericPopup*> found;
        for (engine::Node* child : Running()->getChildren())
            if (auto* popup = dynamic_cast<QVTemplate::ui::CGenericPopup*>(child))
                if (popup->isVisible())
                    found.push_back(popup);
        return found;
    }
    // Gives null for no popup and also for two or more, so a non-null result proves there is
    // exactly one.
    static QVTemplate::ui::CGenericPopup* OnlyPopup()
    {
        std::vector<QVTemplate::ui::CGenericPopup*> popups = Popups();
        return popups.size() == 1 ? popups.front() : nullptr;
    }
    // Shows the seated user with the given chips in the view controller's copy.
    void SeatUser(long long chips)
    {
        CBJInGameView::PlayerPtr user(new blackjack::storage::CBJPlayer());
        // The id must equal the one passed to SetCurrentPlayerId below, which is how the added
        // player becomes the current user.
        user->SetPlayerId(100);
        user->SetPosition(2);
        user->SetChipStock(chips);
        controller->GetGameInfo()->AddPlayer(user);
        controller->GetGameInfo()->SetCurrentPlayerId(100);
    }

    CBJInGameViewControllerPtr controller;
    Poco::AutoPtr<blackjack::storage::CBJRoom> room;
    BetPanelView* view = nullptr;
};

TEST_F(InGameViewPopupTest, TheSetBetPopupComesOnceAFifthOfASecondAfterTheTableShowsAndItsOkOpensThePanel)
{
    Show();
    EXPECT_TRUE(Popups().empty());
    Advance(0.1);
    EXPECT_TRUE(Popups().empty()) << "not before 0.2 s";
    // Brings the total to about 0.25 s, just past the 0.2 s delay.
    Advance(0.15);
    QVTemplate::ui::CGenericPopup* popup = OnlyPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTitleLabel()->getString(), "Set Bet");
    EXPECT_EQ(popup->GetMessageLabel()->getString(),
              "Please set your bets to play.\nYou can change your bet any time and the new bet will be applied "
              "to the next hand.");
    EXPECT_TRUE(popup->GetConfirmMenu()->isVisible());
    // Long enough for a repeating 0.2 s timer to have added many more popups.
    Advance(11);
    EXPECT_EQ(Popups().size(), 1u) << "the timer does not repeat";

    SeatUser(1000); // the room's minimum: the panel (below it, the chip store as for Change Bet)
    ASSERT_TRUE(Tap(popup->GetOkButton()));
    Frames(2);
    EXPECT_EQ(view->panels, 1);
}

TEST_F(InGameViewPopupTest, TheInsuranceAnswersBecomeBuyOrDeclineOnTheFirstHand)
{
    Show();
    // Runs past the 0.2 s delay so the bet popup has already appeared and can be removed. Left in
    // place, or arriving later, it would make OnlyPopup return null for the insurance question.
    Advance(0.3);
    for (QVTemplate::ui::CGenericPopup* setBet : Popups())
        setBet->removeFromParent();
    struct Case
    {
        const char* button;
        const char* action;
    };
    // Yes must reach the controller as decision 4 and No as decision 5, both for hand 0.
    for (const Case& c : {Case{"yes", "4/0"}, Case{"no", "5/0"}})
    {
        SCOPED_TRACE(c.button);
        // Each row starts from an empty record, so the comparison below also catches a second
        // answer.
        answers()->actions.clear();
        view->ShowInsurancePopup();
        Frames(1);
        QVTemplate::ui::CGenericPopup* popup = OnlyPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetTitleLabel()->getString(), "Get Insurance?");
        EXPECT_EQ(popup->GetMessageLabel()->getString(), "The Dealer got an Ace! \nDo you wish to buy an insurance?");
        EXPECT_TRUE(popup->GetDecisionMenu()->isVisible());
        ASSERT_TRUE(Tap(std::string(c.button) == "yes" ? popup->GetYesButton() : popup->GetNoButton()));
        Frames(2);
        EXPECT_EQ(answers()->actions, std::vector<std::string>{c.action});
        // Gives the answered popup time to leave the scene; the next row relies on finding a
        // single popup.
        Advance(1);
        EXPECT_TRUE(Popups().empty());
    }
    // One call pairs the insurance tag with another answer, the next pairs an insurance answer
    // with another tag. The record keeps the one entry left by the "no" row.
    view->OnPopupEvent(CBJInGameView::kInsurancePopupTag, 303);
    view->OnPopupEvent("other", 301);
    EXPECT_TRUE(answers()->actions.size() == 1) << "other answers and tags are ignored";
}

TEST_F(InGameViewPopupTest, TheInsuranceQuestionDeclinesByItselfNineSecondsAfterItShowsUnlessAnswered)
{
    Show();
    Advance(0.3);
    for (QVTemplate::ui::CGenericPopup* setBet : Popups())
        setBet->removeFromParent();
    // The record must hold exactly one answer in both rows, whether it came from the countdown or
    // from a tap.
    struct Case
    {
        const char* what;
        bool buyFirst; // Buy pressed half-way: the countdown must not answer again
        std::vector<std::string> actions;
    };
    const Case cases[] = {
        {"unanswered", false, {"5/0"}},
        {"bought before the time ran out", true, {"4/0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        answers()->actions.clear();
        view->ShowInsurancePopup();
        Frames(1);
        QVTemplate::ui::CGenericPopup* popup = OnlyPopup();
        ASSERT_NE(popup, nullptr);
        // The cast shows which kind of button the layout produced; the timeout and label checks
        // below need that type.
        auto* no = dynamic_cast<CBJCountDownButton*>(popup->GetNoButton());
        ASSERT_NE(no, nullptr) << "the game's message layout has count-down buttons";
        auto* yes = dynamic_cast<CBJCountDownButton*>(popup->GetYesButton());
        ASSERT_NE(yes, nullptr);
        ASSERT_NE(no->GetNormalLabel(), nullptr);
        EXPECT_EQ(no->GetNormalLabel()->getString(), "Cancel");
        if (c.buyFirst)
        {
            // Answers at about four seconds, well inside the nine.
            Advance(4);
            ASSERT_TRUE(Tap(popup->GetYesButton()));
            Frames(2);
        }
        else
        {
            // Stops just short of nine seconds; the further 0.4 s below brings the total to about
            // 9.2 s.
            Advance(8.8);
            EXPECT_TRUE(answers()->actions.empty()) << "not before nine seconds";
            EXPECT_EQ(yes->GetTimeout(), 0) << "only No counts down";
            EXPECT_EQ(OnlyPopup(), popup);
            Advance(0.4);
            EXPECT_EQ(answers()->actions, c.actions) << "declined at nine seconds";
        }
        // Carries the bought row to about 10 s, past the point where the countdown would have
        // declined, and the unanswered row to about 15 s, where a repeated decline would show.
        Advance(6);
        EXPECT_EQ(answers()->actions, c.actions);
        EXPECT_TRUE(Popups().empty());
    }
}

TEST_F(InGameViewPopupTest, RemovalAndLostConnectionAskToRejoinWithTheirOwnTexts)
{
    // Selects which of the two popups is raised and the texts it must carry. Both are called with
    // a null controller, as the test looks at the popup and presses nothing.
    struct Case
    {
        bool connection;
        std::string title, message;
    };
    const Case cases[] = {
        {false, "Attention",
         "You have been removed from the table due to inactivity. Do you wish to rejoin or leave?"},
        {true, Config::s_strMsgPopupInternetErrTitle, Config::s_strMsgPopupInternetErrContent},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        if (c.connection)
            view->ShowConnectionProblemPopup(CBJInGameView::ControllerPtr());
        else
            view->RejoinGame(CBJInGameView::ControllerPtr());
        Frames(1);
        QVTemplate::ui::CGenericPopup* popup = OnlyPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetTitleLabel()->getString(), c.title);
        EXPECT_EQ(popup->GetMessageLabel()->getString(), c.message);
        EXPECT_TRUE(popup->GetDecisionMenu()->isVisible());
        // Clears the scene for the next row, since OnlyPopup accepts one popup at a time.
        popup->removeFromParent();
    }
}

TEST_F(InGameViewPopupTest, TheChangeBetButtonOpensThePanelFromTheMinimumBetAndTheStoreBelowIt)
{
    Show();
    Advance(0.3);
    for (QVTemplate::ui::CGenericPopup* setBet : Popups())
        setBet->removeFromParent();
    // The stock and the number of panel requests expected from one tap with a minimum bet of 1000.
    struct Case
    {
        long long chips;
        int panels;
    };
    // The limit is inclusive: 1000 chips open the panel, 999 open the store instead. The last
    // stock is larger than a 32-bit number can hold.
    for (const Case& c : {Case{1000, 1}, Case{999, 0}, Case{5000000000LL, 1}})
    {
        SCOPED_TRACE(c.chips);
        // Both the count and the user's chips are set anew for each row, so the tap is judged by
        // that row alone.
        view->panels = 0;
        SeatUser(c.chips);
        ASSERT_TRUE(Tap(view->GetChangeBetButton()));
        Frames(2);
        EXPECT_EQ(view->panels, c.panels);
        // Too few chips for the minimum bet: the chip store, saying why.
        std::string storeReason = "(no store)";
        // Leaves "(no store)" when the scene holds no store popup.
        for (auto* store : engine::NodeFinder::allOf<QVTemplate::ui::CStorePopupAbstract>(Running()))
        {
            // The store node knows its queue id; the reason text is kept by the controller in the
            // queue entry with that id. An absent entry or a controller of another type ends as
            // "(unqueued)", which matches neither expected text.
            auto entry = QVTemplate::controller::CPopupQueueController::GetInstance()->GetQueue().GetByQueueId(
                store->GetPopupId());
            auto* shown = entry.isNull() ? nullptr
                                         : dynamic_cast<QVTemplate::controller::CStorePopupControllerAbstract*>(
                                               entry->GetPopup().get());
            storeReason = shown ? shown->GetReason() : "(unqueued)";
        }
        EXPECT_EQ(storeReason, c.panels == 0 ? "You don't have enough chips!" : "(no store)");
        // Loops over a copy because removing a child changes the scene's own list. The view stays,
        // as the next row taps its button again.
        for (engine::Node* child : std::vector<engine::Node*>(Running()->getChildren()))
            if (child != view)
                child->removeFromParent();
    }
}

TEST_F(InGameViewPopupTest, ComingBackFromTheBackgroundFlushesTheQueueOnTheNextTick)
{
    Show();
    // The dispatcher serves one completion a tick in the order they came, from anywhere in the
    // app: what an earlier screen's request still had on its way lands first. Served before the
    // steps are queued: each tick served here moves the clock the steps run on.
    auto* dispatcher = QVTemplate::task::GLDispatcher::sharedGLDispatcher();
    // Waits until the general workers have no tasks and the dispatcher has no completions pending.
    // Both are needed, as a running task can still deliver a completion later.
    ASSERT_TRUE(Pump([dispatcher] {
        for (auto* worker : QVTemplate::task::CWorkerContainer::GetWorkers(QVTemplate::task::TASK_TYPE_GENERAL))
            if (worker->TaskCount() != 0)
                return false;
        return dispatcher->GetPendingCount() == 0;
    }));
    // Two steps of 30 s each, so the queue cannot become idle by normal running within the short
    // wait below, and a flush has to deal with more than the current step.
    controller->PushAction(CBJActionDelayTime::Create(30.0f));
    controller->PushAction(CBJActionDelayTime::Create(30.0f));
    Frames(2);
    ASSERT_FALSE(controller->GetAnimationQueue()->IsIdle());
    // The same pair of calls the app makes when the user leaves and returns, run back to back with
    // no frame between them.
    view->OnAppDidEnterBackground();
    view->OnAppWillEnterForeground();
    EXPECT_FALSE(controller->GetAnimationQueue()->IsIdle()) << "not inside the callback";
    // The flush on the dispatcher's tick after those ahead of it; the second step, silenced, ends
    // on the tick after. Where the dispatcher's tick falls within a frame drifts with the frames
    // run so far, so the bound allows one tick more (still far short of the steps' 30 s each).
    const size_t ahead = dispatcher->GetPendingCount() - 1;
    // Turns ticks into frames at 60 frames a second. With nothing ahead this is three ticks: the
    // flush, the end of the second step and one spare. The cast drops any fraction, so one frame
    // is added to cover it.
    const int frames = static_cast<int>((ahead + 3) * QVTemplate::task::GLDispatcher::kTickInterval * 60.0) + 1;
    // Stops as soon as the queue is idle; the bound only decides how long a queue that never
    // empties is waited for.
    for (int i = 0; i < frames && !controller->GetAnimationQueue()->IsIdle(); ++i)
        Frames(1);
    EXPECT_TRUE(controller->GetAnimationQueue()->IsIdle());
}

} // namespace

