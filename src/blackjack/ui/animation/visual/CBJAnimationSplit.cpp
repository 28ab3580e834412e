/*
 * Moves several hand layers at once, each straight to its own point. The constructor keeps hands
 * and targets in matching order, and Run builds one move per pair before passing them all to
 * RunAnimation together.
 */
#include "blackjack/ui/animation/visual/CBJAnimationSplit.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/animation/visual/CBJSpriteAnimationFactory.h"
#include "blackjack/ui/layer/CBJHandLayer.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Array.h"

namespace blackjack
{
namespace ui
{

CBJAnimationSplit::CBJAnimationSplit(const std::vector<CBJHandLayer*>& hands,
                                     const std::vector<engine::Point>& targets)
    : m_vTargets(targets)
{
    // Nulls are stored too, so the indices keep matching the targets and Run can detect them.
    for (CBJHandLayer* hand : hands)
        m_vHands.emplace_back(hand);
    SetDuration(0.3f);
}

CBJAnimationSplit* CBJAnimationSplit::Create(const std::vector<CBJHandLayer*>& hands,
                                             const std::vector<engine::Point>& targets)
{
    return QVTemplate::ui::Autoreleased(new CBJAnimationSplit(hands, targets));
}

bool CBJAnimationSplit::Run(CBJAnimationQueue* queue)
{
    if (m_vHands.size() != m_vTargets.size())
        return false;
    engine::Array* nodes = engine::Array::create();
    engine::Array* actions = engine::Array::create();
    for (size_t i = 0; i < m_vHands.size(); ++i)
    {
        // One missing hand cancels the whole split, even after earlier pairs were added, since the
        // lists are passed on only after the loop.
        if (!m_vHands[i])
            return false;
        nodes->addObject(m_vHands[i].Get());
        actions->addObject(CBJSpriteAnimationFactory::CreateSplitCardAnimation(GetDuration(), m_vTargets[i]));
    }
    return RunAnimation(queue, nodes, actions);
}

} // namespace ui
} // namespace blackjack
