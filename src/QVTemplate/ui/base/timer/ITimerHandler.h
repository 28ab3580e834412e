#pragma once

namespace QVTemplate { namespace ui {

// Told by a timer label when its time is up.
class ITimerHandler
{
public:
    virtual void TimeIsUp() = 0;

protected:
    ~ITimerHandler() = default;
};

}} // namespace QVTemplate::ui
