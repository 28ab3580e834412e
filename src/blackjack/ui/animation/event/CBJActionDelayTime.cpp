/*
 * Makes the queue wait by answering true from Run; the length is read only then, so a pause
 * silenced while queued lasts zero seconds.
 */
#include "blackjack/ui/animation/event/CBJActionDelayTime.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/animation/CBJAnimationQueue.h"
#include "engine/actions/DelayTime.h"

namespace blackjack
{
namespace ui
{

CBJActionDelayTime::CBJActionDelayTime(float seconds)
{
    SetDuration(seconds);
}

CBJActionDelayTime* CBJActionDelayTime::Create(float seconds)
{
    return QVTemplate::ui::Autoreleased(new CBJActionDelayTime(seconds));
}

bool CBJActionDelayTime::Run(CBJAnimationQueue* queue)
{
    if (queue)
        queue->runAction(engine::DelayTime::create(GetDuration()));
    return true;
}

} // namespace ui
} // namespace blackjack
