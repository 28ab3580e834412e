/*
 * Drives a full table view with its controller, room and one signed-in player, and checks where
 * cards, chips and badges end up. A test first puts cards and bets into the player's data, then
 * calls the view, which queues its animation steps; Play then runs the queue dry and the test
 * reads positions, textures and labels. The order matters because badge totals and the seat's
 * total bet come from the player's data, not from the call. Chip positions are compared in the
 * hand's own space, since the chips are children of the hand.
 */
#include "support/ScreenTest.h"

#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "app/RegisterLoader.h"
#include "blackjack/storage/CBJCard.h"
#include "blackjack/storage/CBJCards.h"
#include "blackjack/storage/CBJDealer.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/animation/CBJAnimationQueue.h"
#include "blackjack/ui/layer/CBJCardValueLayer.h"
#include "blackjack/ui/layer/CBJCardsLayer.h"
#include "blackjack/ui/layer/CBJChipLayer.h"
#include "blackjack/ui/layer/CBJDealerLayer.h"
#include "blackjack/ui/layer/CBJHandLayer.h"
#include "blackjack/ui/layer/CBJPlayerLayer.h"
#include "blackjack/ui/widget/CBJClipNode.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

#include <string>
#include <vector>

namespace
{

using namespace blackjack::ui;
using blackjack::storage::CBJCard;

class HandsController : public CBJInGameViewController
{
public:
    HandsController() = default;
};

// Card codes: 1-13 the first suit's ace to king, 14-26 the second suit's.
CBJInGameView::CardPtr Card(int code)
{
    return CBJCard::MakeCard(code);
}

// A table view on the running scene; the signed-in user sits at seat 2.
class HandLayersTest : public screentest::ScreenTest
{
protected:
    static constexpr int kSeat = 2;

    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterLoader();
        controller = CBJInGameViewControllerPtr(new HandsController());
        room = new blackjack::storage::CBJRoom();
        room->GetMinBet() = 100;
        controller->GetGameInfo()->SetRoom(room);
        view = new CBJInGameView();
        ASSERT_TRUE(view->Init(controller, room));
        view->autorelease();
        controller->SetInGameView(view);
        Running()->addChild(view);
        user.assign(new blackjack::storage::CBJPlayer());
        user->SetPlayerId(77);
        user->SetPosition(kSeat);
        user->SetBet(200);
        controller->GetGameInfo()->AddPlayer(user);
        controller->GetGameInfo()->SetCurrentPlayerId(77);
        // The id stands at index 2 to match kSeat and the player's position above; if one changes,
        // the others must follow.
        controller->GetGameInfo()->SetSeatOrderList({0, 0, 77, 0, 0});
        Frames(1);
    }
    void TearDown() override
    {
        // The controller is shut down and let go while the screen still exists; only then does the
        // base class take the screen down.
        controller->Shutdown();
        controller = CBJInGameViewControllerPtr();
        ScreenTest::TearDown();
    }
    // The cap of 400 ticks stops a queue that never becomes idle from hanging the test; the checks
    // that follow are left to report it.
    void Play()
    {
        for (int i = 0; i < 400 && !controller->GetAnimationQueue()->IsIdle(); ++i)
            Advance(QVTemplate::task::GLDispatcher::kTickInterval);
        Advance(1.1); // chip actions run past their steps
    }
    // The table logic's copy holds the cards before the view shows them.
    void Holds(int hand, const std::vector<int>& codes)
    {
        for (int code : codes)
            user->AddCard(Card(code), hand);
    }
    // Needs at least two codes: the first two go to the view in one call and the rest follow as
    // hits. All of them are in the player's data before the first view call.
    void Deal(const std::vector<int>& codes)
    {
        Holds(0, codes);
        view->DistributeCardToPlayer(kSeat, Card(codes[0]), Card(codes[1]));
        for (size_t i = 2; i < codes.size(); ++i)
            view->Hit(kSeat, Card(codes[i]), 0);
    }
    // This and hand() look the layer up afresh on each call, so they stay right after a split adds
    // hands or a clear removes them.
    CBJCardsLayer* seat() { return view->GetCardsLayerList()[kSeat]; }
    CBJHandLayer* hand(int i) { return seat()->GetDeckAt(i); }
    static std::string TextureOf(engine::Sprite* sprite)
    {
        return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : "<none>";
    }
    static std::string BadgeImage(CBJHandLayer* hand)
    {
        return TextureOf(hand->GetCardValueLayer()->GetValueImage());
    }
    static std::string BadgeText(CBJHandLayer* hand)
    {
        return hand->GetCardValueLayer()->GetValueLabel()->getString();
    }
    engine::Point Here(CBJHandLayer* layer, const engine::Point& world) { return layer->convertToNodeSpace(world); }

