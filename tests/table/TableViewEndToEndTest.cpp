// The whole table on screen against the emulator: the real view and view controller over the real
// table controller, answered by touch, with the engine clock and the table's clock moving together.
#include "TableOnScreen.h"

#include "app/CAppHost.h"
#include "blackjack/transaction/CBJTransactionManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"

namespace tabletest {
namespace {

TEST_F(TableViewEndToEndTest, AnUnansweredInsuranceQuestionIsDeclinedByItsCountDownAndTheHandGoesOn)
{
    OpenTable({{"stand"}});
    // The dealer shows an ace with no blackjack under it.
    Emulator().ScriptDeck(tableId, {Code(10), Code(10), Code(7, 2), Code(7), Code(9), Code(1)});
    ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
    BetByTouch();
    ASSERT_TRUE(RunUntil([&] { return PopupTitled("Get Insurance?") != nullptr; }, 30)) << Join(Emulator().Trace()) << Bets();
    RunFor(8.4);
    EXPECT_EQ(OwnTxns("insure"), 0) << "asked nine seconds to answer";
    ASSERT_NE(PopupTitled("Get Insurance?"), nullptr);
    ASSERT_TRUE(RunUntil([&] { return OwnTxns("insure") == 1; }, 1.5)) << Join(Emulator().Trace());
    EXPECT_EQ(PopupTitled("Get Insurance?"), nullptr);
    EXPECT_FALSE(controller->GetGameInfo()->GetCurrentPlayer()->GetIsInsuranceBought());

    // The user's turn comes; he stands by touch on the panel and the hand ends.
    ASSERT_TRUE(RunUntil(
        [&] {
            auto* panel = Bottom()->GetImmediatePanel();
            return panel && panel->isVisible() && panel->GetStandButton() && panel->GetStandButton()->isEnabled();
        },
        30))
        << Join(Emulator().Trace());
    ASSERT_TRUE(Tap(Bottom()->GetImmediatePanel()->GetStandButton()));
    EXPECT_TRUE(RunUntil([&] { return OwnTxns("stand") == 1; }, 5)) << Join(Emulator().Trace());
    EXPECT_TRUE(RunUntil([&] { return HasLine(Emulator().Trace(), "result pid=" + std::to_string(user)); }, 30))
        << Join(Emulator().Trace());
}

TEST_F(TableViewEndToEndTest, AUserWhoNeverBetsIsTakenOffTheTableAndOfferedToRejoin)
{
    OpenTable({{"stand"}});
    ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
    ASSERT_TRUE(RunUntil([&] { return PopupTitled("Set Bet") != nullptr; }, 3));
    RunFor(57);
    EXPECT_EQ(PopupTitled("Attention"), nullptr) << "a minute to bet";
    ASSERT_TRUE(RunUntil([&] { return PopupTitled("Attention") != nullptr; }, 8)) << Join(Emulator().Trace());
    QVTemplate::ui::CGenericPopup* offer = PopupTitled("Attention");
    EXPECT_EQ(offer->GetMessageLabel()->getString(),
              "You have been removed from the table due to inactivity. Do you wish to rejoin or leave?");
    ASSERT_NE(offer->GetYesButton()->GetNormalLabel(), nullptr);
    EXPECT_EQ(offer->GetYesButton()->GetNormalLabel()->getString(), "Rejoin");
    EXPECT_EQ(offer->GetNoButton()->GetNormalLabel()->getString(), "Leave Now");
    EXPECT_TRUE(HasLine(Emulator().Trace(), "pid=" + std::to_string(user) + " action=leave"))
        << Join(Emulator().Trace());

}

TEST_F(TableViewEndToEndTest, RejoiningAfterTheNoBetKickSeatsTheUserAgainThroughANewTableScene)
{
    SignedIn(10000);
    OpenTable({{"stand"}});
    ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
    ASSERT_TRUE(RunUntil([&] { return PopupTitled("Attention") != nullptr; }, 70)) << Join(Emulator().Trace());
    RunFor(1); // scaled in
    ASSERT_EQ(OwnTxns("join"), 1);
    ASSERT_TRUE(Tap(PopupTitled("Attention")->GetYesButton()));

    // The new scene's table controller is the app's own: its requests and its table socket go to
    // the test server as the running app's would.
    ASSERT_TRUE(RunLiveUntil([&] {
        blackjack::ui::CBJInGameScene* rejoined = RejoinedScene();
        return rejoined && !rejoined->GetBlackJackController()->GetGameInfo()->GetCurrentPlayer().isNull();
    })) << Join(Emulator().Trace());
    blackjack::ui::CBJInGameScene* rejoined = RejoinedScene();
    EXPECT_EQ(OwnTxns("join"), 2) << Join(Emulator().Trace());
    EXPECT_EQ(rejoined->GetBlackJackController()->GetGameInfo()->GetTableId(), tableId) << "the room's table";
    EXPECT_EQ(PopupTitled("Attention"), nullptr);
    CBJInGameView* view = rejoined->GetInGameViewController()->GetInGameView();
    ASSERT_NE(view, nullptr);
    blackjack::ui::CBJPlayerLayer* seat =
        view->GetPlayerLayer(rejoined->GetBlackJackController()->GetGameInfo()->GetCurrentPlayer());
    ASSERT_NE(seat, nullptr);
    EXPECT_TRUE(seat->GetOwnSeatBackground()->isVisible());

    // And the user plays there: the new table asks for a bet (once it knows the table), which
    // reaches the server.
    ASSERT_TRUE(RunUntil([&] { return PopupTitled("Set Bet") != nullptr; }, 3));
    RunFor(0.6); // scaled in
    ASSERT_TRUE(Tap(PopupTitled("Set Bet")->GetOkButton()));
    RunFor(1);
    ASSERT_NE(view->GetBottomLayer(), nullptr);
    ASSERT_TRUE(Tap(view->GetBottomLayer()->GetBetPanel()->GetSetBetButton()));
    EXPECT_TRUE(RunLiveUntil([&] { return OwnTxns("set_bet") == 1; })) << Join(Emulator().Trace()) << Bets();
}

// The host the app runs in: the view, its seats and the table controller follow it into the
// background and back (it stops and restarts the frame loop itself).
class TableHost : public CAppHost
{
};

// The app goes to the background during the deal and comes back three seconds later.
struct AwayCase
{
    const char* name;
    // The deal already sits in the view's queue (else its frames are still on their way to the
    // render thread, waiting behind the view's flush).
    bool dealInTheQueue;
};
void PrintTo(const AwayCase& c, std::ostream* os) { *os << c.name; }

class TableAwayTest : public TableViewEndToEndTest, public ::testing::WithParamInterface<AwayCase>
{
};

TEST_P(TableAwayTest, BackFromTheBackgroundTheTableShowsWhereTheHandStandsAndGoesOn)
{
    const AwayCase& c = GetParam();
    TableHost host; // before the table: its listeners join the host as they are made
    OpenTable({{"stand"}});
    // The user holds 5 and 6, the dealer shows 7 over a 10.
    Emulator().ScriptDeck(tableId, {Code(10), Code(5), Code(10, 2), Code(7), Code(6), Code(8), Code(4), Code(2),
                                    Code(3)});
    ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
    BetByTouch();
    blackjack::ui::CBJAnimationQueue* queue = screenController->GetAnimationQueue();
    auto* dispatcher = QVTemplate::task::GLDispatcher::sharedGLDispatcher();
    auto dealtToTheUser = [&] {
        CBJInGameView::PlayerPtr own = controller->GetGameInfo()->GetCurrentPlayer();
        Poco::SharedPtr<blackjack::storage::CBJCards> cards = own.isNull() ? nullptr : own->GetCards(0);
        return cards.isNull() ? size_t(0) : cards->GetCards().size();
    };
    if (c.dealInTheQueue)
    {
        ASSERT_TRUE(RunUntil([&] { return dealtToTheUser() == 2 && queue->GetCount() >= 3; }, 30))
            << Join(Emulator().Trace());
    }
    else
    {
        ASSERT_TRUE(RunUntil([&] { return HasLine(Emulator().Trace(), "deal game="); }, 30))
            << Join(Emulator().Trace());
        ASSERT_EQ(dealtToTheUser(), 0u);
    }

    host.applicationDidEnterBackground();
    RunFor(3); // the server's time goes on; no frame is drawn
    const size_t waiting = queue->GetCount();
    host.applicationWillEnterForeground();
    EXPECT_EQ(queue->GetCount(), waiting) << "nothing played inside the foreground callback";

    // Every completion ahead of the view's own takes a tick; once flushed, a waiting step takes
    // at most one. Played out, each step would take its duration and a tick. Steps that reach
    // the queue after the flush play as usual.
    const size_t ahead = dispatcher->GetPendingCount();
    size_t most = waiting;
    int ticks = 0;
    auto* panel = Bottom()->GetImmediatePanel();
    while (!(queue->IsIdle() && panel->isVisible()) && ticks < 200)
    {
        Tick();
        ++ticks;
        most = std::max(most, queue->GetCount());
    }
    if (c.dealInTheQueue)
    {
        EXPECT_LE(static_cast<size_t>(ticks), ahead + most + 1) << "ahead " << ahead << ", most " << most;
    }

    // The user's two cards at rest with their total, the dealer's two cards, and the user's turn.
    CBJInGameView::PlayerPtr own = controller->GetGameInfo()->GetCurrentPlayer();
    blackjack::ui::CBJCardsLayer* seat = screen->GetCardsLayerList()[own->GetPosition()];
    ASSERT_FALSE(seat->GetHandsList().empty());
    blackjack::ui::CBJHandLayer* hand = seat->GetHandsList()[0];
    ASSERT_EQ(hand->GetCards().size(), 2u);
    for (engine::Sprite* card : hand->GetCards())
        EXPECT_EQ(card->numberOfRunningActions(), 0u);
    EXPECT_EQ(hand->GetCardValueLayer()->GetValueLabel()->getString(), "11");
    EXPECT_EQ(screen->GetDealerLayer()->GetCards().size(), 2u);
    ASSERT_TRUE(panel->isVisible());

    // And the hand goes on from there by touch.
    ASSERT_TRUE(RunUntil([&] { return panel->GetStandButton()->isEnabled(); }, 3));
    ASSERT_TRUE(Tap(panel->GetStandButton()));
    EXPECT_TRUE(RunUntil([&] { return OwnTxns("stand") == 1; }, 5)) << Join(Emulator().Trace());
    EXPECT_TRUE(RunUntil([&] { return HasLine(Emulator().Trace(), "result pid=" + std::to_string(user)); }, 30))
        << Join(Emulator().Trace());
}

INSTANTIATE_TEST_SUITE_P(Away, TableAwayTest,
                         ::testing::Values(AwayCase{"while_the_view_plays_the_deal", true},
                                           AwayCase{"while_the_deal_is_on_its_way", false}),
                         [](const ::testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.name); });

TEST_F(TableViewEndToEndTest, TooFewChipsForTheMinimumBetOpenTheChipStoreFromTheChangeBetButton)
{
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_api->world().findByPid(user)->chips = 60; // the room's minimum is 100
    }
    OpenTable({{"stand"}});
    ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
    ASSERT_EQ(controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock(), 60);
    ASSERT_TRUE(RunUntil([&] { return PopupTitled("Set Bet") != nullptr; }, 3));
    ASSERT_TRUE(Tap(PopupTitled("Set Bet")->GetOkButton()));
    RunFor(1);
    ASSERT_TRUE(Tap(screen->GetChangeBetButton()));
    RunFor(1);
    std::vector<QVTemplate::controller::CStorePopupControllerAbstract*> stores;
    for (auto* store : engine::NodeFinder::allOf<QVTemplate::ui::CStorePopupAbstract>(scene))
    {
        auto entry =
            QVTemplate::controller::CPopupQueueController::GetInstance()->GetQueue().GetByQueueId(store->GetPopupId());
        if (!entry.isNull())
            if (auto* shown =
                    dynamic_cast<QVTemplate::controller::CStorePopupControllerAbstract*>(entry->GetPopup().get()))
                stores.push_back(shown);
    }
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores[0]->GetTab(), QVTemplate::ui::CStorePopupAbstract::eSTORE_TAB_CHIPS);
    EXPECT_EQ(stores[0]->GetReason(), "You don't have enough chips!");
    EXPECT_EQ(OwnTxns("set_bet"), 0);
}

