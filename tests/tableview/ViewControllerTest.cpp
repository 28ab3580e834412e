/*
 * Checks how the view controller turns table events into queued calls on the view. RecordingView
 * replaces the drawing calls with log lines, so a test raises an event, lets Play run the queue
 * and compares the lines and their order. The controller keeps its own copy of the game, and
 * several tests change the table logic's record after the event to show that the copy stays apart.
 * Chat lines are the exception to the queue, because they appear during the call itself. The last
 * two tests need no fixture and check a number format and the seat positions.
 */
#include "support/ScreenTest.h"

#include "QVTemplate/controller/CChatroomControllerAbstract.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/storage/action/game/CWSGameActionUseGift.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "blackjack/storage/CBJCards.h"
#include "blackjack/storage/CBJDealer.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/storage/CBJTable.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/animation/CBJAnimationQueue.h"
#include "blackjack/ui/animation/event/CBJActionDelayTime.h"
#include "blackjack/ui/widget/CBJBaseLayer.h"
#include "engine/base/Director.h"
#include "engine/media/SoundEngine.h"

#include <Poco/Timespan.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using namespace blackjack::ui;
using blackjack::storage::CBJCard;
using blackjack::storage::CBJCards;
using blackjack::storage::CBJGameInfo;
using blackjack::storage::CBJPlayer;
typedef Poco::SharedPtr<CBJPlayer> PlayerPtr;
typedef Poco::SharedPtr<CBJCard> CardPtr;
typedef std::vector<std::string> Lines;

// Writes one line per call the steps make.
class RecordingView : public CBJInGameView
{
public:
    // The view is set up without a controller or room; SetUp links it afterwards. It is
    // autoreleased, so it must be added to a parent before the pool next empties.
    static RecordingView* Make()
    {
        auto* v = new RecordingView();
        v->Init();
        v->autorelease();
        return v;
    }
    void Add(const std::string& s) { log.push_back(s); }
    static std::string I(long long v) { return std::to_string(v); }
    // A null card is logged as "-", so a step that loses its card shows up in the log instead of
    // crashing.
    static std::string C(const CardPtr& c) { return c.isNull() ? "-" : I(c->GetCardActualValue()); }

    void RefreshPlayerInfo(const PlayerPtr& p) override { Add("Refresh " + I(p->GetPosition())); }
    void SetPlayerActive(int s) override { Add("Active " + I(s)); }
    void SetPlayerInActive(int s) override { Add("Inactive " + I(s)); }
    void SetAllPlayerInActive() override { Add("AllInactive"); }
    void StartTimer(int s, int secs) override { Add("StartTimer " + I(s) + " " + I(secs)); }
    void StopTimer(int s) override { Add("StopTimer " + I(s)); }
    void StopAllTimer() override { Add("StopAllTimer"); }
    // The line holds seat, card and hand in that order: "Hit 2 9 0" is seat 2 drawing a 9 to hand
    // 0. The overrides do not call the base class, so nothing is drawn.
    void Hit(int s, const CardPtr& c, int h) override { Add("Hit " + I(s) + " " + C(c) + " " + I(h)); }
    void Double(int s, const CardPtr& c, int h) override { Add("Double " + I(s) + " " + C(c) + " " + I(h)); }
    void Split(int s, const CardPtr& a, const CardPtr& b, int sh, int ah) override
    {
        Add("Split " + I(s) + " " + C(a) + " " + C(b) + " " + I(sh) + " " + I(ah));
    }
    void Stand(int s, int h) override { Add("Stand " + I(s) + " " + I(h)); }
    void SetCardValueActive(int s, int h, bool on) override
    {
        Add("Badge " + I(s) + " " + I(h) + (on ? " on" : " off"));
    }
    void ShowInsuranceResult(int s, bool won) override
    {
        Add("InsuranceResult " + I(s) + (won ? " won" : " lost"));
    }
    void Bet(int s, const long long& a) override { Add("Bet " + I(s) + " " + I(a)); }
    void ClearPlayerInfo(const PlayerPtr& p) override { Add("ClearPlayer " + I(p->GetPosition())); }
    void LoseBet(int s, int h) override { Add("Lose " + I(s) + " " + I(h)); }
    void WinBet(int s, int h) override { Add("Win " + I(s) + " " + I(h)); }
    void PushBet(int s, int h) override { Add("Push " + I(s) + " " + I(h)); }
    void ClearAll() override { Add("ClearAll"); }