    CBJInGameViewControllerPtr controller;
    Poco::AutoPtr<blackjack::storage::CBJRoom> room;
    CBJInGameView* view = nullptr;
    Poco::SharedPtr<blackjack::storage::CBJPlayer> user;
};

TEST_F(HandLayersTest, EverySeatStartsWithOneEmptyHandAtItsCardsAnchor)
{
    const std::vector<CBJCardsLayer*> seats = view->GetCardsLayerList();
    ASSERT_EQ(seats.size(), 5u);
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(seats[i], nullptr);
        EXPECT_EQ(seats[i]->getParent(), view);
        EXPECT_EQ(seats[i]->GetHandsList().size(), 1u);
        EXPECT_TRUE(seats[i]->getPosition().nearly(view->GetDefaultCardsLayerPosition(i)));
        EXPECT_FALSE(seats[i]->GetDeckAt(0)->GetCardValueLayer()->isVisible()) << "no badge before two cards";
    }
}

TEST_F(HandLayersTest, CardsFanOutThirtyApartWithAlternatingJitterAndTheBadgeFollows)
{
    Deal({10, 7, 2});
    Play();
    const std::vector<engine::Sprite*>& cards = hand(0)->GetCards();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(TextureOf(cards[0]), "media/BJCommon/common/card/10a.png");
    EXPECT_FLOAT_EQ(cards[2]->getPositionX() - cards[0]->getPositionX(), 60);
    const float h = cards[0]->getContentSize().height;
    std::vector<float> jitter;
    // The resting height is cut to a whole number before the jitter is added, so the same cast
    // here leaves just the jitter, between 1 and 2 up or down.
    for (engine::Sprite* card : cards)
        jitter.push_back(card->getPositionY() - static_cast<int>(10 + h / 2));
    for (size_t i = 0; i < jitter.size(); ++i)
    {
        EXPECT_GE(std::abs(jitter[i]), 1);
        EXPECT_LE(std::abs(jitter[i]), 2);
        if (i > 0)
        {
            EXPECT_LT(jitter[i] * jitter[i - 1], 0) << "up and down in turn";
        }
    }
    EXPECT_FLOAT_EQ(hand(0)->GetCardValueLayer()->getPositionX(), 103);
    EXPECT_EQ(BadgeText(hand(0)), "19");
}