// The chip stores queued and shown on the table scene.
std::vector<QVTemplate::controller::CStorePopupControllerAbstract*> ShownStores(engine::Scene* scene)
{
    std::vector<QVTemplate::controller::CStorePopupControllerAbstract*> stores;
    for (auto* store : engine::NodeFinder::allOf<QVTemplate::ui::CStorePopupAbstract>(scene))
    {
        auto entry =
            QVTemplate::controller::CPopupQueueController::GetInstance()->GetQueue().GetByQueueId(store->GetPopupId());
        if (!entry.isNull())
            if (auto* shown =
                    dynamic_cast<QVTemplate::controller::CStorePopupControllerAbstract*>(entry->GetPopup().get()))
                stores.push_back(shown);
    }
    return stores;
}

// The table refuses the user's bet: the panel that slid away gives way to the "Set Bet" question
// again, and a bet set through it plays the hand.
TEST_F(TableViewEndToEndTest, ARefusedBetAsksForTheBetAgainAndTheNextOnePlays)
{
    OpenTable({{"stand"}});
    ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
    Emulator().RefuseNext("bj_set_bet", testserver::TableEmulator::kErrRefused);
    BetByTouch();
    ASSERT_TRUE(RunUntil([&] { return PopupTitled("Set Bet") != nullptr; }, 5)) << "asked again" << Bets();
    EXPECT_EQ(OwnTxns("set_bet"), 0);
    RunFor(1); // it has come in
    BetByTouch();
    ASSERT_TRUE(RunUntil([&] { return OwnTxns("set_bet") == 1; }, 5)) << Bets();
    EXPECT_EQ(PopupTitled("Set Bet"), nullptr);
}