    Lines log;
};

// A view controller with no table controller behind it, recording the gifts a snapshot replays.
class TestViewController : public CBJInGameViewController
{
public:
    TestViewController() = default;
    void OnUseGift(Poco::AutoPtr<QVTemplate::storage::CWSGameActionUseGift> use, long long pid,
                   Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>) override
    {
        // The format is player:item/seconds, so "500:7/5" is item 7 for player 500 with five
        // seconds to run.
        gifts.push_back(std::to_string(pid) + ":" + std::to_string(use->GetItemId()) + "/" +
                        std::to_string(use->GetDuration()));
    }
    Lines gifts;
};

// A layer with a default constructor, which MakeLayer needs, for testing how a layer finds its
// controller.
class CBJBaseLayerProbe : public CBJBaseLayer
{
public:
    CBJBaseLayerProbe() : CBJBaseLayer("Probe") {}
};

class ViewControllerTest : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        controller = CBJInGameViewControllerPtr(new TestViewController());
        view = RecordingView::Make();
        Running()->addChild(view);
        controller->SetInGameView(view);
        Poco::AutoPtr<blackjack::storage::CBJRoom> room(new blackjack::storage::CBJRoom());
        // This 12 is the second number in the "StartTimer 2 12" lines expected below.
        room->SetDecisionTimeout(12);
        info()->SetRoom(room);
        // Player 100 is the user at this table; the test of the turn sound depends on it.
        info()->SetCurrentPlayerId(100);
        Frames(1);
    }
    // The shutdown comes before the pointer is dropped and before the base fixture takes the scene
    // down.
    void TearDown() override
    {
        controller->Shutdown();
        controller = CBJInGameViewControllerPtr();
        ScreenTest::TearDown();
    }
    blackjack::storage::CBJGameInfoPtr info() { return controller->GetGameInfo(); }
    // The cast holds because SetUp creates the controller as a TestViewController.
    TestViewController* test() { return static_cast<TestViewController*>(controller.get()); }

    // A seated player in the view's copy, with the given hands (card codes).
    PlayerPtr Seat(long long id, int seat, const std::vector<std::vector<int>>& hands)
    {
        // The index in hands is the hand number. Passing {{}} adds no cards, which seats a player
        // before the deal.
        PlayerPtr p(new CBJPlayer());
        p->SetPlayerId(id);
        p->SetName("p" + std::to_string(id));
        p->SetPosition(seat);
        for (size_t h = 0; h < hands.size(); ++h)
            for (int code : hands[h])
                p->AddCard(CBJCard::MakeCard(code), static_cast<int>(h));
        info()->AddPlayer(p);
        return p;
    }
    // Runs every queued step (event steps take one dispatcher cycle each).
    void Play()
    {
        // After 40 cycles the loop gives up, so a stuck queue shows as missing log lines and not
        // as a hang.
        for (int i = 0; i < 40 && !controller->GetAnimationQueue()->IsIdle(); ++i)
            Advance(QVTemplate::task::GLDispatcher::kTickInterval);
    }
    static CardPtr Card(int code) { return CBJCard::MakeCard(code); }

    CBJInGameViewControllerPtr controller;
    RecordingView* view = nullptr;
};

// One move and the exact log it must produce; the order of the lines counts as much as their
// content.
struct MoveCase
{
    const char* name;
    std::vector<std::vector<int>> hands; // the player's hands once the move is applied
    const char* move;                    // "hit", "double", "stand"
    int hand;
    Lines expected;
};

