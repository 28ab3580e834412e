/*
 * Checks the visual steps of the blackjack table by the state they leave on real nodes: position,
 * scale, opacity, visibility and texture key. The fixture puts a view on the running scene, and
 * the tests push steps into its controller's queue, directly or through calls on the view. Play
 * runs the engine clock until the queue is idle, so checks before it see a step waiting or under
 * way, and checks after it see the result. The dealer tests also fill the controller's game record
 * before dealing, because the badge total comes from that record.
 */
#include "support/ScreenTest.h"

#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "app/RegisterLoader.h"
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/storage/CBJCard.h"
#include "blackjack/storage/CBJDealer.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/animation/CBJAnimationQueue.h"
#include "blackjack/ui/animation/visual/CBJAnimationBet.h"
#include "blackjack/ui/animation/visual/CBJAnimationDoubleBet.h"
#include "blackjack/ui/animation/visual/CBJAnimationLoseChips.h"
#include "blackjack/ui/animation/visual/CBJAnimationDistributeCard.h"
#include "blackjack/ui/animation/visual/CBJAnimationFlip.h"
#include "blackjack/ui/animation/visual/CBJAnimationGift.h"
#include "blackjack/ui/animation/visual/CBJAnimationShowPanel.h"
#include "blackjack/ui/animation/event/CBJActionDelayTime.h"
#include "blackjack/ui/layer/CBJCardValueLayer.h"
#include "blackjack/ui/layer/CBJChipLayer.h"
#include "blackjack/ui/layer/CBJDealerLayer.h"
#include "engine/layout/LayoutChecker.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace
{

using namespace blackjack::ui;

// Adds nothing to the base class but a public default constructor, which lets the fixture create
// the controller with new.
class StepsController : public CBJInGameViewController
{
public:
    StepsController() = default;
};

// A table view on the running scene with its controller's queue; the nodes under test sit in it.
class TableStepsTest : public screentest::ScreenTest
{
protected:
    // The controller comes first because the view's Init takes it, and SetInGameView then closes
    // the link the other way. The view has to be on the running scene before any step is pushed,
    // since a step on a node off stage ends at once. The badge added here is an extra one for the
    // tests, apart from the dealer's own.
    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterLoader();
        controller = CBJInGameViewControllerPtr(new StepsController());
        Poco::AutoPtr<blackjack::storage::CBJRoom> room(new blackjack::storage::CBJRoom());
        view = new CBJInGameView();
        ASSERT_TRUE(view->Init(controller, room));
        view->autorelease();
        controller->SetInGameView(view);
        Running()->addChild(view);
        badge = CBJBaseLayer::MakeLayer<CBJCardValueLayer>();
        view->addChild(badge);
        Frames(1);
    }
    // The controller is shut down while its pointer is still held, then released, and the base
    // fixture goes down last.
    void TearDown() override
    {
        controller->Shutdown();
        controller = CBJInGameViewControllerPtr();
        ScreenTest::TearDown();
    }
    CBJAnimationQueue* queue() { return controller->GetAnimationQueue(); }
    // Every queued step played out on the engine clock.
    void Play()
    {
        // The limit of 200 ticks keeps a step that does not finish from hanging the run; the loop
        // reports nothing itself, so the checks after Play have to catch it.
        for (int i = 0; i < 200 && !queue()->IsIdle(); ++i)
            Advance(QVTemplate::task::GLDispatcher::kTickInterval);
    }
    // The card joins the view at once, so a step can run on it, and it stays at the origin until a
    // test moves it.
    engine::Sprite* Card(const std::string& name)
    {
        engine::Sprite* card = engine::Sprite::create("media/BJCommon/common/card/" + name + ".png");
        view->addChild(card);
        return card;
    }
    static std::string TextureOf(engine::Sprite* sprite)
    {
        return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : "<none>";
    }

    // The smart pointer holds the controller, while view and badge are plain pointers: the scene
    // keeps the view alive and the view keeps the badge. Once the view is removed from the scene,
    // neither may be used.
    CBJInGameViewControllerPtr controller;
    CBJInGameView* view = nullptr;
    CBJCardValueLayer* badge = nullptr;
};

