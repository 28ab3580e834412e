#pragma once
namespace QVTemplate { namespace ui {

// Interface and state of a timer that counts against the wall clock: a mode, a duration and
// the wall-clock second at which the duration is over.
class CTimerAbstract
{
public:
    enum ETimerMode
    {
        eTIMER_MODE_COUNT_UP = 1,
        eTIMER_MODE_COUNT_DOWN = 2,
    };

    CTimerAbstract();
    virtual ~CTimerAbstract();

    virtual void StartTimer(const float& seconds) = 0;
    virtual void ResumeTimer() = 0;
    virtual void ResetTimer() = 0;
    virtual void StopTimer() = 0;
    virtual void update(float dt) = 0;

    virtual void SetTimerMode(const ETimerMode& mode);
    virtual const ETimerMode& GetTimerMode() const;
    virtual ETimerMode& GetTimerMode();
    virtual void SetTimerDurationSec(const float& seconds);
    virtual const float& GetTimerDurationSec() const;
    virtual float& GetTimerDurationSec();
    virtual void SetTimerTargetTs(const long& ts);
    virtual const long& GetTimerTargetTs() const;
    virtual long& GetTimerTargetTs();

protected:
    // Whole seconds of the wall clock (CWallClock, which tests replace).
    static long Now();

    ETimerMode m_eTimerMode;
    float m_fDurationSec;
    long m_lTargetTs;
};

}} // namespace QVTemplate::ui