// Codes: 1-13 spades ace..king.
TEST_F(ViewControllerTest, MovesMoveTheBadgeAndTheTimerAsTheHandsSay)
{
    // With 10 + 6 + 9 = 25 hand 0 is bust: its badge goes off, and either the timer stops or it
    // restarts for hand 1 if there is one. With 8 + 3 + 2 = 13 hand 1 goes on and gets a fresh
    // timer. A double at 5 + 6 + 9 = 20 ends the hand without a bust and refreshes the player as
    // well. Stand switches on the badge of the following hand even where the player has just one.
    const MoveCase cases[] = {
        {"hit busts the last hand", {{10, 6, 9}}, "hit", 0, {"Hit 2 9 0", "Badge 2 0 off", "StopTimer 2"}},
        {"hit busts hand 0 of two",
         {{10, 6, 9}, {8, 3}},
         "hit",
         0,
         {"Hit 2 9 0", "Badge 2 0 off", "StartTimer 2 12", "Badge 2 1 on"}},
        {"hit on hand 1 keeps it",
         {{10, 6, 9}, {8, 3, 2}},
         "hit",
         1,
         {"Hit 2 2 1", "StartTimer 2 12", "Badge 2 1 on"}},
        {"double the last hand",
         {{5, 6, 9}},
         "double",
         0,
         {"Double 2 9 0", "Refresh 2", "Badge 2 0 off", "StopTimer 2"}},
        {"double an earlier hand",
         {{5, 6, 9}, {8, 3}},
         "double",
         0,
         {"Double 2 9 0", "Refresh 2", "Badge 2 0 off", "Badge 2 1 on", "StartTimer 2 12"}},
        {"stand on the last hand",
         {{10, 8}},
         "stand",
         0,
         {"Stand 2 0", "Badge 2 0 off", "Badge 2 1 on", "StopTimer 2"}},
        {"stand on hand 0 of two",
         {{10, 8}, {8, 3}},
         "stand",
         0,
         {"Stand 2 0", "Badge 2 0 off", "Badge 2 1 on", "StartTimer 2 12"}},
    };
    long long id = 200;
    for (const MoveCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a new player id, and the seated copy starts without cards, so the cards
        // the steps work with come from the record passed in below.
        Seat(++id, 2, {{}});
        // The table logic's own record, with the move applied, as the controller hands it over.
        PlayerPtr moved(new CBJPlayer());
        moved->SetPlayerId(id);
        moved->SetPosition(2);
        for (size_t h = 0; h < c.hands.size(); ++h)
            for (int code : c.hands[h])
                moved->AddCard(Card(code), static_cast<int>(h));
        view->log.clear();
        const std::string move = c.move;
        // The call passes a 9 in each case, but the log shows the last card of the record's hand:
        // for 8, 3, 2 the expected line is "Hit 2 2 1".
        if (move == "hit")
            controller->Hit(moved, Card(9), c.hand);
        else if (move == "double")
            controller->Double(moved, Card(9), c.hand);
        else
            controller->Stand(moved, c.hand);
        Play();
        EXPECT_EQ(view->log, c.expected);
        // Seat 2 is emptied so that the next case does not find two players there.
        info()->RemovePlayer(id);
    }
}

TEST_F(ViewControllerTest, StepsPlayTheSnapshotTakenWhenTheEventArrived)
{
    Seat(300, 1, {{}});
    PlayerPtr live(new CBJPlayer());
    live->SetPlayerId(300);
    live->SetPosition(1);
    live->AddCard(Card(10), 0);
    live->AddCard(Card(5), 0);
    // The queue is busy, so the step waits while the table logic changes its own record.
    controller->PushAction(blackjack::ui::CBJActionDelayTime::Create(0.5f));
    // The hit waits behind the half second delay, which is why the log is still empty after the
    // call.
    controller->Hit(live, Card(5), 0);
    ASSERT_TRUE(view->log.empty());
    // These changes come after the event but before its step. If the step read the live record, it
    // would show three cards and log the 13 instead of the 5.
    live->AddCard(Card(13), 0);
    live->SetChipStock(5);
    Play();
    PlayerPtr shown = info()->GetPlayer(300);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown->GetCards(0)->GetSizeOfDeck(), 2) << "the later card stays out of the picture";
    EXPECT_EQ(view->log.front(), "Hit 1 5 0");
}