TEST_F(HandLayersTest, TheBadgeShowsBothTotalsASingleTotalBustOrBlackjack)
{
    struct Case
    {
        std::vector<int> codes;
        std::string text; // "" when the label is hidden
        const char* image;
    };
    // An ace counts as 1 or 11, so ace and 6 show 7 and 17. 10, 6 and 9 make 25 and go bust, and
    // ace with king is drawn as an image with the label hidden.
    const Case cases[] = {
        {{1, 6}, "7 / 17", "num1_bg"},
        {{10, 7}, "17", "num1_bg"},
        {{10, 6, 9}, "BUST", "num2_bg"},
        {{1, 13}, "", "king21"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Both sides are cleared, the player's data and the view; otherwise the next badge would
        // count the last case's cards too.
        user->ClearCards();
        view->CleanAllDeck();
        Deal(c.codes);
        Play();
        EXPECT_TRUE(hand(0)->GetCardValueLayer()->isVisible());
        EXPECT_EQ(BadgeImage(hand(0)), std::string("media/BJInGame/4_in_game/") + c.image + ".png");
        EXPECT_EQ(hand(0)->GetCardValueLayer()->GetValueLabel()->isVisible(), !c.text.empty());
        if (!c.text.empty())
        {
            EXPECT_EQ(BadgeText(hand(0)), c.text);
        }
    }
}

TEST_F(HandLayersTest, TheActiveHandKeepsItsOwnBackgroundUntilItIsNoLongerActive)
{
    Deal({10, 3});
    Play();
    // No Play comes before the next check, so the background changes without waiting for the
    // queue. The later hit makes 10 + 3 + 4 = 17 and updates the text while the active background
    // stays.
    view->SetCardValueActive(kSeat, 0, true);
    EXPECT_EQ(BadgeImage(hand(0)), "media/BJInGame/4_in_game/num4_bg.png") << "at once";
    Holds(0, {4});
    view->Hit(kSeat, Card(4), 0);
    Play();
    EXPECT_EQ(BadgeImage(hand(0)), "media/BJInGame/4_in_game/num4_bg.png");
    EXPECT_EQ(BadgeText(hand(0)), "17");
    view->SetCardValueActive(kSeat, 0, false);
    EXPECT_EQ(BadgeImage(hand(0)), "media/BJInGame/4_in_game/num1_bg.png");
    view->SetCardValueActive(kSeat, 3, true); // no such hand
    EXPECT_EQ(BadgeImage(hand(0)), "media/BJInGame/4_in_game/num1_bg.png");
}

TEST_F(HandLayersTest, NothingShowsForFaceDownCardsUnknownSuitsOrHandsThatDoNotExist)
{
    hand(0)->AddNewCard(0, 5);
    hand(0)->AddNewCard(5, 5);
    hand(0)->AddNewCard(0, 0);
    // One hand exists and seats run from 0 to 4, so these three calls name a hand or a seat that
    // does not exist. They must be dropped without adding a card or a hand.
    view->Hit(kSeat, Card(3), 4);
    view->Hit(-1, Card(3), 0);
    view->Hit(5, Card(3), 0);
    view->WinBet(kSeat, 0); // no stack yet
    view->DoubleBet(kSeat, 2);
    Play();
    EXPECT_TRUE(hand(0)->GetCards().empty());
    EXPECT_EQ(hand(0)->GetChipLayer(), nullptr);
    EXPECT_EQ(seat()->GetHandsList().size(), 1u);
}

TEST_F(HandLayersTest, ChipsFlyToTheWinnerOrTheDealerAndBetLabelsFollow)
{
    struct Case
    {
        const char* what;
        // A member pointer lets one loop body settle the same bet in three ways.
        void (CBJInGameView::*settle)(int, int);
        bool toPlayer;
        size_t stacks; // on the hand after settling
    };
    // A win leaves two stacks, the bet and the payout that joins it at the player; a push returns
    // the bet and a loss sends it to the dealer, one stack each.
    const Case cases[] = {
        {"win", &CBJInGameView::WinBet, true, 2},
        {"push", &CBJInGameView::PushBet, true, 1},
        {"lose", &CBJInGameView::LoseBet, false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        view->CleanAllDeck();
        view->Bet(kSeat, 300);
        Play();
        CBJChipLayer* bet = hand(0)->GetChipLayer();
        ASSERT_NE(bet, nullptr);
        EXPECT_EQ(bet->GetBetAmount(), 300);
        EXPECT_TRUE(bet->getPosition().nearly(Here(hand(0), view->GetDefaultChipBetNodePosition(kSeat))));
        EXPECT_EQ(view->GetBetLabel(kSeat)->getString(), CBJBaseLayer::FormatBalance(300, 3));
        EXPECT_EQ(bet->GetChipSpriteList()[0]->getOpacity(), 255) << "the bet's chip faded in";
        (view->*c.settle)(kSeat, 0);
        Play();
        const engine::Point target = c.toPlayer ? Here(hand(0), view->GetDefaulPlayerGiftPosition(kSeat))
                                                : Here(hand(0), view->GetDefaultDealerChipPosition());
        EXPECT_TRUE(bet->getPosition().nearly(target));
        size_t stacks = 0;
        // The hand's getter gives only one stack, so the payout is found by going through the
        // hand's children.
        for (engine::Node* child : hand(0)->getChildren())
            if (auto* stack = dynamic_cast<CBJChipLayer*>(child))
            {
                ++stacks;
                EXPECT_TRUE(stack->getPosition().nearly(target)) << "a payout comes from the dealer too";
            }
        EXPECT_EQ(stacks, c.stacks);
    }
}

TEST_F(HandLayersTest, ADoubleJumpsTheSecondChipAndShowsTheSeatsTotalBetInTurn)
{
    view->Bet(kSeat, 200);
    Play();
    // The label takes its new value from this total, so it has to be set before the call; 200
    // stays on show until the queued step has its turn.
    user->SetTotalBetAmount(400);
    view->Double(kSeat, Card(5), 0);
    EXPECT_EQ(view->GetBetLabel(kSeat)->getString(), CBJBaseLayer::FormatBalance(200, 3)) << "not before its turn";
    Play();
    EXPECT_EQ(view->GetBetLabel(kSeat)->getString(), CBJBaseLayer::FormatBalance(400, 3));
    engine::Sprite* second = hand(0)->GetChipLayer()->GetChipSpriteList()[1];
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(hand(0)->GetCards().size(), 1u) << "the double's card";
}

TEST_F(HandLayersTest, InsurancePaysBesideTheBetAndANaturalKeepsTheMainBet)
{
    struct Case
    {
        const char* what;
        std::vector<int> codes;
        bool won;
        bool mainToPlayer;
        bool insuranceToPlayer;
    };
    // Insurance wins when the dealer has a blackjack. A natural then ties and the main bet goes
    // back to the player, while 10 and 7 lose it to the dealer. When the insurance loses, the main
    // bet is not settled by this call at all, so mainToPlayer is not read in that case.
    const Case cases[] = {
        {"won with a natural", {1, 13}, true, true, true},
        {"won without", {10, 7}, true, false, true},
        {"lost", {10, 7}, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        user->ClearCards();
        view->CleanAllDeck();
        Deal(c.codes);
        view->Bet(kSeat, 200);
        view->BuyInsurance(kSeat, 100);
        Play();
        CBJChipLayer* bet = hand(0)->GetChipLayer();
        CBJChipLayer* insurance = hand(0)->GetInsuranceChipLayer();
        ASSERT_NE(insurance, nullptr);
        EXPECT_EQ(insurance->GetBetAmount(), 100);
        const engine::Point chips = Here(hand(0), view->GetDefaultChipBetNodePosition(kSeat));
        EXPECT_TRUE(insurance->getPosition().nearly(chips + engine::Point(30, -30)));
        const engine::Point mainBefore = bet->getPosition();
        view->ShowInsuranceResult(kSeat, c.won);
        Play();
        const engine::Point player = Here(hand(0), view->GetDefaulPlayerGiftPosition(kSeat));
        const engine::Point dealer = Here(hand(0), view->GetDefaultDealerChipPosition());
        if (c.won)
        {
            EXPECT_TRUE(bet->getPosition().nearly(c.mainToPlayer ? player : dealer));
        }
        else
        {
            EXPECT_TRUE(bet->getPosition().nearly(mainBefore)) << "a lost insurance leaves the bet alone";
        }
        EXPECT_TRUE(insurance->getPosition().nearly(c.insuranceToPlayer ? player : dealer));
    }
}

TEST_F(HandLayersTest, SplitsClipTheHandsAndSpreadThemAboveAndBelowTheSeatsLine)
{
    // Code 21 is the 8 of the second suit (21 - 13), so the two cards form a pair.
    Deal({8, 21});
    view->Bet(kSeat, 200);
    Play();
    // Split hand 0 into a new hand 1.
    user->SplitCard(0);
    Holds(0, {3});
    Holds(1, {4});
    user->SetTotalBetAmount(400);
    view->Split(kSeat, Card(3), Card(4), 1, 0);
    // The new hand exists as soon as Split returns, though its second card still waits in the
    // queue.
    ASSERT_EQ(seat()->GetHandsList().size(), 2u);
    EXPECT_FALSE(hand(1)->GetCardValueLayer()->isVisible()) << "one card each until the new cards land";
    Play();
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(hand(i)->GetCards().size(), 2u);
        EXPECT_TRUE(hand(i)->GetIsClipped());
        EXPECT_TRUE(hand(i)->GetClipNode()->getClipsToBounds());
        const engine::Rect region = hand(i)->GetClipNode()->GetClippingRegion();
        EXPECT_TRUE(region.origin.nearly(engine::Point(0, 90)));
        EXPECT_FLOAT_EQ(region.size.width, 1000);
        EXPECT_FLOAT_EQ(region.size.height, 1000);
        EXPECT_FLOAT_EQ(hand(i)->GetClipNode()->getPositionY(), -50);
        EXPECT_FLOAT_EQ(hand(i)->GetCardValueLayer()->getPositionY(), 30) << "the badge sits at the clipped height";
    }
    // Hands lie 50 apart and centred on the seat's line: with n hands, hand i is at 25 * (n - 1) -
    // 50 * i. Two hands give 25 and -25, three give 50, 0 and -50.
    EXPECT_TRUE(hand(0)->getPosition().nearly(engine::Point(0, 25)));
    EXPECT_TRUE(hand(1)->getPosition().nearly(engine::Point(0, -25)));
    EXPECT_EQ(TextureOf(hand(1)->GetCards()[0]), "media/BJCommon/common/card/8b.png") << "the pair's second card";
    ASSERT_NE(hand(1)->GetChipLayer(), nullptr);
    EXPECT_EQ(hand(1)->GetChipLayer()->GetBetAmount(), 200) << "the new hand bets the last bet";
    EXPECT_EQ(view->GetBetLabel(kSeat)->getString(), CBJBaseLayer::FormatBalance(400, 3));

    // A second split of hand 1 into hand 2.
    user->SplitCard(1);
    Holds(1, {5});
    Holds(2, {6});
    view->Split(kSeat, Card(5), Card(6), 2, 1);
    Play();
    ASSERT_EQ(seat()->GetHandsList().size(), 3u);
    EXPECT_TRUE(hand(0)->getPosition().nearly(engine::Point(0, 50)));
    EXPECT_TRUE(hand(1)->getPosition().nearly(engine::Point(0, 0)));
    EXPECT_TRUE(hand(2)->getPosition().nearly(engine::Point(0, -50)));
    EXPECT_FLOAT_EQ(hand(0)->GetClipNode()->getPositionY(), -50) << "clipped once only";

    // Clearing leaves one hand at the first z-order.
    view->CleanAllDeck();
    // Checked without a Play in between: clearing acts at once and does not wait for the queue.
    ASSERT_EQ(seat()->GetHandsList().size(), 1u);
    EXPECT_EQ(hand(0)->getZOrder(), 10);
    EXPECT_EQ(seat()->GetLastBet(), 0);
}

TEST_F(HandLayersTest, ASplitThatCannotHappenChangesNothing)
{
    struct Case
    {
        const char* what;
        int newHand;
        int fromHand;
    };
    // With one hand present the only valid new index is 1. Each case breaks one condition: there
    // is no hand 3 to split, index 2 would leave a gap, and -1 is below the range.
    const Case cases[] = {{"no source hand", 1, 3}, {"new hand past the end", 2, 0}, {"negative", -1, 0}};
    Deal({8, 21});
    Play();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(seat()->CreateNewDeck(c.newHand, c.fromHand), nullptr);
        EXPECT_EQ(seat()->GetHandsList().size(), 1u);
        EXPECT_EQ(hand(0)->GetCards().size(), 2u);
    }
    view->CleanAllDeck();
    // The indices are valid this time, but the cleared hand has no card to give away.
    EXPECT_EQ(seat()->CreateNewDeck(1, 0), nullptr) << "a hand without cards";
}

TEST_F(HandLayersTest, ASnapshotRebuildsSplitHandsAndTheInsuranceOfHalfTheBet)
{
    Poco::SharedPtr<blackjack::storage::CBJCards> first(new blackjack::storage::CBJCards());
    first->AddCard(Card(8));
    first->AddCard(Card(3));
    first->SetBet(200);
    Poco::SharedPtr<blackjack::storage::CBJCards> second(new blackjack::storage::CBJCards());
    second->AddCard(Card(21));
    second->AddCard(Card(5));
    second->SetBet(200);
    second->SetIsDoubled(true);
    user->AddOneHandofCards(first);
    user->AddOneHandofCards(second);
    user->SetIsInsuranceBought(true);
    // An odd amount shows the rounding: 301 / 2 is cut to 150. It also differs from the hands' own
    // bets of 200, so an insurance of half a hand's bet, 100, would be caught.
    user->SetBet(301);
    controller->GetGameInfo()->SetGameStage(static_cast<blackjack::transaction::EBJGameStage>(1));
    view->ShowCardsLayerSnapshot(controller->GetGameInfo(), kSeat);
    Play();
    ASSERT_EQ(seat()->GetHandsList().size(), 2u);
    EXPECT_TRUE(hand(0)->getPosition().nearly(engine::Point(0, 25)));
    EXPECT_TRUE(hand(1)->getPosition().nearly(engine::Point(0, -25)));
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(hand(i)->GetIsClipped());
        EXPECT_TRUE(hand(i)->GetIsSplitDeck());
        EXPECT_EQ(hand(i)->GetCards().size(), 2u);
        ASSERT_NE(hand(i)->GetChipLayer(), nullptr);
        EXPECT_EQ(hand(i)->GetChipLayer()->GetBetAmount(), 200);
    }
    EXPECT_TRUE(hand(1)->GetChipLayer()->GetChipSpriteList()[1]->isVisible()) << "the doubled hand";
    ASSERT_NE(hand(0)->GetInsuranceChipLayer(), nullptr);
    EXPECT_EQ(hand(0)->GetInsuranceChipLayer()->GetBetAmount(), 150);
    // Insurance is bought once for the seat and shown on its first hand, so the second gets no
    // stack.
    EXPECT_EQ(hand(1)->GetInsuranceChipLayer(), nullptr);
}

