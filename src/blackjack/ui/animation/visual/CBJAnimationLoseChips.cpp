/*
 * Reuses the win animation for a single stack, so the move, the fade and the 1 s duration come
 * from the base class.
 */
#include "blackjack/ui/animation/visual/CBJAnimationLoseChips.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/layer/CBJChipLayer.h"

namespace blackjack
{
namespace ui
{

// A null stack is dropped by the base constructor, leaving Run with empty lists.
CBJAnimationLoseChips::CBJAnimationLoseChips(CBJChipLayer* chips, const engine::Point& target)
    : CBJAnimationWinChips({chips}, target)
{
}

CBJAnimationLoseChips* CBJAnimationLoseChips::Create(CBJChipLayer* chips, const engine::Point& target)
{
    return QVTemplate::ui::Autoreleased(new CBJAnimationLoseChips(chips, target));
}

} // namespace ui
} // namespace blackjack
