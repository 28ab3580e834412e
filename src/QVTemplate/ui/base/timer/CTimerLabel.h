#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"
#include "QVTemplate/ui/base/timer/CTimerAbstract.h"

#include <string>

namespace QVTemplate { namespace ui {

class ITimerHandler;

// A label showing a time length that counts up or down once a second. Every tick recomputes
// from the wall clock and the target time, so a label that was stopped, hidden or starved of
// frames shows the right time on its next tick and ends at the right moment.
class CTimerLabel : public CLabel, public CTimerAbstract, public TNodeBindable<CTimerLabel, CLabelLoader>
{
public:
    CTimerLabel();
    ~CTimerLabel() override;

    static CTimerLabel* create();

    virtual void SetTimerSec(const int& seconds);
    virtual const int& GetTimerSec() const;
    virtual int& GetTimerSec();
    virtual void SetTimerHandler(ITimerHandler* handler);
    virtual void SetTimerFormat(const std::string& format);
    virtual const std::string& GetTimerFormat() const;
    virtual std::string& GetTimerFormat();
    void StartTimer(const float& seconds) override;
    void StopTimer() override;
    void ResetTimer() override;
    void ResumeTimer() override;
    virtual void ScheduleUpdate();
    virtual void UnscheduleUpdate();
    virtual void UpdateTimer(float dt);
    virtual void RefreshLabelString();
    // The timer runs on its own one-second schedule; the frame update does nothing.
    void update(float dt) override;

private:
    ITimerHandler* m_pTimerHandler; // not owned
    int m_iTimerSec;
    std::string m_strTimerFormat;
};

}} // namespace QVTemplate::ui