TEST_F(HandLayersTest, AtTheEndOfAHandOnlyTheUsersHandsThatTieTheDealerGetThePushBadge)
{
    Poco::SharedPtr<blackjack::storage::CBJDealer> dealer = controller->GetGameInfo()->GetDealer();
    // Plays one whole round up to the final comparison. The dealer's data gets both cards while
    // the view is given only the second. Hand 0 ends as 10 and queen, 20; hand 1 as 10 and 8, 18.
    auto setUp = [&](const std::vector<int>& dealerCodes)
    {
        user->ClearCards();
        dealer->ClearCards();
        view->CleanAllDeck();
        for (int code : dealerCodes)
            dealer->AddCard(Card(code), 0);
        view->DistributeCardToDealer(Card(dealerCodes[1]));
        // Hand 0: 20 after a split of tens; hand 1: 18.
        Holds(0, {10, 23});
        view->DistributeCardToPlayer(kSeat, Card(10), Card(23));
        Play();
        user->SplitCard(0);
        Holds(0, {12});
        Holds(1, {8});
        view->Split(kSeat, Card(12), Card(8), 1, 0);
        Play();
    };
    const std::string push = "media/BJInGame/4_in_game/num3_bg.png";
    // 10 and 8 make 18, the same as hand 1, so that hand and the dealer get the push badge and
    // hand 0 with 20 does not.
    setUp({10, 8});
    view->UpdateEndGameCardValue();
    Play();
    EXPECT_NE(BadgeImage(hand(0)), push);
    EXPECT_EQ(BadgeImage(hand(1)), push);
    EXPECT_EQ(BadgeText(hand(1)), "PUSH");
    EXPECT_EQ(TextureOf(view->GetDealerLayer()->GetCardValueLayer()->GetValueImage()), push);

    // The dealer's 21 ties neither 20 nor 18, and the push badges of the round before must be
    // gone.
    setUp({1, 13}); // the dealer's natural
    view->UpdateEndGameCardValue();
    Play();
    EXPECT_NE(BadgeImage(hand(0)), push);
    EXPECT_NE(BadgeImage(hand(1)), push);
    EXPECT_NE(TextureOf(view->GetDealerLayer()->GetCardValueLayer()->GetValueImage()), push);

    setUp({10, 8});
    // Set after the round is played, so it bears only on the final comparison; hand 1 still ties
    // at 18.
    user->SetIsViewing(true);
    view->UpdateEndGameCardValue();
    Play();
    EXPECT_NE(BadgeImage(hand(1)), push) << "a viewer's hands stay as they are";
}

} // namespace

