// The whole table on screen against the emulator: the real view and view controller over the real
// table controller, answered by touch, with the engine clock and the table's clock moving together.
#include "TableFixture.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/ui/CStorePopupAbstract.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/RegisterTemplateLoaders.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "app/CAppHost.h"
#include "app/RegisterLoader.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/CBJBottomLayer.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/animation/CBJAnimationQueue.h"
#include "blackjack/ui/layer/CBJCardValueLayer.h"
#include "blackjack/ui/layer/CBJCardsLayer.h"
#include "blackjack/ui/layer/CBJDealerLayer.h"
#include "blackjack/ui/layer/CBJHandLayer.h"
#include "blackjack/ui/layer/CBJPlayerLayer.h"
#include "blackjack/storage/CBJCards.h"
#include "blackjack/transaction/CBJTransactionManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "blackjack/ui/panel/CBJActionImmediatelyPanelLayer.h"
#include "blackjack/ui/panel/CBJSetBetPanelLayer.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "engine/base/Assets.h"
#include "engine/base/Director.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/MenuItemSprite.h"

#include <Poco/Thread.h>
#include <Poco/Timestamp.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "engine/touch/TouchDispatcher.h"

namespace tabletest {
namespace {

using blackjack::ui::CBJInGameView;
using blackjack::ui::CBJInGameViewController;
using blackjack::ui::CBJInGameViewControllerPtr;

class TableViewEndToEndTest : public TableControllerTest
{
protected:
    void SetUp() override
    {
        TableControllerTest::SetUp();
        engine::Assets::setRoot(FELTHAVEN_SOURCE_DIR "/assets");
        QVTemplate::controller::CPopupQueueController::ResetInstance();
        QVTemplate::controller::CPopupQueueController::GetInstance();
        QVTemplate::ui::RegisterTemplateLoaders();
        RegisterLoader();
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        engine::Director::getInstance()->advance(0);
        // The table's scene is prepared off screen, as the road into a table does.
        scene = engine::Scene::create();
        scene->retain();
    }
    void TearDown() override
    {
        LetTheRejoinedTableGo();
        if (savedRecord)
        {
            savedRecord->SetPid(savedPid);
            savedRecord->SetChip(savedChips);
        }
        if (screen)
        {
            screen->removeFromParent();
            screen->release();
            screen = nullptr;
        }
        if (!screenController.isNull())
            screenController->Shutdown();
        screenController = CBJInGameViewControllerPtr();
        scene->release();
        TableControllerTest::TearDown();
        QVTemplate::controller::CPopupQueueController::ResetInstance();
    }

    // The table controller, its view controller and the view on a scene prepared off screen, as
    // the table scene puts them together; the scene is shown once the user has joined.
    bool EnterOnScreen()
    {
        MakeController(false);
        screenController = CBJInGameViewControllerPtr(new CBJInGameViewController(controller));
        bjRoom = new blackjack::storage::CBJRoom();
        bjRoom->SetRoomId(room);
        bjRoom->SetMinBet(100);
        screen = new CBJInGameView();
        if (!screen->Init(screenController, bjRoom))
            return false;
        scene->addChild(screen);
        screenController->SetInGameView(screen);
        controller->EnterGame(bjRoom, 0, &listener, 0);
        const bool joined = RunUntil(
            [&] {
                return !listener.join.empty() && Emulator().GetGameId(tableId) == GameId() &&
                       !controller->GetGameInfo()->GetCurrentPlayer().isNull();
            },
            10);
        if (joined)
        {
            engine::Director::getInstance()->replaceScene(scene);
            engine::Director::getInstance()->advance(0);
        }
        return joined;
    }

    // The signed-in record as signing in leaves it: a rejoin weighs its chips against the room's
    // minimum bet.
    void SignedIn(long long chips)
    {
        savedRecord = s_core->GetAccountManager()->GetCurrentUser();
        ASSERT_FALSE(savedRecord.isNull());
        savedPid = savedRecord->GetPid();
        savedChips = savedRecord->GetChip();
        savedRecord->SetPid(user);
        savedRecord->SetChip(chips);
    }