// The app believes in more chips than the server holds, which is below the room's minimum: the
// refused bet leaves the seat with the server's chips, and both the question and the Change Bet
// button lead to the chip store.
TEST_F(TableViewEndToEndTest, ABetTheServersChipsCannotCoverTakesTheQuestionAndChangeBetToTheChipStore)
{
    OpenTable({{"stand"}});
    ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_api->world().findByPid(user)->chips = 60; // the room's minimum is 100
    }
    BetByTouch();
    ASSERT_TRUE(RunUntil([&] { return PopupTitled("Set Bet") != nullptr; }, 5)) << "asked again" << Bets();
    EXPECT_EQ(screenController->GetGameInfo()->GetCurrentPlayer()->GetChipStock(), 60) << "the seat shows the server's";
    EXPECT_EQ(controller->GetGameInfo()->GetCurrentPlayer()->GetChipStock(), 60);
    RunFor(1); // it has come in
    ASSERT_TRUE(Tap(PopupTitled("Set Bet")->GetOkButton()));
    RunFor(1);
    std::vector<QVTemplate::controller::CStorePopupControllerAbstract*> stores = ShownStores(scene);
    ASSERT_EQ(stores.size(), 1u) << "the question's answer";
    EXPECT_EQ(stores[0]->GetReason(), "You don't have enough chips!");
    for (auto* store : engine::NodeFinder::allOf<QVTemplate::ui::CStorePopupAbstract>(scene))
        store->Close();
    RunFor(1);
    ASSERT_TRUE(ShownStores(scene).empty());
    ASSERT_TRUE(Tap(screen->GetChangeBetButton()));
    RunFor(1);
    EXPECT_EQ(ShownStores(scene).size(), 1u) << "Change Bet";
    EXPECT_EQ(OwnTxns("set_bet"), 0);
}