namespace
{

TEST_F(HandLayersTest, WithAnimationOffCardsAndChipsJumpToTheirPlacesAtOnce)
{
    // The switch has to go off before anything is pushed, since steps already queued keep their
    // duration.
    controller->GetAnimationQueue()->SetIsEnableAnimation(false);
    Holds(0, {10, 7});
    view->Bet(kSeat, 300);
    view->DistributeCardToPlayer(kSeat, Card(10), Card(7));
    // Each step takes no time: the bet ends on the next tick, the cards land the moment their turn comes.
    int ticks = 0;
    // The loop counts its own ticks in place of calling Play, whose extra 1.1 s would hide chips
    // or cards that arrive late.
    for (; ticks < 40 && !controller->GetAnimationQueue()->IsIdle(); ++ticks)
        Advance(QVTemplate::task::GLDispatcher::kTickInterval);
    EXPECT_TRUE(controller->GetAnimationQueue()->IsIdle());
    EXPECT_LE(ticks, 4);
    const std::vector<engine::Sprite*>& cards = hand(0)->GetCards();
    ASSERT_EQ(cards.size(), 2u);
    const float h = cards[0]->getContentSize().height;
    // The jitter of up to 2 stays even without animation, hence the tolerance.
    EXPECT_NEAR(cards[1]->getPositionY(), static_cast<int>(10 + h / 2), 2.0f);
    EXPECT_FLOAT_EQ(cards[1]->getPositionX() - cards[0]->getPositionX(), 30);
    EXPECT_FLOAT_EQ(cards[1]->getRotation(), 0) << "no spinning flight";
    EXPECT_TRUE(hand(0)->GetChipLayer()->getPosition().nearly(Here(hand(0), view->GetDefaultChipBetNodePosition(kSeat))));
    EXPECT_EQ(BadgeText(hand(0)), "17");
}

TEST_F(HandLayersTest, ClearingAPlayerEmptiesHisSeatAndHandsAndClearingAllEmptiesEveryThing)
{
    Deal({10, 7});
    view->Bet(kSeat, 300);
    view->SetPlayerActive(kSeat);
    Play();
    ASSERT_NE(view->GetPlayerLayer(user), nullptr);
    view->ClearPlayerInfo(user);
    EXPECT_TRUE(hand(0)->GetCards().empty());
    EXPECT_EQ(hand(0)->GetChipLayer(), nullptr);
    // The layer is still found although it no longer holds the player, so the lookup does not
    // depend on the layer's own player.
    EXPECT_TRUE(view->GetPlayerLayer(user)->GetPlayer().isNull());

    Deal({10, 7});
    view->Bet(kSeat, 300);
    view->DistributeCardToDealer(Card(5));
    Play();
    view->ClearAll();
    EXPECT_TRUE(hand(0)->GetCards().empty());
    EXPECT_TRUE(view->GetDealerLayer()->GetCards().empty());
    EXPECT_EQ(view->GetBetLabel(kSeat)->getString(), "");
    for (CBJPlayerLayer* layer : view->GetPlayerLayerList())
        EXPECT_FALSE(layer->GetActive());
    CBJInGameView::PlayerPtr nowhere(new blackjack::storage::CBJPlayer());
    nowhere->SetPosition(7);
    EXPECT_EQ(view->GetPlayerLayer(nowhere), nullptr);
    // Position 7 lies beyond the five seats. No check follows this call: getting through it
    // without a layer to clear is what is tested.
    view->ClearPlayerInfo(nowhere);
}

} // namespace