    // A table scene the app made itself talks to the test server over the app's own socket, so
    // its frames come when the network brings them. A frame is drawn whenever the render thread
    // has a completion waiting (table time moves with the work delivered, not with the wall
    // clock); the wall clock only bounds how long the network may take.
    bool RunLiveUntil(const std::function<bool()>& done)
    {
        const Poco::Timestamp started;
        while (!done())
        {
            if (QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0)
                Tick();
            else if (started.elapsed() > 20 * Poco::Timestamp::resolution())
                return done();
            else
            {
                engine::Director::getInstance()->advance(0); // a scene replaced since the last frame
                Poco::Thread::yield();
            }
        }
        return true;
    }
    // The table scene on screen when it is not the one the test entered.
    blackjack::ui::CBJInGameScene* RejoinedScene() const
    {
        auto* running = dynamic_cast<blackjack::ui::CBJInGameScene*>(engine::Director::getInstance()->getRunningScene());
        return running != scene ? running : nullptr;
    }
    void LetTheRejoinedTableGo()
    {
        blackjack::ui::CBJInGameScene* rejoined = RejoinedScene();
        if (!rejoined)
            return;
        Poco::AutoPtr<CBJBlackJackController> table = rejoined->GetBlackJackController();
        if (!table.isNull())
        {
            Poco::AutoPtr<blackjack::transaction::CBJTransactionManager> manager = table->GetTranMgr();
            table->StopTransactionManager();
            EXPECT_TRUE(manager->GetGameScheduler()->WaitLoopLeft(5000));
        }
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        engine::Director::getInstance()->advance(0);
    }

    std::vector<QVTemplate::ui::CGenericPopup*> Popups() const
    {
        std::vector<QVTemplate::ui::CGenericPopup*> found;
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        for (engine::Node* child : (running ? running : scene)->getChildren())
            if (auto* popup = dynamic_cast<QVTemplate::ui::CGenericPopup*>(child))
                if (popup->isVisible() && popup->GetTitleLabel())
                    found.push_back(popup);
        return found;
    }
    QVTemplate::ui::CGenericPopup* PopupTitled(const std::string& title) const
    {
        for (QVTemplate::ui::CGenericPopup* popup : Popups())
            if (popup->GetTitleLabel()->getString() == title)
                return popup;
        return nullptr;
    }
    static bool Tap(engine::Node* node)
    {
        if (!node)
            return false;
        engine::Director::getInstance()->getTouchDispatcher()->tapNode(node);
        return true;
    }
    blackjack::ui::CBJBottomLayer* Bottom() const { return screen->GetBottomLayer(); }
    // The user's own transactions of a kind in the emulator's trace.
    int OwnTxns(const std::string& action) const
    {
        return Count(Emulator().Trace(), "pid=" + std::to_string(user) + " action=" + action);
    }
    static int Count(const std::vector<std::string>& lines, const std::string& part)
    {
        int n = 0;
        for (const std::string& l : lines)
            n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // Sets a bet through the set-bet question and the bet panel, by touch.
    void BetByTouch()
    {
        ASSERT_TRUE(RunUntil([&] { return PopupTitled("Set Bet") != nullptr; }, 3));
        ASSERT_TRUE(Tap(PopupTitled("Set Bet")->GetOkButton()));
        RunFor(1);
        ASSERT_NE(Bottom(), nullptr);
        blackjack::ui::CBJSetBetPanelLayer* panel = Bottom()->GetBetPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        ASSERT_TRUE(Tap(panel->GetSetBetButton()));
    }

    std::string Bets() const
    {
        std::string out;
        for (const auto& seen : s_api->seen())
            if (seen.fields.count("bet_amount"))
                out += " bet " + seen.fields.at("bet_amount");
        out += " chips " + std::to_string(Emulator().GetChips(user));
        return out;
    }

    engine::Scene* scene = nullptr;
    CBJInGameView* screen = nullptr;
    CBJInGameViewControllerPtr screenController;
    Poco::AutoPtr<blackjack::storage::CBJRoom> bjRoom;
    QVTemplate::storage::CUserPtr savedRecord;
    long long savedPid = 0;
    long long savedChips = 0;
};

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

    // And the user plays there: the new table asks for a bet, which reaches the server.
    ASSERT_TRUE(RunUntil([&] { return PopupTitled("Set Bet") != nullptr; }, 3));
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

