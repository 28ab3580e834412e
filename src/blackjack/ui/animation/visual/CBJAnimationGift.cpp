/*
 * Sends one sprite to a fixed point while its opacity rises from zero, both over the same
 * duration. Run returns false without using the queue if there is no sprite.
 */
#include "blackjack/ui/animation/visual/CBJAnimationGift.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/animation/visual/CBJSpriteAnimationFactory.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/nodes/Sprite.h"

namespace blackjack
{
namespace ui
{

CBJAnimationGift::CBJAnimationGift(engine::Sprite* gift, const engine::Point& target)
    : m_spGift(gift), m_target(target)
{
    SetDuration(1.0f);
}

CBJAnimationGift* CBJAnimationGift::Create(engine::Sprite* gift, const engine::Point& target)
{
    return QVTemplate::ui::Autoreleased(new CBJAnimationGift(gift, target));
}

bool CBJAnimationGift::Run(CBJAnimationQueue* queue)
{
    engine::Sprite* gift = m_spGift.Get();
    if (!gift)
        return false;
    // Opacity drops to zero before the sprite is shown, so it cannot appear solid ahead of the
    // fade.
    gift->setOpacity(0);
    gift->setVisible(true);
    return RunAnimation(queue, gift, CBJSpriteAnimationFactory::CreateSendGiftAnimation(GetDuration(), m_target));
}

} // namespace ui
} // namespace blackjack
