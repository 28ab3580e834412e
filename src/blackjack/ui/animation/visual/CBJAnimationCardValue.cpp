/*
 * Puts a card value badge in place and animates it. Text, position and kind are only stored at
 * creation; Run applies them just before starting the animation, so the step leaves the badge
 * untouched until its turn.
 */
#include "blackjack/ui/animation/visual/CBJAnimationCardValue.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/animation/visual/CBJSpriteAnimationFactory.h"
#include "engine/actions/FiniteTimeAction.h"
#include "blackjack/ui/layer/CBJCardValueLayer.h"
#include "engine/nodes/Layer.h"

namespace blackjack
{
namespace ui
{

CBJAnimationCardValue::CBJAnimationCardValue(CBJCardValueLayer* badge, const std::string& text,
                                             const engine::Point& position, int kind)
    : m_spBadge(badge), m_strText(text), m_position(position), m_iKind(kind)
{
    SetDuration(0.5f);
}

CBJAnimationCardValue* CBJAnimationCardValue::Create(CBJCardValueLayer* badge, const std::string& text,
                                                     const engine::Point& position, int kind)
{
    return QVTemplate::ui::Autoreleased(new CBJAnimationCardValue(badge, text, position, kind));
}

bool CBJAnimationCardValue::Run(CBJAnimationQueue* queue)
{
    CBJCardValueLayer* badge = m_spBadge.Get();
    // A missing badge ends the step with false before anything is started.
    if (!badge)
        return false;
    badge->SetCardValueVisible(true);
    badge->SetNewPosition(m_position);
    badge->SetCardValue(m_strText);
    badge->SetCardValueImage(m_iKind);
    // The action runs on the badge's animation layer, while the position above is set on the badge
    // itself.
    return RunAnimation(queue, badge->GetAnimationLayer(),
                        CBJSpriteAnimationFactory::CreateCardValueAnimation(GetDuration()));
}

} // namespace ui
} // namespace blackjack
