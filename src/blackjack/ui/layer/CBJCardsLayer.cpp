/*
 * Keeps the hands of one seat as child layers and passes bets, cards and results on to the hand
 * with the given index. Clear must come first, as it makes the one hand that bets, splits and
 * snapshots start from. A split moves a card to a new hand, spreads the hands and repeats the last
 * bet, while ShowSnapshot rebuilds the same picture directly from the stored player. Animations
 * and bet label changes are queued on the view controller, so they appear in turn and not at the
 * moment of the call.
 */
#include "blackjack/ui/layer/CBJCardsLayer.h"

#include "QVTemplate/manager/CCore.h"
#include "blackjack/storage/CBJCard.h"
#include "blackjack/storage/CBJCards.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/animation/TBJAnimationInvoke.h"
#include "blackjack/ui/animation/TBJRefCountPtr.h"
#include "blackjack/ui/animation/visual/CBJAnimationSplit.h"
#include "blackjack/ui/layer/CBJHandLayer.h"
#include "engine/nodes/Sprite.h"

namespace blackjack
{
namespace ui
{

namespace
{
const int kFirstHandZOrder = 10;
// Vertical shift of a hand per split; ShowSnapshot uses it too, so restored hands land where
// splitting would have sent them.
const float kSplitStep = 25.0f;
const int kPutBetSound = 2003;
} // namespace

CBJCardsLayer::CBJCardsLayer()
    : CBJBaseLayer("CBJCardsLayer"), m_iSeat(0), m_iNextHandZOrder(kFirstHandZOrder), m_llLastBet(0),
      m_pView(nullptr)
{
}

CBJCardsLayer::~CBJCardsLayer() = default;

CBJCardsLayer* CBJCardsLayer::MakeLayerWithData(CBJInGameView* view, const Poco::AutoPtr<storage::CBJRoom>& room,
                                                int seat)
{
    CBJCardsLayer* layer = MakeLayer<CBJCardsLayer>();
    if (layer && !layer->InitWithData(view, room, seat))
        return nullptr;
    return layer;
}

bool CBJCardsLayer::Init()
{
    return CBJBaseLayer::Init();
}

bool CBJCardsLayer::InitWithData(CBJInGameView* view, const Poco::AutoPtr<storage::CBJRoom>& room, int seat)
{
    if (!Init())
        return false;
    m_iSeat = seat;
    m_pView = view;
    m_spRoom = room;
    // Without a view the layer keeps its position.
    if (view)
        setPosition(view->GetDefaultCardsLayerPosition(seat));
    return true;
}

CBJHandLayer* CBJCardsLayer::GetDeckAt(int hand) const
{
    // The null returned for a bad index is what lets the hand operations skip it.
    if (hand < 0 || hand >= static_cast<int>(m_vHands.size()))
        return nullptr;
    return m_vHands[hand];
}

void CBJCardsLayer::AddNewCardToDeck(int hand, int suit, int value)
{
    if (CBJHandLayer* layer = GetDeckAt(hand))
        layer->AddNewCard(suit, value);
}

void CBJCardsLayer::Bet(int hand, long long amount)
{
    CBJHandLayer* layer = GetDeckAt(hand);
    if (!layer)
        return;
    // Remembered because a later split places the same amount on the new hand.
    m_llLastBet = amount;
    layer->Bet(amount);
}

void CBJCardsLayer::QueueBetLabelUpdate()
{
    CBJInGameViewControllerPtr controller = GetViewController();
    if (controller.isNull() || !m_pView)
        return;
    // With no game or no player in the seat the step is still queued, with a total of 0.
    storage::CBJGameInfoPtr game = controller->GetGameInfo();
    Poco::SharedPtr<storage::CBJPlayer> player =
        game.isNull() ? Poco::SharedPtr<storage::CBJPlayer>() : game->GetPlayerByPos(m_iSeat);
    // The total as it stands now, shown when the step's turn comes.
    const long long total = player.isNull() ? 0 : player->GetTotalBetAmount();
    typedef TBJRefCountPtr<CBJInGameView> ViewHold;
    controller->PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold, int, long long>::Create(
        ViewHold(m_pView), &CBJInGameView::UpdateBetValue, m_iSeat, total));
}

void CBJCardsLayer::DoubleBet(int hand)
{
    CBJHandLayer* layer = GetDeckAt(hand);
    if (!layer)
        return;
    layer->DoubleBet();
    // The total is read from the stored player, not from the hand layer, so the player must
    // already carry the doubled bet when this is called.
    QueueBetLabelUpdate();
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    if (!core.isNull())
        core->PlaySound(kPutBetSound, false);
}

void CBJCardsLayer::WinBet(int hand)
{
    if (CBJHandLayer* layer = GetDeckAt(hand))
        layer->WinBet();
}

void CBJCardsLayer::PushBet(int hand)
{
    if (CBJHandLayer* layer = GetDeckAt(hand))
        layer->PushBet();
}

void CBJCardsLayer::LoseBet(int hand)
{
    if (CBJHandLayer* layer = GetDeckAt(hand))
        layer->LoseBet();
}

void CBJCardsLayer::BuyInsurance(int hand, long long amount)
{
    if (CBJHandLayer* layer = GetDeckAt(hand))
        layer->BuyInsurance(amount);
}

void CBJCardsLayer::ShowInsuranceResult(int hand, bool won)
{
    if (CBJHandLayer* layer = GetDeckAt(hand))
        layer->ShowInsuranceResult(won);
}

void CBJCardsLayer::AnimateCardValue(int hand)
{
    if (CBJHandLayer* layer = GetDeckAt(hand))
        layer->AnimateCardValue();
}

void CBJCardsLayer::StopAnimateCardValue(int hand)
{
    if (CBJHandLayer* layer = GetDeckAt(hand))
        layer->StopAnimateCardValue();
}

void CBJCardsLayer::SetCardValueActive(int hand, bool active)
{
    if (CBJHandLayer* layer = GetDeckAt(hand))
        layer->SetCardValueActive(active);
}

CBJHandLayer* CBJCardsLayer::CreateNewDeck()
{
    CBJHandLayer* hand =
        CBJHandLayer::MakeLayerWithData(m_pView, m_spRoom, m_iSeat, static_cast<int>(m_vHands.size()));
    if (!hand)
        return nullptr;
    // Each further hand gets a lower z order: 10, 9, 8.
    addChild(hand, m_iNextHandZOrder--);
    m_vHands.push_back(hand);
    return hand;
}

CBJHandLayer* CBJCardsLayer::CreateNewDeck(int newHand, int fromHand)
{
    CBJHandLayer* from = GetDeckAt(fromHand);
    const int handsAfter = static_cast<int>(m_vHands.size()) + 1;
    // Everything is checked before a hand is added, so a refused split leaves the list as it was.
    if (!from || newHand < 0 || newHand >= handsAfter || from->GetCards().empty())
        return nullptr;
    if (!CreateNewDeck())
        return nullptr;
    CBJHandLayer* created = m_vHands[newHand];
    engine::Sprite* card = from->RemoveLastCard();
    created->AddFirstCard(card);
    DoSplitCardAnimation(fromHand, newHand);
    // Gives up the reference held since RemoveLastCard; it must stay after AddFirstCard, so that
    // the card has its new hand first.
    if (card)
        card->release();
    created->Clip(true);
    // On the split from one hand to two the source is clipped as well; on a split to three only
    // the new hand is.
    if (m_vHands.size() == 2)
        from->Clip(true);
    created->Bet(m_llLastBet);
    QueueBetLabelUpdate();
    return created;
}

// Works on the whole list, whichever hand was split, and takes the last entry as the new hand, so
// that hand must already be in m_vHands.
void CBJCardsLayer::DoSplitCardAnimation(int /*fromHand*/, int /*newHand*/)
{
    if (m_vHands.empty())
        return;
    std::vector<engine::Point> targets;
    engine::Point previous;
    for (size_t i = 0; i < m_vHands.size(); ++i)
    {
        CBJHandLayer* hand = m_vHands[i];
        const bool last = i + 1 == m_vHands.size();
        // The new hand starts beside the one before it.
        if (last)
            hand->setPosition(engine::Point(30, previous.y));
        previous = hand->getPosition();
        // Earlier hands move up 25 and the new one down 25. From one hand at y 0 the targets are
        // 25 and -25; from two resting there, a second split gives 50, 0 and -50.
        targets.emplace_back(0, previous.y + (last ? -kSplitStep : kSplitStep));
    }
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->PushAnimation(CBJAnimationSplit::Create(m_vHands, targets));
}

void CBJCardsLayer::ShowSnapshot(const storage::CBJGameInfoPtr& gameInfo)
{
    if (gameInfo.isNull())
        return;
    Poco::SharedPtr<storage::CBJPlayer> player = gameInfo->GetPlayerByPos(m_iSeat);
    if (player.isNull())
        return;
    const storage::CBJPerson::CardsList hands = player->GetCardsList();
    // The counts take it that Clear has left exactly one hand, so one or two more are added here;
    // the size checks below skip the shift if that does not hold.
    if (hands.size() == 2)
    {
        CreateNewDeck();
        if (m_vHands.size() == 2)
        {
            m_vHands[0]->setPosition(m_vHands[0]->getPosition() + engine::Point(0, kSplitStep));
            m_vHands[1]->setPosition(m_vHands[1]->getPosition() + engine::Point(0, -kSplitStep));
        }
    }
    else if (hands.size() == 3)
    {
        CreateNewDeck();
        CreateNewDeck();
        if (m_vHands.size() == 3)
        {
            // The middle hand stays put and the outer ones go to +50 and -50, as after two
            // animated splits.
            m_vHands[0]->setPosition(m_vHands[0]->getPosition() + engine::Point(0, 2 * kSplitStep));
            m_vHands[2]->setPosition(m_vHands[2]->getPosition() + engine::Point(0, -2 * kSplitStep));
        }
    }
    // Stops at the shorter list, so a hand missing on either side is skipped.
    for (size_t i = 0; i < m_vHands.size() && i < hands.size(); ++i)
    {
        const Poco::SharedPtr<storage::CBJCards>& cards = hands[i];
        if (cards.isNull())
            continue;
        CBJHandLayer* hand = m_vHands[i];
        if (m_vHands.size() > 1)
        {
            hand->Clip(false);
            hand->SetIsSplitDeck(true);
        }
        // Goes through Bet so that m_llLastBet is restored too, ready for a split after the
        // snapshot.
        Bet(static_cast<int>(i), cards->GetBet());
        // Calls the hand directly: this layer's DoubleBet would also play the bet sound and queue
        // a label update.
        if (cards->GetIsDoubled())
            hand->DoubleBet();
        for (const auto& card : cards->GetCards())
            if (!card.isNull())
                AddNewCardToDeck(static_cast<int>(i), static_cast<int>(card->GetSuit()),
                                 static_cast<int>(card->GetCardValue()));
    }
    // Insurance is half the bet in whole numbers, so a bet of 25 gives 12, and it goes on the
    // first hand.
    if (static_cast<int>(gameInfo->GetGameStage()) == 1 && player->GetIsInsuranceBought())
        BuyInsurance(0, player->GetBet() / 2);
}

void CBJCardsLayer::Clear()
{
    // The list holds plain pointers to these children, so it has to be emptied along with them.
    removeAllChildrenWithCleanup(true);
    m_vHands.clear();
    // Reset before CreateNewDeck, so that the first hand gets z order 10 again.
    m_iNextHandZOrder = kFirstHandZOrder;
    m_llLastBet = 0;
    CreateNewDeck();
}

} // namespace ui
} // namespace blackjack