// A hand played move by move on the immediate panel, each move a touch on its button once that
// button is offered; every move reaches the table once and the hand is settled.
struct MovesCase
{
    const char* name;
    std::vector<int> deck; // the bot, the user, the dealer, twice round, then the draws
    std::vector<std::string> moves;
};

class TableViewMovesTest : public TableViewEndToEndTest, public ::testing::WithParamInterface<MovesCase>
{
protected:
    engine::Node* Button(const std::string& move)
    {
        blackjack::ui::CBJActionImmediatelyPanelLayer* panel = Bottom()->GetImmediatePanel();
        if (!panel || !panel->isVisible())
            return nullptr;
        engine::MenuItemSprite* button = move == "split"    ? panel->GetSplitButton()
                                         : move == "double" ? panel->GetDoubleButton()
                                         : move == "hit"    ? panel->GetHitButton()
                                                            : panel->GetStandButton();
        return button && button->isEnabled() ? button : nullptr;
    }
};

TEST_P(TableViewMovesTest, EachMoveIsATouchOnThePanelAndReachesTheTableOnce)
{
    const MovesCase& c = GetParam();
    OpenTable({{"stand"}});
    Emulator().ScriptDeck(tableId, c.deck);
    ASSERT_TRUE(EnterOnScreen()) << Join(Emulator().Trace());
    BetByTouch();
    std::map<std::string, int> sent;
    for (const std::string& move : c.moves)
    {
        SCOPED_TRACE(move);
        ASSERT_TRUE(RunUntil([&] { return Button(move) != nullptr; }, 30)) << Join(Emulator().Trace());
        ASSERT_TRUE(Tap(Button(move)));
        ++sent[move];
        ASSERT_TRUE(RunUntil([&] { return OwnTxns(move) == sent[move]; }, 5)) << Join(Emulator().Trace());
        RunFor(1);
    }
    EXPECT_TRUE(RunUntil([&] { return HasLine(Emulator().Trace(), "result pid=" + std::to_string(user)); }, 30))
        << Join(Emulator().Trace());
    for (const auto& move : sent)
        EXPECT_EQ(OwnTxns(move.first), move.second) << move.first;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, TableViewMovesTest,
    ::testing::Values(
        // 5 and 6 against the dealer's 18: double on 11.
        MovesCase{"double", {Code(10), Code(5), Code(10, 2), Code(7), Code(6), Code(8), Code(4), Code(2), Code(3)},
                  {"double"}},
        // 6 and 5: hit to 15, then stand.
        MovesCase{"hit_then_stand",
                  {Code(10), Code(6), Code(10, 2), Code(7), Code(5), Code(8), Code(4), Code(2), Code(3)},
                  {"hit", "stand"}},
        // A pair of eights split; each hand draws small cards and stands below 21.
        MovesCase{"split",
                  {Code(10), Code(8), Code(10, 2), Code(7), Code(8, 2), Code(8), Code(2), Code(5), Code(3), Code(4),
                   Code(2, 3), Code(3, 3)},
                  {"split", "hit", "stand", "stand"}}),
    [](const ::testing::TestParamInfo<MovesCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tabletest