TEST_F(TableStepsTest, TheBadgeFilePassesTheChecker)
{
    for (const std::string& problem :
         engine::LayoutChecker::check(CBJCardValueLayer::kCCBPath, engine::NodeLoaderLibrary::getShared()))
        ADD_FAILURE() << problem;
}

TEST_F(TableStepsTest, BadgeBackgroundsByKindAndTheActiveHandsOwn)
{
    struct Case
    {
        int kind;
        bool active;
        const char* image;
        bool labelShown;
    };
    // An active hand swaps the backgrounds of kinds 1 to 3 for num4_bg, but kind 0 keeps king21
    // and its hidden label either way.
    const Case cases[] = {
        {0, false, "king21", false}, {1, false, "num1_bg", true}, {2, false, "num2_bg", true},
        {3, false, "num3_bg", true}, {4, false, "num4_bg", true}, {0, true, "king21", false},
        {1, true, "num4_bg", true},  {2, true, "num4_bg", true},  {3, true, "num4_bg", true},
    };
    ASSERT_NE(badge->GetValueImage(), nullptr);
    ASSERT_NE(badge->GetValueLabel(), nullptr);
    EXPECT_FALSE(badge->isVisible()) << "hidden until a badge step";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + (c.active ? " active" : ""));
        // The active flag is set before the kind, so the background is chosen with the flag
        // already in force.
        badge->SetIsActiveHand(c.active);
        badge->SetCardValue("17");
        badge->SetCardValueImage(c.kind);
        EXPECT_EQ(TextureOf(badge->GetValueImage()), std::string("media/BJInGame/4_in_game/") + c.image + ".png");
        EXPECT_EQ(badge->GetValueLabel()->isVisible(), c.labelShown);
    }
    // Kind 3 brings its own text: the 17 set in the loop gives way to PUSH with no further
    // SetCardValue. Kind 7 is outside the table and leaves the num3_bg of the call before it.
    badge->SetIsActiveHand(false);
    badge->SetCardValueImage(3);
    EXPECT_EQ(badge->GetValueLabel()->getString(), "PUSH");
    badge->SetCardValueImage(7);
    EXPECT_EQ(TextureOf(badge->GetValueImage()), "media/BJInGame/4_in_game/num3_bg.png") << "unknown kinds change nothing";
}

