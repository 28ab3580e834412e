/*
 * Shows one hand of a seat and turns game events into queued animations: cards being dealt, chips
 * being bet, and stacks moving to the player or the dealer. The cards are children of a clip node,
 * while the badge and the chip stacks sit directly on the layer. Totals are read from the stored
 * hand for this seat and hand index, not from the sprites. A bet has to be placed before doubling,
 * insurance or a result can do anything, since those methods return early without a bet stack. For
 * a split, RemoveLastCard on one hand supplies the sprite for AddFirstCard on another.
 */
#include "blackjack/ui/layer/CBJHandLayer.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "blackjack/storage/CBJCard.h"
#include "blackjack/storage/CBJCards.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/animation/visual/CBJAnimationBet.h"
#include "blackjack/ui/animation/visual/CBJAnimationDistributeCard.h"
#include "blackjack/ui/animation/visual/CBJAnimationDoubleBet.h"
#include "blackjack/ui/animation/visual/CBJAnimationLoseChips.h"
#include "blackjack/ui/animation/visual/CBJAnimationWinChips.h"
#include "blackjack/ui/layer/CBJCardValueLayer.h"
#include "blackjack/ui/layer/CBJChipLayer.h"
#include "blackjack/ui/layer/CBJDealerLayer.h"
#include "blackjack/ui/widget/CBJClipNode.h"
#include "blackjack/utils/CBJHelper.h"
#include "engine/actions/motion/MoveBy.h"
#include "engine/nodes/Sprite.h"

