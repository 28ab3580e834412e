/*
 * Stores the settings a concrete timer counts with and gives it the current time. The setters
 * neither start, stop nor redraw anything.
 */
#include "QVTemplate/ui/base/timer/CTimerAbstract.h"

#include "QVTemplate/utils/CWallClock.h"

namespace QVTemplate { namespace ui {

// Defaults to a ten second countdown; the target of 0 is only a placeholder until a timer is
// started.
CTimerAbstract::CTimerAbstract() : m_eTimerMode(eTIMER_MODE_COUNT_DOWN), m_fDurationSec(10.0f), m_lTargetTs(0) {}

CTimerAbstract::~CTimerAbstract() {}

void CTimerAbstract::SetTimerMode(const ETimerMode& mode) { m_eTimerMode = mode; }
const CTimerAbstract::ETimerMode& CTimerAbstract::GetTimerMode() const { return m_eTimerMode; }
// The non-const getters return the member itself, so callers can change it without the setter.
CTimerAbstract::ETimerMode& CTimerAbstract::GetTimerMode() { return m_eTimerMode; }
void CTimerAbstract::SetTimerDurationSec(const float& seconds) { m_fDurationSec = seconds; }
const float& CTimerAbstract::GetTimerDurationSec() const { return m_fDurationSec; }
float& CTimerAbstract::GetTimerDurationSec() { return m_fDurationSec; }
void CTimerAbstract::SetTimerTargetTs(const long& ts) { m_lTargetTs = ts; }
const long& CTimerAbstract::GetTimerTargetTs() const { return m_lTargetTs; }
long& CTimerAbstract::GetTimerTargetTs() { return m_lTargetTs; }

long CTimerAbstract::Now() { return static_cast<long>(utils::CWallClock::Now()); }

}} // namespace QVTemplate::ui
