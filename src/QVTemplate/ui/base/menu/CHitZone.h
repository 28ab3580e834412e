#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "engine/layout/ControlLoader.h"
#include "engine/ui/Control.h"

namespace QVTemplate { namespace ui {

// An invisible rectangle (its content size) that reports touches as control events, e.g. a
// support link over a text. Its targets added without a mask get the default events (touch up
// inside unless changed).
class CHitZone : public engine::Control, public TNodeBindable<CHitZone, engine::ControlLoader>
{
public:
    static CHitZone* create();

    CHitZone();
    bool init() override;
    virtual bool InitWithTarget(engine::Object* target, engine::ControlHandler handler);
    virtual bool InitWithTargetAndControlEvents(engine::Object* target, engine::ControlHandler handler,
                                                unsigned events);
    virtual void SetDefaultControlEvents(const unsigned& events);
    virtual const unsigned& GetDefaultControlEvents() const;
    virtual unsigned& GetDefaultControlEvents();
    virtual void AddTarget(engine::Object* target, engine::ControlHandler handler);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

protected:
    unsigned m_uiDefaultControlEvents;
};

}} // namespace QVTemplate::ui