namespace blackjack
{
namespace ui
{

namespace
{
const engine::Point kBadgePosition(13, 5);
const engine::Point kClippedBadgePosition(13, 30);
const engine::Point kChipOffset(100, 0);
const engine::Point kDoubleOffset(0, 100);
const engine::Point kInsuranceOffset(30, -30);

// Walks from the controller to the game, the player and the hand, and gives null as soon as one of
// them is missing, so callers need a single null check.
Poco::SharedPtr<storage::CBJCards> SeatHand(const CBJInGameViewControllerPtr& controller, int seat, int hand)
{
    storage::CBJGameInfoPtr game = controller.isNull() ? storage::CBJGameInfoPtr() : controller->GetGameInfo();
    Poco::SharedPtr<storage::CBJPlayer> player = game.isNull() ? Poco::SharedPtr<storage::CBJPlayer>()
                                                               : game->GetPlayerByPos(seat);
    return player.isNull() ? Poco::SharedPtr<storage::CBJCards>() : player->GetCards(hand);
}
} // namespace

CBJHandLayer::CBJHandLayer()
    : CBJBaseLayer("CBJHandLayer"), m_pBadge(nullptr), m_pBetChips(nullptr), m_pInsuranceChips(nullptr),
      m_pView(nullptr), m_pClipNode(nullptr), m_cardOrigin(10, 10), m_badgeHome(kBadgePosition), m_iLastJitter(0),
      m_iSeat(0), m_iHand(0), m_bSplit(false), m_bClipped(false)
{
}

CBJHandLayer::~CBJHandLayer() = default;

// Gives null when the layer can't be made or when InitWithData fails, so a returned layer has its
// clip node and can take cards.
CBJHandLayer* CBJHandLayer::MakeLayerWithData(CBJInGameView* view, const Poco::AutoPtr<storage::CBJRoom>& room,
                                              int seat, int hand)
{
    CBJHandLayer* layer = MakeLayer<CBJHandLayer>();
    if (layer && !layer->InitWithData(view, room, seat, hand))
        return nullptr;
    return layer;
}

bool CBJHandLayer::Init()
{
    if (!CBJBaseLayer::Init())
        return false;
    // InitWithData calls Init, so this guard keeps a repeated Init from adding a second badge over
    // the first.
    if (!m_pBadge)
    {
        m_pBadge = MakeLayer<CBJCardValueLayer>();
        if (m_pBadge)
        {
            m_pBadge->setPosition(kBadgePosition);
            addChild(m_pBadge, Z_ORDER_CARD_VALUE);
        }
    }
    return true;
}

bool CBJHandLayer::InitWithData(CBJInGameView* view, const Poco::AutoPtr<storage::CBJRoom>& room, int seat,
                                int hand)
{
    if (!Init())
        return false;
    m_pView = view;
    m_spRoom = room;
    m_iSeat = seat;
    m_iHand = hand;
    if (!m_pClipNode)
    {
        m_pClipNode = CBJClipNode::Create();
        // Without the clip node the cards would have no parent, so setup fails here.
        if (!m_pClipNode)
            return false;
        m_pClipNode->setPosition(engine::Point());
        addChild(m_pClipNode, Z_ORDER_CARDS);
    }
    return true;
}

void CBJHandLayer::onEnter()
{
    // The conversion depends on where the layer sits in the scene, so the chip point is worked out
    // on entering and not in InitWithData.
    CBJBaseLayer::onEnter();
    if (m_pView)
        m_chipPoint = convertToNodeSpace(m_pView->GetDefaultChipBetNodePosition(m_iSeat));
}

engine::Point CBJHandLayer::ViewPointHere(const engine::Point& world) const
{
    return const_cast<CBJHandLayer*>(this)->convertToNodeSpace(world);
}

engine::Point CBJHandLayer::DealerPosition() const
{
    return m_pView ? ViewPointHere(m_pView->GetDefaultDealerChipPosition()) : engine::Point();
}

engine::Point CBJHandLayer::PlayerPosition() const
{
    return m_pView ? ViewPointHere(m_pView->GetDefaulPlayerGiftPosition(m_iSeat)) : engine::Point();
}

// Names a card by its remainder after division by 13, for the debug line in
// UpdateCardValueAndPosition: 13 gives 'K', 27 leaves 1 and gives 'A', 23 leaves 10 and gives
// '10'.
std::string CBJHandLayer::GetCardString(int code)
{
    switch (code % 13)
    {
    case 0:
        return "'K'";
    case 1:
        return "'A'";
    case 11:
        return "'J'";
    case 12:
        return "'Q'";
    default:
        return "'" + std::to_string(code % 13) + "'";
    }
}

int CBJHandLayer::RandomDeltaYPosition()
{
    // Cards of a split hand lie level, and m_iLastJitter is left as it was. Otherwise the sign
    // alternates as in the dealer's layer: an r of 1 gives 2, then an r of 0 gives -1.
    if (m_bSplit)
        return 0;
    const int r = utils::CBJHelper::GetRandomNumber(2);
    m_iLastJitter = m_iLastJitter > 0 ? -(r + 1) : r + 1;
    return m_iLastJitter;
}

void CBJHandLayer::AddNewCard(int suit, int value)
{
    if (value == 0 || suit < 1 || suit > 4 || !m_pClipNode)
        return;
    engine::Sprite* card = engine::Sprite::create(CBJDealerLayer::GetCardImage(suit, value));
    if (!card)
        return;
    const int dealt = static_cast<int>(m_vCards.size());
    const engine::Size size = card->getContentSize();
    const int jitter = RandomDeltaYPosition();
    // The index is the count before this card is stored. With a width of 80 the third card gets x
    // = 10 + 40 + 30 * 2 = 110; the casts cut both coordinates to whole points.
    const engine::Point target(
        static_cast<float>(static_cast<int>(m_cardOrigin.x + size.width / 2 + kCardSpacing * dealt)),
        static_cast<float>(static_cast<int>(m_cardOrigin.y + size.height / 2 + jitter)));
    card->setPosition(m_pView ? ViewPointHere(m_pView->GetDefaultDealerChipPosition()) : engine::Point());
    card->setAnchorPoint(engine::Point(0.5f, 0.5f));
    // The parent is the clip node, not the layer, so that Clip can cut and lower all the cards
    // together.
    m_pClipNode->addChild(card);
    m_vCards.push_back(card);
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->PushAnimation(CBJAnimationDistributeCard::Create(m_pBadge, {card}, {target}));
    // The badge moves right with the count, to x = 13 + 30 * 2 = 73 for two cards, but keeps its
    // current y so that the height set by Clip isn't lost.
    const float badgeY = m_pBadge ? m_pBadge->getPositionY() : kBadgePosition.y;
    UpdateCardValueAndPosition(
        engine::Point(static_cast<float>(13 + kCardSpacing * static_cast<int>(m_vCards.size())), badgeY), false);
}

engine::Sprite* CBJHandLayer::RemoveLastCard()
{
    // The hand counts as split from here on, even if it holds no card to give.
    m_bSplit = true;
    SetCardValueVisible(false);
    if (m_vCards.empty())
        return nullptr;
    engine::Sprite* card = m_vCards.back();
    m_vCards.pop_back();
    // Leaving the parent drops the parent's reference, which could be the last one, so the sprite
    // is retained first. The caller should release it once it has a new parent.
    card->retain();
    if (card->getParent())
        card->removeFromParentAndCleanup(false);
    return card;
}

// Puts the card straight into the first slot without a queued step. It appends to m_vCards, so the
// hand must be empty for the card to be its first, and the sprite must have no parent, as
// RemoveLastCard leaves it. The next AddNewCard then uses the second slot.
void CBJHandLayer::AddFirstCard(engine::Sprite* card)
{
    m_bSplit = true;
    if (!card || !m_pClipNode)
        return;
    const engine::Size size = card->getContentSize();
    card->setPosition(engine::Point(m_cardOrigin.x + size.width / 2, m_cardOrigin.y + size.height / 2));
    m_pClipNode->addChild(card);
    m_vCards.push_back(card);
}

void CBJHandLayer::UpdateCardValueAndPosition(const engine::Point& point, bool animate)
{
    // A single card shows no total, and m_badgeHome isn't changed either.
    if (m_vCards.size() < 2 || !m_pBadge)
        return;
    Poco::SharedPtr<storage::CBJCards> hand = SeatHand(GetViewController(), m_iSeat, m_iHand);
    if (hand.isNull())
        return;
    // A hand that counts two ways shows both totals with a slash between them; a bust replaces the
    // text further down.
    std::string text = hand->HasTwoCombination() ? std::to_string(hand->GetFirstCombinationValue()) + " / " +
                                                       std::to_string(hand->GetSecondCombinationValue())
                                                 : std::to_string(hand->GetSecondCombinationValue());
    int kind = CBJCardValueLayer::eCARD_VALUE_TOTAL;
    if (hand->IsNaturalBlackJack())
        kind = CBJCardValueLayer::eCARD_VALUE_BLACKJACK;
    else if (hand->IsBust())
    {
        kind = CBJCardValueLayer::eCARD_VALUE_BUST;
        text = "BUST";
    }
    // Kept so that AnimateCardValue can refresh the badge at the same place and
    // StopAnimateCardValue can put it back there.
    m_badgeHome = point;
    std::string cards;
    for (const auto& card : hand->GetCards())
        if (!card.isNull())
            cards += GetCardString(card->GetCardActualValue()) + " ";
    QV_LOG_DEBUG("CBJHandLayer - Player[%d] - Cards Of Deck[%d]: %s - Result Card Value = %s", m_iSeat, m_iHand,
                 cards.c_str(), text.c_str());
    m_pBadge->UpdateCardValueAndPosition(text, kind, point, animate);
}

void CBJHandLayer::AnimateCardValue()
{
    UpdateCardValueAndPosition(m_badgeHome, true);
}

void CBJHandLayer::StopAnimateCardValue()
{
    if (!m_pBadge)
        return;
    // Stopping an action can leave the badge partway through a move, so it is then set back to its
    // home.
    m_pBadge->stopAllActions();
    m_pBadge->setPosition(m_badgeHome);
}

void CBJHandLayer::SetCardValueVisible(bool visible)
{
    if (m_pBadge)
        m_pBadge->SetCardValueVisible(visible);
}

// Picks the badge image by priority: a natural comes first, then the active state, then a bust. An
// active hand that is bust therefore still gets the active image, and a missing hand counts as
// neither natural nor bust.
void CBJHandLayer::SetCardValueActive(bool active)
{
    if (!m_pBadge)
        return;
    m_pBadge->SetIsActiveHand(active);
    Poco::SharedPtr<storage::CBJCards> hand = SeatHand(GetViewController(), m_iSeat, m_iHand);
    const bool natural = !hand.isNull() && hand->IsNaturalBlackJack();
    int kind = CBJCardValueLayer::eCARD_VALUE_TOTAL;
    if (active && !natural)
        kind = CBJCardValueLayer::eCARD_VALUE_ACTIVE;
    else if (natural)
        kind = CBJCardValueLayer::eCARD_VALUE_BLACKJACK;
    else if (!hand.isNull() && hand->IsBust())
        kind = CBJCardValueLayer::eCARD_VALUE_BUST;
    m_pBadge->SetCardValueImage(kind);
}

void CBJHandLayer::Bet(long long amount)
{
    CBJChipLayer* stack = CBJChipLayer::MakeLayerWithData(m_spRoom, m_iSeat, amount);
    if (!stack)
        return;
    // A stack of an earlier bet on this hand stays where it is.
    m_pBetChips = stack;
    addChild(stack, Z_ORDER_CHIP_LAYER);
    // A chip point of 0, 0 is taken as not yet worked out, as when a bet comes before onEnter, so
    // it is computed now.
    if (m_chipPoint.x == 0 && m_chipPoint.y == 0 && m_pView)
        m_chipPoint = convertToNodeSpace(m_pView->GetDefaultChipBetNodePosition(m_iSeat));
    stack->setPosition(m_chipPoint);
    QV_LOG_DEBUG("CBJHandLayer::Bet - chip layer pos(%f, %f)", stack->getPositionX(), stack->getPositionY());
    const std::vector<engine::Sprite*> chips = stack->GetChipSpriteList();
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->PushAnimation(
            CBJAnimationBet::Create(stack, kChipOffset, chips.empty() ? nullptr : chips[0], nullptr));
}

// Needs a bet on this hand. The stack goes 30 points right of and 30 below the seat's chip point,
// so a point of (200, 100) gives (230, 70).
void CBJHandLayer::BuyInsurance(long long amount)
{
    if (!m_pBetChips)
        return;
    CBJChipLayer* stack = CBJChipLayer::MakeLayerWithData(m_spRoom, m_iSeat, amount);
    if (!stack)
        return;
    m_pInsuranceChips = stack;
    const engine::Point seatChips =
        m_pView ? convertToNodeSpace(m_pView->GetDefaultChipBetNodePosition(m_iSeat)) : engine::Point();
    stack->setPosition(engine::Point(seatChips.x + kInsuranceOffset.x, seatChips.y + kInsuranceOffset.y));
    addChild(stack, Z_ORDER_INSURANCE_CHIP_LAYER);
    const std::vector<engine::Sprite*> chips = stack->GetChipSpriteList();
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->PushAnimation(
            CBJAnimationBet::Create(stack, kChipOffset, chips.empty() ? nullptr : chips[0], nullptr));
}

void CBJHandLayer::DoubleBet()
{
    if (!m_pBetChips)
        return;
    const std::vector<engine::Sprite*> chips = m_pBetChips->GetChipSpriteList();
    // Bet brings in the first chip; doubling needs the second, so a stack without one queues
    // nothing.
    if (chips.size() < 2 || !chips[1])
        return;
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->PushAnimation(CBJAnimationDoubleBet::Create(m_pBetChips, chips[1], kDoubleOffset));
}

// Builds a stack of the same amount as the given one, which must not be null, and places it at the
// dealer ready to travel to the player.
CBJChipLayer* CBJHandLayer::MakePayout(CBJChipLayer* from)
{
    CBJChipLayer* payout = CBJChipLayer::MakeLayerWithData(m_spRoom, m_iSeat, from->GetBetAmount());
    if (!payout)
        return nullptr;
    const std::vector<engine::Sprite*> chips = payout->GetChipSpriteList();
    if (!chips.empty() && chips[0])
    {
        // The chips of a new stack start hidden, so the first is shown here; otherwise the payout
        // would travel unseen.
        chips[0]->setVisible(true);
        chips[0]->setOpacity(255);
    }
    payout->setPosition(DealerPosition());
    addChild(payout, Z_ORDER_CHIP_LAYER);
    return payout;
}

void CBJHandLayer::WinBet()
{
    if (!m_pBetChips)
        return;
    // The stake and the payout go to the player in one step. If no payout can be made, the stake
    // still goes back alone.
    std::vector<CBJChipLayer*> stacks{m_pBetChips};
    if (CBJChipLayer* payout = MakePayout(m_pBetChips))
        stacks.push_back(payout);
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->PushAnimation(CBJAnimationWinChips::Create(stacks, PlayerPosition()));
}

// Uses the same step as a win but with the stake alone, so the player gets the bet back and no
// payout.
void CBJHandLayer::PushBet()
{
    if (!m_pBetChips)
        return;
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->PushAnimation(CBJAnimationWinChips::Create({m_pBetChips}, PlayerPosition()));
}

void CBJHandLayer::LoseBet()
{
    if (!m_pBetChips)
        return;
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->PushAnimation(CBJAnimationLoseChips::Create(m_pBetChips, DealerPosition()));
}

// With a dealer blackjack this settles the main bet as well: a natural in the seat's hand 0 gets
// its bet back, anything else loses it. If the insurance is lost, the main bet is left for a later
// call to settle.
void CBJHandLayer::ShowInsuranceResult(bool won)
{
    if (!m_pBetChips)
        return;
    if (won)
    {
        Poco::SharedPtr<storage::CBJCards> first = SeatHand(GetViewController(), m_iSeat, 0);
        if (!first.isNull() && first->IsNaturalBlackJack())
            PushBet();
        else
            LoseBet();
    }
    if (!m_pInsuranceChips)
        return;
    CBJInGameViewControllerPtr controller = GetViewController();
    if (controller.isNull())
        return;
    if (won)
    {
        std::vector<CBJChipLayer*> stacks{m_pInsuranceChips};
        if (CBJChipLayer* payout = MakePayout(m_pInsuranceChips))
            stacks.push_back(payout);
        controller->PushAnimation(CBJAnimationWinChips::Create(stacks, PlayerPosition()));
    }
    else
    {
        // The step carries chips to whatever point it is given, so a lost insurance stack uses it
        // with the dealer's position.
        controller->PushAnimation(CBJAnimationWinChips::Create({m_pInsuranceChips}, DealerPosition()));
    }
}

void CBJHandLayer::Clip(bool animated)
{
    if (m_bClipped || !m_pClipNode)
        return;
    // The badge goes up from y 5 to y 30 while the cards go down by 50.
    if (m_pBadge)
        m_pBadge->setPosition(kClippedBadgePosition);
    m_pClipNode->setClipsToBounds(true);
    m_pClipNode->SetClippingRegion(engine::Rect(0, 90, 1000, 1000));
    if (animated)
        m_pClipNode->runAction(engine::MoveBy::create(0.5f, engine::Point(0, -50)));
    else
        m_pClipNode->setPosition(engine::Point(m_pClipNode->getPositionX(), m_pClipNode->getPositionY() - 50));
    // Without this flag a second call would lower the cards by another 50 points.
    m_bClipped = true;
}

} // namespace ui
} // namespace blackjack