TEST_F(ViewControllerTest, TheDealersDrawnCardInTheViewIsItsOwnCopy)
{
    Poco::SharedPtr<blackjack::storage::CBJDealer> live(new blackjack::storage::CBJDealer());
    // The view's copy is cloned while the dealer has no cards, so the single card found later can
    // only have come through DealerHit.
    info()->SetDealer(live->Clone());
    CardPtr card = Card(9);
    live->AddCard(card, 0);
    controller->DealerHit(live, card);
    Play();
    Poco::SharedPtr<CBJCards> shown = info()->GetDealer()->GetCards(0);
    ASSERT_FALSE(shown.isNull());
    ASSERT_EQ(shown->GetSizeOfDeck(), 1);
    // Equal values would not be enough: a shared card object would change in the view as soon as
    // the table logic changed its own.
    EXPECT_NE(shown->GetLastCard().get(), card.get());
    // The table logic changing its card later leaves the view's copy as it was drawn.
    card->SetCard(13);
    EXPECT_EQ(shown->GetLastCard()->GetCardActualValue(), 9);
}

TEST_F(ViewControllerTest, SplitShowsTheLastCardOfEachHandOfTheSyncedRecord)
{
    Seat(400, 3, {{8}});
    PlayerPtr split(new CBJPlayer());
    split->SetPlayerId(400);
    split->SetPosition(3);
    // The record is complete before the call: hand 0 is 8 and 2, hand 1 is 8 and 6. The log line
    // "Split 3 2 6 1 0" reads seat 3, last cards 2 and 6, new hand 1, split from hand 0.
    split->AddCard(Card(8), 0);
    split->AddCard(Card(2), 0);
    split->AddCard(Card(21), 1); // 8 of hearts
    split->AddCard(Card(6), 1);
    controller->Split(split, Card(2), Card(6), 1, 0);
    Play();
    EXPECT_EQ(view->log, (Lines{"Split 3 2 6 1 0", "Badge 3 0 on", "Refresh 3", "StartTimer 3 12"}));

    // A split hand the record does not have is skipped.
    view->log.clear();
    // Hand 5 does not exist in the record, so the step must drop out before its first view call:
    // no badge, refresh or timer line either.
    controller->Split(split, Card(2), Card(6), 5, 0);
    Play();
    EXPECT_TRUE(view->log.empty());
}

TEST_F(ViewControllerTest, TheTurnPassingToTheUserPlaysHisSoundOnly)
{
    Seat(100, 0, {{}});
    Seat(101, 4, {{}});
    struct Case
    {
        long long next;
        int sounds;
    };
    // The turn goes to another player first and then to the user, so the sound must be absent once
    // and present once. The order also leaves player 100 active for the last check.
    for (Case c : {Case{101, 0}, Case{100, 1}})
    {
        // Effects and log are emptied for each turn, otherwise the counts would include the turn
        // before.
        engine::SoundEngine::getInstance()->clear();
        view->log.clear();
        controller->NextPlayer(info()->GetPlayer(c.next));
        Play();
        const Lines fx = Effects();
        EXPECT_EQ(std::count(fx.begin(), fx.end(), "media/sound/BJInGame/In_Game_01_Your_turn.mp3"),
                  c.sounds);
        const int seat = info()->GetPlayer(c.next)->GetPosition();
        EXPECT_NE(std::find(view->log.begin(), view->log.end(), "StartTimer " + std::to_string(seat) + " 12"),
                  view->log.end());
        EXPECT_EQ(controller->GetActivePlayer()->GetPlayerId(), c.next);
    }
    // No next player: the timers stop only when someone was active.
    view->log.clear();
    // Player 100 is still active from the loop, so the timers are stopped as well as the seats set
    // inactive.
    controller->NextPlayer(PlayerPtr());
    Play();
    EXPECT_EQ(view->log, (Lines{"AllInactive", "StopAllTimer"}));
}

