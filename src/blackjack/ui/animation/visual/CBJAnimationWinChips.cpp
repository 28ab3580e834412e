/*
 * Gathers chip stacks at one point, with every stack heading for the same target. Run builds flat
 * node and action lists in which each stack's move is followed by the fades of its visible chips,
 * and both use the same duration so they end together.
 */
#include "blackjack/ui/animation/visual/CBJAnimationWinChips.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/animation/visual/CBJSpriteAnimationFactory.h"
#include "blackjack/ui/layer/CBJChipLayer.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/actions/motion/FadeOut.h"
#include "engine/base/Array.h"
#include "engine/nodes/Sprite.h"

namespace blackjack
{
namespace ui
{

CBJAnimationWinChips::CBJAnimationWinChips(const std::vector<CBJChipLayer*>& stacks, const engine::Point& target)
    : m_target(target)
{
    // Nulls are dropped here, so Run can dereference each entry without a check.
    for (CBJChipLayer* stack : stacks)
        if (stack)
            m_vStacks.emplace_back(stack);
    SetDuration(1.0f);
}

CBJAnimationWinChips* CBJAnimationWinChips::Create(const std::vector<CBJChipLayer*>& stacks,
                                                   const engine::Point& target)
{
    return QVTemplate::ui::Autoreleased(new CBJAnimationWinChips(stacks, target));
}

bool CBJAnimationWinChips::Run(CBJAnimationQueue* queue)
{
    const float d = GetDuration();
    engine::Array* nodes = engine::Array::create();
    engine::Array* actions = engine::Array::create();
    for (const auto& stack : m_vStacks)
    {
        nodes->addObject(stack.Get());
        actions->addObject(CBJSpriteAnimationFactory::CreateChipWinAnimation(d, m_target));
        // Each added node gets exactly one action to keep the lists parallel. A stack with three
        // chips, one of them hidden, adds three pairs: one move and two fades.
        for (engine::Sprite* chip : stack->GetChipSpriteList())
            if (chip && chip->isVisible())
            {
                nodes->addObject(chip);
                actions->addObject(engine::FadeOut::create(d));
            }
    }
    return RunAnimation(queue, nodes, actions);
}

} // namespace ui
} // namespace blackjack