TEST_F(TableStepsTest, ABadgeUpdateShowsTheTotalAtItsPlaceWhenItsStepRuns)
{
    struct Case
    {
        std::string text;
        int kind;
        std::string shown;
        const char* image;
    };
    // The last case passes "18" with kind 3 and expects PUSH, so the kind wins over the text
    // handed in.
    const Case cases[] = {{"7 / 17", 1, "7 / 17", "num1_bg"}, {"BUST", 2, "BUST", "num2_bg"},
                          {"18", 3, "PUSH", "num3_bg"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        // The badge is hidden again for each case, so its being visible after Play shows that the
        // step itself turned it on.
        badge->SetCardValueVisible(false);
        badge->UpdateCardValueAndPosition(c.text, c.kind, engine::Point(73, 5), false);
        Play();
        EXPECT_TRUE(badge->isVisible());
        EXPECT_TRUE(badge->getPosition().nearly(engine::Point(73, 5)));
        EXPECT_EQ(badge->GetValueLabel()->getString(), c.shown);
        EXPECT_EQ(TextureOf(badge->GetValueImage()), std::string("media/BJInGame/4_in_game/") + c.image + ".png");
        // The shake moves an inner layer and not the badge, so an offset left there would not show
        // in the badge's own position.
        EXPECT_TRUE(badge->GetAnimationLayer()->getPosition().nearly(engine::Point()))
            << "the shake ends where it began";
    }
}

TEST_F(TableStepsTest, DealtCardsFlyToTheirTargetsAndJumpThereWithAnimationOff)
{
    for (bool animated : {true, false})
    {
        SCOPED_TRACE(animated ? "animated" : "animation off");
        queue()->SetIsEnableAnimation(animated);
        // The badge starts visible, otherwise finding it hidden two frames later would prove
        // nothing.
        badge->SetCardValueVisible(true);
        engine::Sprite* first = Card("1a");
        engine::Sprite* second = Card("13d");
        first->setPosition(engine::Point(500, 600));
        second->setPosition(engine::Point(500, 600));
        // Cards and targets are paired by index: the first card goes to (50, 66) and the second to
        // (80, 67).
        controller->PushAnimation(CBJAnimationDistributeCard::Create(
            badge, {first, second}, {engine::Point(50, 66), engine::Point(80, 67)}));
        Frames(2);
        EXPECT_FALSE(badge->isVisible()) << "the total is hidden while cards fly";
        if (animated)
        {
            EXPECT_FALSE(first->getPosition().nearly(engine::Point(50, 66))) << "still in flight";
            EXPECT_FALSE(queue()->IsIdle());
        }
        else
        {
            EXPECT_TRUE(first->getPosition().nearly(engine::Point(50, 66)));
        }
        Play();
        EXPECT_TRUE(first->getPosition().nearly(engine::Point(50, 66)));
        EXPECT_TRUE(second->getPosition().nearly(engine::Point(80, 67)));
        // Unequal lists start nothing.
        engine::Sprite* third = Card("5b");
        // One card against no targets is a mismatch, so the card must still be at the origin where
        // Card() left it.
        controller->PushAnimation(CBJAnimationDistributeCard::Create(badge, {third}, {}));
        Play();
        EXPECT_TRUE(third->getPosition().nearly(engine::Point()));
    }
}

TEST_F(TableStepsTest, TheHoleCardFoldsAwayAndTheFaceUnfolds)
{
    engine::Sprite* back = Card("back");
    engine::Sprite* face = Card("10c");
    // The face starts with no width; the flip folds the back from 1 to 0 and then opens the face
    // from 0 to 1.
    face->setScaleX(0);
    controller->PushAnimation(CBJAnimationFlip::Create(back, face));
    // At 0.45 seconds the back is already flat while the face is less than half open, which shows
    // that the two halves run one after the other and not together.
    Advance(0.45);
    EXPECT_NEAR(back->getScaleX(), 0.0f, 1e-3) << "the back has folded by half time";
    EXPECT_LT(face->getScaleX(), 0.5f);
    Play();
    // The extra half second means the final scale does not depend on the queue staying busy until
    // the face is fully open.
    Advance(0.5);
    EXPECT_NEAR(face->getScaleX(), 1.0f, 1e-3);
    EXPECT_NEAR(back->getScaleX(), 0.0f, 1e-3);
}

TEST_F(TableStepsTest, AGiftFadesInOnItsWayToTheReceiver)
{
    engine::Sprite* gift = Card("2a");
    // The gift is hidden beforehand, so that the step has to show it as well as move it.
    gift->setVisible(false);
    gift->setPosition(engine::Point(100, 100));
    controller->PushAnimation(CBJAnimationGift::Create(gift, engine::Point(400, 300)));
    Frames(2);
    EXPECT_TRUE(gift->isVisible());
    EXPECT_LT(gift->getOpacity(), 255);
    // The flight and the fade get 1.1 seconds before Play drains what is left; the end state is
    // the exact target at full opacity.
    Advance(1.1);
    Play();
    EXPECT_TRUE(gift->getPosition().nearly(engine::Point(400, 300)));
    EXPECT_EQ(gift->getOpacity(), 255);
}

TEST_F(TableStepsTest, APanelJumpsBelowAtOnceAndSlidesUpOnItsTurnThenDownStayingVisible)
{
    // A bare layer with a constructor MakeLayer can call, because the step needs no more than a
    // CBJBaseLayer to slide.
    struct Panel : CBJBaseLayer
    {
        Panel() : CBJBaseLayer("Panel") {}
    };
    CBJBaseLayer* panel = CBJBaseLayer::MakeLayer<Panel>();
    ASSERT_NE(panel, nullptr);
    view->addChild(panel);
    panel->setVisible(false);
    panel->setPosition(engine::Point(40, 40));
    controller->PushAction(CBJActionDelayTime::Create(1.0f)); // an earlier step still to play
    // Queuing has an effect at once: the panel turns visible and jumps from (40, 40) to (0, -200)
    // before its turn comes. The one second delay ahead of it is still playing at 0.5 seconds, so
    // the slide up to (0, 0) must not have begun.
    controller->PushAnimation(CBJAnimationShowPanel::Create(panel, true));
    EXPECT_TRUE(panel->isVisible()) << "shown as soon as it is queued";
    EXPECT_TRUE(panel->getPosition().nearly(engine::Point(0, -200)));
    Advance(0.5);
    EXPECT_TRUE(panel->getPosition().nearly(engine::Point(0, -200))) << "waits for its turn";
    Play();
    EXPECT_TRUE(panel->getPosition().nearly(engine::Point(0, 0)));

    // The slide down starts from wherever the panel stands, here (7, 7), and still ends at (0,
    // -200). It does not hide the panel, so a caller who wants it gone has to do that separately.
    panel->setPosition(engine::Point(7, 7));
    controller->PushAnimation(CBJAnimationShowPanel::Create(panel, false));
    Frames(2);
    EXPECT_LT(panel->getPositionY(), 0.0f) << "sliding down";
    Play();
    EXPECT_TRUE(panel->getPosition().nearly(engine::Point(0, -200)));
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(TableStepsTest, AStepOnANodeOffStageEndsAtOnce)
{
    // This sprite is deliberately not added to the view. Three ticks are far less than the flight
    // in the gift test above takes, so an idle queue means that the step gave up instead of
    // playing unseen.
    engine::Sprite* loose = engine::Sprite::create("media/BJCommon/common/card/3a.png");
    controller->PushAnimation(CBJAnimationGift::Create(loose, engine::Point(400, 300)));
    Advance(QVTemplate::task::GLDispatcher::kTickInterval * 3);
    EXPECT_TRUE(queue()->IsIdle()) << "nobody waits for a picture nobody sees";
}

// Codes 1-13 are the spades ace to king, 14-26 the next suit.
class DealerLayerTest : public TableStepsTest
{
protected:
    // The dealer's hand in the view controller's copy, as the table logic has sent it.
    void DealerHolds(const std::vector<int>& codes)
    {
        // The cards go into hand 0 of the record and draw nothing. Call this before dealing to the
        // view: the view is handed one card, and the badge total needs the whole hand from here.
        Poco::SharedPtr<blackjack::storage::CBJDealer> dealer = controller->GetGameInfo()->GetDealer();
        for (int code : codes)
            dealer->AddCard(blackjack::storage::CBJCard::MakeCard(code), 0);
    }
    CBJDealerLayer* dealer() { return view->GetDealerLayer(); }
};

TEST_F(DealerLayerTest, TheFirstDealGivesAHoleCardAndAnUpCard45PointsLowerJitteredTheOtherWay)
{
    ASSERT_NE(dealer(), nullptr);
    EXPECT_TRUE(dealer()->getPosition().nearly(engine::Point(500, 600)));
    DealerHolds({1, 6});
    // The view receives the up card alone and adds the hole card itself, face down, so the ace of
    // the record must not appear in the picture.
    view->DistributeCardToDealer(blackjack::storage::CBJCard::MakeCard(6));
    Play();
    const std::vector<engine::Sprite*>& cards = dealer()->GetCards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(TextureOf(cards[0]), "media/BJCommon/common/card/back.png");
    EXPECT_EQ(TextureOf(cards[1]), "media/BJCommon/common/card/6a.png");
    const float w = cards[0]->getContentSize().width;
    const float h = cards[0]->getContentSize().height;
    // Without jitter both cards would be centred at x = 10 + w / 2. What remains is the random
    // shift: 1 to 20 points to the right for the hole card, and 1 to 20 to the left for the up
    // card.
    const float jitter0 = cards[0]->getPositionX() - (10 + w / 2);
    const float jitter1 = cards[1]->getPositionX() - (10 + w / 2);
    EXPECT_GE(jitter0, 1);
    EXPECT_LE(jitter0, 20);
    EXPECT_LE(jitter1, -1);
    EXPECT_GE(jitter1, -20);
    EXPECT_FLOAT_EQ(cards[0]->getPositionY(), 10 + h / 2);
    EXPECT_FLOAT_EQ(cards[1]->getPositionY(), 10 + h / 2 - 45);
    // An ace and a 6: the soft total alone.
    EXPECT_TRUE(dealer()->GetCardValueLayer()->isVisible());
    // The ace counts 11 here, so 11 + 6 = 17 is shown, without the hard total of 7 beside it.
    EXPECT_EQ(dealer()->GetCardValueLayer()->GetValueLabel()->getString(), "17");
}

TEST_F(DealerLayerTest, TheDealersBadgeSaysBustOrShowsTheBlackjackBackground)
{
    struct Case
    {
        std::vector<int> cards;
        std::string text;
        const char* image;
        bool labelShown;
    };
    // The three hands are 10 + 6 + 9 = 25, over 21; king and ace, a blackjack on two cards; and 10
    // + 8 = 18, an ordinary total.
    const Case cases[] = {{{10, 6, 9}, "BUST", "num2_bg", true},
                          {{13, 1}, "", "king21", false},
                          {{10, 8}, "18", "num1_bg", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The picture and the record are cleared separately. If the record kept its old cards, the
        // next total would include them.
        view->CleanAllDeck();
        controller->GetGameInfo()->GetDealer()->ClearCards();
        DealerHolds(c.cards);
        // The second card of the hand is the up card, and cards from the third on are drawn as
        // hits. For 10, 6, 9 that deals the 6 and then hits the 9, while the record holds all
        // three from the start.
        view->DistributeCardToDealer(blackjack::storage::CBJCard::MakeCard(c.cards[1]));
        for (size_t i = 2; i < c.cards.size(); ++i)
            view->DealerHit(controller->GetGameInfo()->GetDealer(), blackjack::storage::CBJCard::MakeCard(c.cards[i]));
        Play();
        CBJCardValueLayer* badge = dealer()->GetCardValueLayer();
        // With the blackjack background the label is hidden, so its text is left unchecked.
        if (c.labelShown)
        {
            EXPECT_EQ(badge->GetValueLabel()->getString(), c.text);
        }
        EXPECT_EQ(badge->GetValueLabel()->isVisible(), c.labelShown);
        EXPECT_EQ(TextureOf(badge->GetValueImage()), std::string("media/BJInGame/4_in_game/") + c.image + ".png");
    }
}

TEST_F(DealerLayerTest, TheHoleCardTurnsOncePerHand)
{
    DealerHolds({1, 6});
    view->DistributeCardToDealer(blackjack::storage::CBJCard::MakeCard(6));
    Play();
    // The face is a new child of the dealer layer, so the child count tells how many times the
    // card was turned: two calls must add one.
    const size_t before = dealer()->getChildrenCount();
    view->ShowDealerFaceDownCard(blackjack::storage::CBJCard::MakeCard(14));
    view->ShowDealerFaceDownCard(blackjack::storage::CBJCard::MakeCard(14));
    Play();
    EXPECT_EQ(dealer()->getChildrenCount(), before + 1) << "one face";
    EXPECT_NEAR(dealer()->GetCards()[0]->getScaleX(), 0.0f, 1e-3);

    view->CleanAllDeck();
    EXPECT_TRUE(dealer()->GetCards().empty());
    // Cleaning the deck also resets the flipped flag, without which the next hand's hole card
    // could not be turned.
    EXPECT_FALSE(dealer()->GetFlipped());
    // An invalid card still uses up the hand's turn.
    view->DistributeCardToDealer(blackjack::storage::CBJCard::MakeCard(6));
    Play();
    // The flag is set even though this call has no valid card, and the real card that follows then
    // adds no child.
    dealer()->FlipFirstCard(0, 0);
    EXPECT_TRUE(dealer()->GetFlipped());
    const size_t dealt = dealer()->getChildrenCount();
    view->ShowDealerFaceDownCard(blackjack::storage::CBJCard::MakeCard(14));
    EXPECT_EQ(dealer()->getChildrenCount(), dealt);
}

TEST_F(DealerLayerTest, ALayerHoldingTheControllerPastItsViewLeavesNoViewBehind)
{
    CBJInGameViewController* raw = controller.get();
    // The extra reference keeps the controller alive whatever the view and its layers let go of;
    // release() at the end balances it.
    raw->duplicate();
    ASSERT_FALSE(dealer()->GetViewController().isNull()) << "the dealer keeps the controller it found";
    view->removeFromParent();
    Frames(1); // the pool lets go of the view and its layers
    // When the view goes, the controller's pointer to it must become null and the queue must leave
    // its parent. TearDown then shuts down a controller that has no view.
    EXPECT_EQ(raw->GetInGameView(), nullptr);
    EXPECT_EQ(raw->GetAnimationQueue()->getParent(), nullptr);
    raw->release();
}

TEST_F(TableStepsTest, AGiftSentTwiceToASeatLeavesOneSpriteThereAndTheFlightsEndAtTheReceivers)
{
    const int tag2 = CBJInGameView::kGiftTagBase + 2;
    const int tag4 = CBJInGameView::kGiftTagBase + 4;
    for (int mode : {1, 2, 0})
    {
        SCOPED_TRACE(mode);
        // The -1 among the receivers is no seat, and it must not stop the gifts to seats 2 and 4.
        view->SendGift(0, {2, -1, 4}, 101, 3, mode);
        view->SendGift(1, {2}, 101, 3, mode);
        Play();
        int onSeat2 = 0;
        // The children are counted by hand, because getChildByTag returns a single node and would
        // not reveal a second gift on the seat.
        for (engine::Node* child : view->getChildren())
            onSeat2 += child->getTag() == tag2 ? 1 : 0;
        EXPECT_EQ(onSeat2, 1) << "the older gift is replaced";
        auto* gift4 = dynamic_cast<engine::Sprite*>(view->getChildByTag(tag4));
        ASSERT_NE(gift4, nullptr);
        // The seat's gift position is in world coordinates, so the sprite's position is converted
        // from the view's space before comparing.
        EXPECT_TRUE(view->convertToWorldSpace(gift4->getPosition()).nearly(view->GetDefaulPlayerGiftPosition(4)));
        EXPECT_EQ(gift4->getOpacity(), 255);
        // Removing both gifts leaves the seats empty for the next mode.
        view->RemoveGift(2);
        view->RemoveGift(4);
        EXPECT_EQ(view->getChildByTag(tag2), nullptr);
        EXPECT_EQ(view->getChildByTag(tag4), nullptr);
    }
}

TEST_F(TableStepsTest, GiftsWithoutFramesOrFromNoSeatShowNothing)
{
    // The child count is taken first, so that a stray sprite is noticed even if it does not carry
    // the seat's tag.
    const size_t children = view->getChildrenCount();
    for (int mode : {1, 2})
        view->SendGift(0, {3}, 999, 3, mode); // no such gift folder: no picture, no frames
    // Gift 101 does have pictures, as the test above shows, so here the missing sender seat is
    // what must stop it.
    view->SendGift(-1, {3}, 101, 3, 1);
    Play();
    EXPECT_EQ(view->getChildByTag(CBJInGameView::kGiftTagBase + 3), nullptr);
    EXPECT_EQ(view->getChildrenCount(), children);
}

TEST_F(TableStepsTest, ChipsSlideInFadingInAndLeaveFadingOut)
{
    Poco::AutoPtr<blackjack::storage::CBJRoom> room(new blackjack::storage::CBJRoom());
    room->GetMinBet() = 100;
    for (bool animated : {true, false})
    {
        SCOPED_TRACE(animated ? "animated" : "animation off");
        queue()->SetIsEnableAnimation(animated);
        // A stake of 300 in a room with a minimum bet of 100 gives a stack with more than one
        // chip; the steps below use chips[0] and chips[1].
        CBJChipLayer* stack = CBJChipLayer::MakeLayerWithData(room, 1, 300);
        stack->setPosition(engine::Point(200, 200));
        view->addChild(stack);
        std::vector<engine::Sprite*> chips = stack->GetChipSpriteList();
        // The offset (0, 40) belongs to the slide alone: the stack must end at the (200, 200) it
        // was given and not 40 points away.
        controller->PushAnimation(CBJAnimationBet::Create(stack, engine::Point(0, 40), chips[0], nullptr));
        Frames(2);
        EXPECT_TRUE(chips[0]->isVisible());
        EXPECT_FALSE(chips[1]->isVisible()) << "only the given chip shows";
        Play();
        // The extra 0.6 seconds lets the fade finish, so opacity is checked at its end value even
        // if the queue went idle earlier.
        Advance(0.6);
        EXPECT_TRUE(stack->getPosition().nearly(engine::Point(200, 200))) << "the stack slides in to where it stands";
        EXPECT_EQ(chips[0]->getOpacity(), 255);

        controller->PushAnimation(CBJAnimationDoubleBet::Create(stack, chips[1], engine::Point(25, 0)));
        Play();
        Advance(0.6);
        EXPECT_TRUE(chips[1]->isVisible());
        EXPECT_EQ(chips[1]->getOpacity(), 255);

        // The whole stack moves to (500, 600) while its chips fade. The opacity is checked on each
        // chip, not on the stack.
        controller->PushAnimation(CBJAnimationLoseChips::Create(stack, engine::Point(500, 600)));
        Play();
        Advance(1.1);
        EXPECT_TRUE(stack->getPosition().nearly(engine::Point(500, 600)));
        EXPECT_EQ(chips[0]->getOpacity(), 0);
        EXPECT_EQ(chips[1]->getOpacity(), 0);
        stack->removeFromParent();
    }
}

TEST_F(TableStepsTest, WonStacksAllGoToTheWinner)
{
    Poco::AutoPtr<blackjack::storage::CBJRoom> room(new blackjack::storage::CBJRoom());
    room->GetMinBet() = 100;
    CBJChipLayer* bet = CBJChipLayer::MakeLayerWithData(room, 2, 100);
    CBJChipLayer* pay = CBJChipLayer::MakeLayerWithData(room, 2, 100);
    view->addChild(bet);
    view->addChild(pay);
    // The two stacks start apart, the bet at the origin and the payout at (500, 600), so ending at
    // the same point shows that both were moved.
    pay->setPosition(engine::Point(500, 600));
    controller->PushAnimation(CBJAnimationWinChips::Create({bet, pay}, engine::Point(90, 300)));
    Play();
    Advance(1.1);
    EXPECT_TRUE(bet->getPosition().nearly(engine::Point(90, 300)));
    EXPECT_TRUE(pay->getPosition().nearly(engine::Point(90, 300)));
}

} // namespace

