#pragma once

namespace QVTemplate { namespace ui {

// Told by a timer progress bar when it reaches a whole percentage it was asked to report.
class ITimerProgressHandler
{
public:
    virtual void OnTimerProgress(int percentage) = 0;

protected:
    ~ITimerProgressHandler() = default;
};

}} // namespace QVTemplate::ui
