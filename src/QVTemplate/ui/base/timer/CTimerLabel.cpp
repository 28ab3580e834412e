/*
 * Shows a running time as text, ticking once a second. StartTimer fixes the target second, and
 * each tick works out the shown value from the wall clock rather than adding up ticks, so late
 * ticks cause no drift. When time is up the label stops ticking and then tells its handler.
 */
#include "QVTemplate/ui/base/timer/CTimerLabel.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/timer/ITimerHandler.h"
#include "QVTemplate/utils/CStringUtil.h"

namespace QVTemplate { namespace ui {

CTimerLabel::CTimerLabel() : m_pTimerHandler(nullptr), m_iTimerSec(0), m_strTimerFormat("%H:%M:%S") {}

CTimerLabel::~CTimerLabel() {}

CTimerLabel* CTimerLabel::create()
{
    CTimerLabel* label = new CTimerLabel();
    if (!label->init())
    {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

void CTimerLabel::SetTimerSec(const int& seconds) { m_iTimerSec = seconds; }
const int& CTimerLabel::GetTimerSec() const { return m_iTimerSec; }
int& CTimerLabel::GetTimerSec() { return m_iTimerSec; }
void CTimerLabel::SetTimerHandler(ITimerHandler* handler) { m_pTimerHandler = handler; }
void CTimerLabel::SetTimerFormat(const std::string& format) { m_strTimerFormat = format; }
const std::string& CTimerLabel::GetTimerFormat() const { return m_strTimerFormat; }
std::string& CTimerLabel::GetTimerFormat() { return m_strTimerFormat; }

void CTimerLabel::StartTimer(const float& seconds)
{
    m_fDurationSec = seconds;
    // The fraction is dropped: 10.9 seconds set the target 10 seconds ahead.
    m_lTargetTs = Now() + static_cast<long>(m_fDurationSec);
    // ResetTimer also stops the ticking, so scheduling has to come after it.
    ResetTimer();
    ScheduleUpdate();
}

void CTimerLabel::ResetTimer()
{
    StopTimer();
    m_iTimerSec = m_eTimerMode == eTIMER_MODE_COUNT_UP ? 0 : static_cast<int>(m_fDurationSec);
    RefreshLabelString();
}

void CTimerLabel::StopTimer() { UnscheduleUpdate(); }

// The target is not moved, so time spent stopped counts as elapsed.
void CTimerLabel::ResumeTimer() { ScheduleUpdate(); }

void CTimerLabel::ScheduleUpdate() { schedule(&CTimerLabel::UpdateTimer, 1.0f); }

void CTimerLabel::UnscheduleUpdate() { unschedule(&CTimerLabel::UpdateTimer); }

// Empty because the counting is done in UpdateTimer, on its own one second schedule.
void CTimerLabel::update(float) {}

void CTimerLabel::UpdateTimer(float)
{
    const long now = Now();
    bool up = false;
    if (m_eTimerMode == eTIMER_MODE_COUNT_UP)
    {
        // With duration 10, target 110 and now 103, this is 10 - 7 = 3 seconds elapsed.
        m_iTimerSec = static_cast<int>(m_fDurationSec - static_cast<float>(m_lTargetTs - now));
        up = static_cast<float>(m_iTimerSec) > m_fDurationSec;
    }
    else
    {
        m_iTimerSec = static_cast<int>(m_lTargetTs - now);
        // Zero does not count as up yet; the first tick past the target does.
        up = m_iTimerSec < 0;
    }
    // Unscheduled before the handler is called, so a handler that starts the timer again keeps its
    // new schedule.
    if (up)
        UnscheduleUpdate();
    RefreshLabelString();
    if (!up)
        return;
    QV_LOG_DEBUG("[CTimerLabel::UpdateTimer]Time is up.");
    if (m_pTimerHandler)
    {
        // The handler may close the screen that holds this label.
        retain();
        m_pTimerHandler->TimeIsUp();
        autorelease();
    }
}

void CTimerLabel::RefreshLabelString() { setString(utils::CStringUtil::FormatTimeLength(m_iTimerSec, m_strTimerFormat)); }

}} // namespace QVTemplate::ui
