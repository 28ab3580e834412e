/*
 * Takes touches that land in the layer's own box and lets the rest pass on. It is registered with
 * the touch dispatcher from onEnter until onExit, so the two must stay paired.
 */
#include "blackjack/ui/widget/CBJButtonBlocker.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "engine/base/Director.h"
#include "engine/touch/Touch.h"
#include "engine/touch/TouchDispatcher.h"

namespace blackjack
{
namespace ui
{

bool CBJButtonBlocker::init()
{
    return engine::Layer::init();
}

void CBJButtonBlocker::onEnter()
{
    engine::Layer::onEnter();
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
        this, engine::TouchDispatcher::kLowestPriority, true);
}

void CBJButtonBlocker::onExit()
{
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    engine::Layer::onExit();
}

bool CBJButtonBlocker::onTouchBegan(engine::Touch* touch)
{
    if (!isVisible() || !touch)
        return false;
    // The bounding box is in the parent's coordinates, so the touch is converted to them first;
    // without a parent its location is used as it is.
    const engine::Point local =
        getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    if (!boundingBox().containsPoint(local))
        return false;
    QV_LOG_DEBUG("CBJButtonBlocker: button is blocked");
    return true;
}

} // namespace ui
} // namespace blackjack
