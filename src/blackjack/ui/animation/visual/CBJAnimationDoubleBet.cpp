/*
 * Plays the entry of one chip sprite, which ends where it stood when the action began. Run shows
 * the chip and hands it to RunAnimation with the factory's jump-and-return action, which uses
 * m_offset as the starting displacement.
 */
#include "blackjack/ui/animation/visual/CBJAnimationDoubleBet.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/animation/visual/CBJSpriteAnimationFactory.h"
#include "blackjack/ui/layer/CBJChipLayer.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/nodes/Sprite.h"

namespace blackjack
{
namespace ui
{

CBJAnimationDoubleBet::CBJAnimationDoubleBet(CBJChipLayer* chips, engine::Sprite* chip, const engine::Point& offset)
    : m_spChips(chips), m_spChip(chip), m_offset(offset)
{
    SetDuration(0.5f);
}

CBJAnimationDoubleBet* CBJAnimationDoubleBet::Create(CBJChipLayer* chips, engine::Sprite* chip,
                                                     const engine::Point& offset)
{
    return QVTemplate::ui::Autoreleased(new CBJAnimationDoubleBet(chips, chip, offset));
}

bool CBJAnimationDoubleBet::Run(CBJAnimationQueue* queue)
{
    if (!m_spChip)
        return false;
    // Fading changes only opacity, so a chip left invisible would not be drawn during the slide.
    m_spChip->setVisible(true);
    return RunAnimation(queue, m_spChip.Get(),
                        CBJSpriteAnimationFactory::CreateChipDoubleBetAnimation(GetDuration(), m_offset));
}

} // namespace ui
} // namespace blackjack