TEST_F(ViewControllerTest, OnlyTheFirstInsuranceResultOfAHandWaitsTwoSeconds)
{
    Seat(100, 0, {{}});
    PlayerPtr p = info()->GetPlayer(100);
    // Returns the engine time in seconds until the log has the given number of lines, at 60 frames
    // a second. It gives up after 600 frames and then returns 10, which fails the check for less
    // than one second.
    auto waitFor = [&](size_t lines)
    {
        int frames = 0;
        for (; frames < 600 && view->log.size() < lines; ++frames)
            Frames(1);
        return frames / 60.0;
    };
    controller->ShowInsuranceResult(p, true);
    EXPECT_GE(waitFor(1), 2.0);
    controller->ShowInsuranceResult(p, false);
    // The log has not been cleared, so the three lines include those of the first result.
    EXPECT_LT(waitFor(3), 1.0) << "the second result of the hand comes at once";
    // Starting a new game makes the next result count as a first one again. Its steps are played
    // and the log cleared before the wait, so that their lines are not taken for the result.
    controller->StartNewGame(info());
    Play();
    view->log.clear();
    controller->ShowInsuranceResult(p, true);
    EXPECT_GE(waitFor(1), 2.0) << "a new hand delays its first result again";
}

TEST_F(ViewControllerTest, ASnapshotReplaysGiftsStillRunningForTheirWholeSecondsLeft)
{
    auto core = s_core;
    const Poco::Timestamp now;
    // The local clock is frozen and the server time set to the same moment, so the seconds left
    // depend neither on the machine's speed nor on an offset between the two.
    core->SetLocalClock([now]() { return now; });
    core->UpdateServerTime(now);
    blackjack::storage::CBJGameInfoPtr snapshot(new CBJGameInfo());
    struct Case
    {
        long long id;
        long long gift;
        double secondsLeft;
    };
    // Of 5.7 seconds five whole ones are left, so gift 7 is replayed for 5. The 0.4 comes to zero
    // whole seconds, item 0 is no gift and -3 is already over, so those three must not be
    // replayed.
    for (Case c : {Case{500, 7, 5.7}, Case{501, 8, 0.4}, Case{502, 0, 30}, Case{503, 9, -3}})
    {
        PlayerPtr p(new CBJPlayer());
        p->SetPlayerId(c.id);
        p->SetPosition(static_cast<int>(c.id - 500));
        p->SetGiftId(c.gift);
        // Poco timestamps count microseconds, hence the factor: 5.7 seconds become 5,700,000.
        p->SetGiftEffectEndTime(
            Poco::DateTime(now + static_cast<Poco::Timestamp::TimeDiff>(c.secondsLeft * 1e6)));
        snapshot->AddPlayer(p);
    }
    controller->ShowSnapshot(snapshot);
    Play();
    EXPECT_EQ(test()->gifts, Lines{"500:7/5"});
    // The old picture is cleared before anything of the snapshot is drawn.
    EXPECT_EQ(view->log.front(), "ClearAll");
    // Animation must be enabled once the snapshot is done, or the following moves would jump
    // instead of play.
    EXPECT_TRUE(controller->GetAnimationQueue()->GetIsEnableAnimation());
    core->SetLocalClock(nullptr);
}

