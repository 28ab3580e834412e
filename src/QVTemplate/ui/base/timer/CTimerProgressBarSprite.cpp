/*
 * Moves the bar by the share of the duration that a frame's dt makes up, and tells the handler
 * when the bar lands on an armed whole percentage. StartTimer stores the duration, goes through
 * ResetTimer and then schedules update, which unschedules itself once the percentage leaves the
 * range 0 to 100. The mode decides the starting end as well as the direction, so it has to be set
 * before StartTimer.
 */
#include "QVTemplate/ui/base/timer/CTimerProgressBarSprite.h"

#include "QVTemplate/ui/base/timer/ITimerProgressHandler.h"

#include <cmath>

namespace QVTemplate { namespace ui {

CTimerProgressBarSprite::CTimerProgressBarSprite()
    : m_eTimerMode(eTIMER_MODE_FILL), m_fDurationSec(10.0f), m_pHandler(nullptr)
{
}

CTimerProgressBarSprite::~CTimerProgressBarSprite() {}

void CTimerProgressBarSprite::StartTimer(const float& seconds)
{
    m_fDurationSec = seconds;
    // ResetTimer unschedules the update, so it has to run before scheduleUpdate.
    ResetTimer();
    scheduleUpdate();
}

void CTimerProgressBarSprite::ResetTimer()
{
    unscheduleUpdate();
    for (auto& entry : m_mapCallbacks)
        entry.second = false;
    SetPercentage(m_eTimerMode == eTIMER_MODE_FILL ? 0.0f : 100.0f);
}

// Freezes the bar where it stands and leaves the fired flags alone.
void CTimerProgressBarSprite::StopTimer() { unscheduleUpdate(); }

void CTimerProgressBarSprite::SetTimerMode(const ETimerMode& mode) { m_eTimerMode = mode; }
const CTimerProgressBarSprite::ETimerMode& CTimerProgressBarSprite::GetTimerMode() const { return m_eTimerMode; }
CTimerProgressBarSprite::ETimerMode& CTimerProgressBarSprite::GetTimerMode() { return m_eTimerMode; }
void CTimerProgressBarSprite::SetTimerDurationSec(const float& seconds) { m_fDurationSec = seconds; }
const float& CTimerProgressBarSprite::GetTimerDurationSec() const { return m_fDurationSec; }
float& CTimerProgressBarSprite::GetTimerDurationSec() { return m_fDurationSec; }
ITimerProgressHandler* CTimerProgressBarSprite::GetTimerProgressHandler() const { return m_pHandler; }
ITimerProgressHandler* CTimerProgressBarSprite::GetTimerProgressHandler() { return m_pHandler; }
void CTimerProgressBarSprite::SetTimerProgressHandler(ITimerProgressHandler* handler) { m_pHandler = handler; }

// Adding a percentage that has already fired arms it again.
void CTimerProgressBarSprite::AddTimerCallbackAtPercentage(int percentage) { m_mapCallbacks[percentage] = false; }

void CTimerProgressBarSprite::ResetTimerCallbackList() { m_mapCallbacks.clear(); }

void CTimerProgressBarSprite::update(float dt)
{
    // A zero duration is over at once rather than a division by zero.
    const float step = m_fDurationSec > 0.0f ? dt / m_fDurationSec * 100.0f : 101.0f;
    // With a duration of 10 seconds, a frame of 0.5 seconds moves the bar by 5.
    SetPercentage(m_eTimerMode == eTIMER_MODE_FILL ? m_fPercentage + step : m_fPercentage - step);
    if (m_fPercentage > 100.0f || m_fPercentage < 0.0f)
        unscheduleUpdate();
    if (!m_pHandler)
        return;
    const int key = static_cast<int>(std::floor(m_fPercentage));
    auto it = m_mapCallbacks.find(key);
    if (it != m_mapCallbacks.end() && !it->second)
    {
        // Set before the call, because the handler may clear the map through
        // ResetTimerCallbackList and the iterator would then be invalid.
        it->second = true;
        m_pHandler->OnTimerProgress(key);
    }
}

}} // namespace QVTemplate::ui
