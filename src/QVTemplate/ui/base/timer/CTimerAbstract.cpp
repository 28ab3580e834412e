#include "QVTemplate/ui/base/timer/CTimerAbstract.h"

#include <ctime>
#include <utility>

namespace QVTemplate { namespace ui {

namespace {
// Read and replaced on the render thread only, like every timer.
CTimerAbstract::WallClock& Clock()
{
    static CTimerAbstract::WallClock* clock = new CTimerAbstract::WallClock();
    return *clock;
}
} // namespace

CTimerAbstract::CTimerAbstract() : m_eTimerMode(eTIMER_MODE_COUNT_DOWN), m_fDurationSec(10.0f), m_lTargetTs(0) {}

CTimerAbstract::~CTimerAbstract() {}

void CTimerAbstract::SetTimerMode(const ETimerMode& mode) { m_eTimerMode = mode; }
const CTimerAbstract::ETimerMode& CTimerAbstract::GetTimerMode() const { return m_eTimerMode; }
CTimerAbstract::ETimerMode& CTimerAbstract::GetTimerMode() { return m_eTimerMode; }
void CTimerAbstract::SetTimerDurationSec(const float& seconds) { m_fDurationSec = seconds; }
const float& CTimerAbstract::GetTimerDurationSec() const { return m_fDurationSec; }
float& CTimerAbstract::GetTimerDurationSec() { return m_fDurationSec; }
void CTimerAbstract::SetTimerTargetTs(const long& ts) { m_lTargetTs = ts; }
const long& CTimerAbstract::GetTimerTargetTs() const { return m_lTargetTs; }
long& CTimerAbstract::GetTimerTargetTs() { return m_lTargetTs; }

long CTimerAbstract::Now()
{
    const WallClock& clock = Clock();
    return clock ? clock() : static_cast<long>(std::time(nullptr));
}

void CTimerAbstract::SetWallClock(WallClock clock) { Clock() = std::move(clock); }

}} // namespace QVTemplate::ui
