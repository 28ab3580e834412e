/*
 * Default handler behaviour: began declines the touch, the other events do nothing, and
 * destruction unregisters the delegate so the dispatcher keeps no dangling pointer.
 */
#include "engine/touch/TouchDelegate.h"

#include "engine/base/Director.h"
#include "engine/touch/TouchDispatcher.h"

namespace engine {

TouchDelegate::~TouchDelegate()
{
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

bool TouchDelegate::onTouchBegan(Touch*)
{
    return false;
}

void TouchDelegate::onTouchMoved(Touch*) {}
void TouchDelegate::onTouchEnded(Touch*) {}
void TouchDelegate::onTouchCancelled(Touch*) {}

} // namespace engine
