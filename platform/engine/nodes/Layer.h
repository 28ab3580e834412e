#pragma once
// A full-window node that can take touches. With touch enabled it registers a targeted
// handler (priority getTouchPriority(), swallowing) when it enters the stage and
// unregisters when it leaves; override registerWithTouchDispatcher to register otherwise.

#include "engine/nodes/Node.h"
#include "engine/touch/TouchDelegate.h"

namespace engine {

class Layer : public Node, public TouchDelegate
{
public:
    enum class TouchMode
    {
        AllAtOnce,
        OneByOne,
    };

    static Layer* create();
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    virtual void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return m_touchMode; }
    // Changes the live handler's priority too when registered.
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }

    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

    void onEnter() override;
    void onExit() override;

protected:
    bool m_touchEnabled = false;
    TouchMode m_touchMode = TouchMode::OneByOne;
    int m_touchPriority = 0;
};

} // namespace engine
