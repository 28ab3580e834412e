#pragma once
// What the touch dispatcher calls. began returns true to claim the touch; only the
// claimer gets moved, ended and cancelled. A delegate that dies is unregistered.

namespace engine {

class Touch;

class TouchDelegate
{
public:
    virtual ~TouchDelegate();
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
};

} // namespace engine