TEST_F(ViewControllerTest, ChatLinesComeWhenTheCallArrivesAheadOfItsStep)
{
    Poco::SharedPtr<blackjack::storage::CBJTable> table(new blackjack::storage::CBJTable());
    // Entering the table is what gives the controller its chatroom, so this has to come before any
    // chat line is expected.
    controller->PreOnEnter(info()->GetRoom(), table);
    auto room = controller->GetChatroom();
    ASSERT_FALSE(room.isNull());
    PlayerPtr sender = Seat(600, 0, {{}});
    // The newest message is at the front of the list. The checks read it without calling Play
    // first, so the text must be there when the controller call returns.
    auto lastText = [&]() { return room->GetChatMessageList().front()->GetMessage(); };

    // An empty receiver list means the whole table. The two spaces in the expected text are where
    // the item's name would stand.
    controller->SendGifts(sender, {}, 1, 30, 1);
    EXPECT_EQ(lastText(), "bought a  for the table") << "an unknown item has an empty name";
    controller->SendGifts(sender, {999}, 1, 30, 1);
    EXPECT_EQ(lastText(), "") << "one receiver who is not at the table";
    PlayerPtr receiver = Seat(601, 1, {{}});
    controller->SendGifts(sender, {601}, 1, 30, 1);
    EXPECT_EQ(lastText(), "bought a  to p601");

    PlayerPtr gone(new CBJPlayer());
    gone->SetPlayerId(777);
    gone->SetName("ghost");
    // The gift steps still queued are played out and the log cleared, so that an empty log
    // afterwards speaks for LeaveGame alone.
    Play();
    view->log.clear();
    controller->LeaveGame(gone);
    EXPECT_EQ(lastText(), "left the table");
    Play();
    EXPECT_TRUE(view->log.empty()) << "a player already gone leaves the picture as it is";

    // This player is seated, so the queued step removes him from the controller's copy and clears
    // his place at seat 1.
    controller->LeaveGame(receiver);
    Play();
    EXPECT_TRUE(info()->GetPlayer(601).isNull());
    EXPECT_NE(std::find(view->log.begin(), view->log.end(), "ClearPlayer 1"), view->log.end());
}

TEST_F(ViewControllerTest, LayersFindTheControllerOfTheViewTheySitIn)
{
    view->SetViewController(controller);
    auto* middle = engine::Node::create();
    // A plain node sits between the view and the layer, so looking at the direct parent would not
    // be enough; the search has to go further up.
    view->addChild(middle);
    auto* layer = QVTemplate::ui::CBaseLayer::MakeLayer<CBJBaseLayerProbe>();
    middle->addChild(layer);
    EXPECT_EQ(layer->GetViewController().get(), controller.get());

    // This layer hangs on the scene with no table view above it, so the search ends with a null
    // controller.
    auto* lone = QVTemplate::ui::CBaseLayer::MakeLayer<CBJBaseLayerProbe>();
    Running()->addChild(lone);
    EXPECT_TRUE(lone->GetViewController().isNull());
}

TEST(FormatBalanceTest, ShortFormsWithThreeSignificantDigits)
{
    // At most three digits are kept and trailing zeros go: 15015 is 15.015 thousand and becomes
    // 15K, and 5902525125 becomes 5.9B. 2345 is rounded to 2.35K, but 999999 stays at 999K and
    // does not turn into 1M.
    const std::pair<long long, const char*> cases[] = {
        {0, "0"},
        {-10, "-10"},
        {999, "999"},
        {1000, "1K"},
        {1050, "1.05K"},
        {2345, "2.35K"},
        {15015, "15K"},
        {999999, "999K"},
        {1234567, "1.23M"},
        {9092241, "9.09M"},
        {999952599, "999M"},
        {1000000000, "1B"},
        {5902525125LL, "5.9B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBJBaseLayer::FormatBalance(c.first, 3), c.second) << c.first;
}

TEST(CardsLayerPositionTest, EachSeatHasItsPlaceAndOthersNone)
{
    // The seats are 0 to 4; a number on either side, here 5 and -1, gives the origin instead of
    // failing.
    const std::pair<int, engine::Point> cases[] = {{0, {330, 145}}, {1, {270, 303}}, {2, {263, 447}},
                                                   {3, {269, 619}}, {4, {337, 720}}, {5, {0, 0}},
                                                   {-1, {0, 0}}};
    for (const auto& c : cases)
    {
        const engine::Point p = CBJInGameViewController::GetCardsLayerDefaultPosition(c.first);
        EXPECT_EQ(p.x, c.second.x);
        EXPECT_EQ(p.y, c.second.y);
    }
}

} // namespace
