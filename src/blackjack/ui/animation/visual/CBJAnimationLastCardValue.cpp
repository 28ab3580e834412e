/*
 * Marks the current player's hands that tie with the dealer and builds one badge action for each.
 * Run first checks the game data and the view down to the dealer's badge, then walks the hands by
 * index alongside their layers. The dealer's badge is handled last, because its image depends on
 * whether any hand tied. The checks that return false come before the first badge is changed.
 */
#include "blackjack/ui/animation/visual/CBJAnimationLastCardValue.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/storage/CBJCards.h"
#include "blackjack/storage/CBJDealer.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/animation/visual/CBJSpriteAnimationFactory.h"
#include "blackjack/ui/layer/CBJCardValueLayer.h"
#include "blackjack/ui/layer/CBJCardsLayer.h"
#include "blackjack/ui/layer/CBJDealerLayer.h"
#include "blackjack/ui/layer/CBJHandLayer.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Array.h"
#include "engine/nodes/Layer.h"

namespace blackjack
{
namespace ui
{

CBJAnimationLastCardValue::CBJAnimationLastCardValue(const storage::CBJGameInfoPtr& gameInfo, CBJInGameView* view)
    : m_spGameInfo(gameInfo), m_pView(view)
{
    // At 0 the factory returns just its zero-length delay; the badges shake only if the duration
    // is raised to about 0.2 s or more.
    SetDuration(0.0f);
}

CBJAnimationLastCardValue* CBJAnimationLastCardValue::Create(const storage::CBJGameInfoPtr& gameInfo,
                                                             CBJInGameView* view)
{
    return QVTemplate::ui::Autoreleased(new CBJAnimationLastCardValue(gameInfo, view));
}

bool CBJAnimationLastCardValue::Run(CBJAnimationQueue* queue)
{
    if (m_spGameInfo.isNull() || !m_pView)
        return false;
    Poco::SharedPtr<storage::CBJPlayer> user = m_spGameInfo->GetCurrentPlayer();
    // A negative position cannot index the seat list, so it is rejected along with users who are
    // not playing.
    if (user.isNull() || !user->IsPlaying() || user->GetPosition() < 0)
        return false;
    const std::vector<CBJCardsLayer*> seats = m_pView->GetCardsLayerList();
    const int seat = user->GetPosition();
    if (seat >= static_cast<int>(seats.size()) || !seats[seat])
        return false;
    CBJDealerLayer* dealerLayer = m_pView->GetDealerLayer();
    Poco::SharedPtr<storage::CBJDealer> dealer = m_spGameInfo->GetDealer();
    Poco::SharedPtr<storage::CBJCards> dealerHand =
        dealer.isNull() ? Poco::SharedPtr<storage::CBJCards>() : dealer->GetCards(0);
    // Later code dereferences the dealer's badge and hand without further checks and relies on
    // this test.
    if (!dealerLayer || !dealerLayer->GetCardValueLayer() || dealerHand.isNull())
        return false;
    const int dealerTotal = dealerHand->GetSecondCombinationValue();
    const float d = GetDuration();

    engine::Array* nodes = engine::Array::create();
    engine::Array* actions = engine::Array::create();
    const std::vector<CBJHandLayer*> handLayers = seats[seat]->GetHandsList();
    bool anyPush = false;
    const storage::CBJPerson::CardsList hands = user->GetCardsList();
    for (size_t i = 0; i < hands.size(); ++i)
    {
        // A push needs equal totals, a dealer who is not bust and no natural on either side. With
        // the dealer at 19, hands of 19 and 20 give the first a push badge and leave the second
        // alone.
        const Poco::SharedPtr<storage::CBJCards>& hand = hands[i];
        if (hand.isNull() || dealerHand->IsBust() || hand->GetSecondCombinationValue() != dealerTotal ||
            dealerHand->IsDealerNaturalBlackJack() || hand->IsNaturalBlackJack())
            continue;
        // The two lists may differ in length, so a tied hand without a complete layer is skipped
        // and does not set anyPush.
        if (i >= handLayers.size() || !handLayers[i] || !handLayers[i]->GetCardValueLayer() ||
            !handLayers[i]->GetCardValueLayer()->GetAnimationLayer())
            continue;
        CBJCardValueLayer* badge = handLayers[i]->GetCardValueLayer();
        nodes->addObject(badge->GetAnimationLayer());
        actions->addObject(CBJSpriteAnimationFactory::CreateCardValueAnimation(d));
        badge->SetCardValueImage(CBJCardValueLayer::eCARD_VALUE_PUSH);
        anyPush = true;
    }
    CBJCardValueLayer* dealerBadge = dealerLayer->GetCardValueLayer();
    if (anyPush)
        dealerBadge->SetCardValueImage(CBJCardValueLayer::eCARD_VALUE_PUSH);
    if (dealerBadge->GetAnimationLayer())
    {
        nodes->addObject(dealerBadge->GetAnimationLayer());
        actions->addObject(CBJSpriteAnimationFactory::CreateCardValueAnimation(d));
    }
    return RunAnimation(queue, nodes, actions);
}

} // namespace ui
} // namespace blackjack
