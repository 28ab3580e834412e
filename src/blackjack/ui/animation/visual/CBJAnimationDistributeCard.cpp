/*
 * Deals a set of card sprites by giving each one a move-and-spin action and passing the paired
 * node and action lists to RunAnimation. The constructor copies the sprites and their targets, and
 * Run later matches them by index. Run also hides the total badge and plays the deal sound before
 * it looks at the cards.
 */
#include "blackjack/ui/animation/visual/CBJAnimationDistributeCard.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/animation/visual/CBJSpriteAnimationFactory.h"
#include "blackjack/ui/layer/CBJCardValueLayer.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Array.h"
#include "engine/nodes/Sprite.h"

namespace blackjack
{
namespace ui
{

CBJAnimationDistributeCard::CBJAnimationDistributeCard(CBJCardValueLayer* badge,
                                                       const std::vector<engine::Sprite*>& cards,
                                                       const std::vector<engine::Point>& targets)
    : m_spBadge(badge), m_vTargets(targets)
{
    for (engine::Sprite* card : cards)
        m_vCards.emplace_back(card);
    SetDuration(0.3f);
}

CBJAnimationDistributeCard* CBJAnimationDistributeCard::Create(CBJCardValueLayer* badge,
                                                               const std::vector<engine::Sprite*>& cards,
                                                               const std::vector<engine::Point>& targets)
{
    return QVTemplate::ui::Autoreleased(new CBJAnimationDistributeCard(badge, cards, targets));
}

bool CBJAnimationDistributeCard::Run(CBJAnimationQueue* queue)
{
    // The badge and the sound come before the size check, so they take effect even when Run then
    // returns false. A null badge or an absent core is skipped.
    if (CBJCardValueLayer* badge = m_spBadge.Get())
        badge->SetCardValueVisible(false);
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    if (!core.isNull())
        core->PlaySound(kDealSound, false);
    if (m_vCards.size() != m_vTargets.size())
        return false;
    engine::Array* nodes = engine::Array::create();
    engine::Array* actions = engine::Array::create();
    const float duration = GetDuration();
    for (size_t i = 0; i < m_vCards.size(); ++i)
    {
        // A null card is left out of both lists, so node k still pairs with action k. With cards
        // A, null, C the lists hold A and C, and C still goes to m_vTargets[2].
        engine::Sprite* card = m_vCards[i].Get();
        if (!card)
            continue;
        nodes->addObject(card);
        if (duration <= 0.0f)
            card->setPosition(m_vTargets[i]); // no action: the lists differ and nothing waits
        else
            actions->addObject(CBJSpriteAnimationFactory::CreateDistributeCardAnimation(duration, m_vTargets[i]));
    }
    return RunAnimation(queue, nodes, actions);
}

} // namespace ui
} // namespace blackjack
