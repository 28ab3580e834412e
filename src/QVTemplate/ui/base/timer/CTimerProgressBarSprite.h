#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/timer/CProgressBarSprite.h"
#include "QVTemplate/ui/base/timer/CProgressBarSpriteLoader.h"

#include <map>

namespace QVTemplate { namespace ui {

class ITimerProgressHandler;

// A progress bar that fills (0 to 100) or drains (100 to 0) over a duration, frame by frame,
// and reports the armed whole percentages it passes through, each once per reset.
class CTimerProgressBarSprite : public CProgressBarSprite,
                                public TNodeBindable<CTimerProgressBarSprite, CProgressBarSpriteLoader>
{
public:
    enum ETimerMode
    {
        eTIMER_MODE_FILL = 1,
        eTIMER_MODE_DRAIN = 2,
    };

    CTimerProgressBarSprite();
    ~CTimerProgressBarSprite() override;

    virtual void StartTimer(const float& seconds);
    virtual void ResetTimer();
    virtual void StopTimer();
    virtual void SetTimerMode(const ETimerMode& mode);
    virtual const ETimerMode& GetTimerMode() const;
    virtual ETimerMode& GetTimerMode();
    virtual void SetTimerDurationSec(const float& seconds);
    virtual const float& GetTimerDurationSec() const;
    virtual float& GetTimerDurationSec();
    virtual ITimerProgressHandler* GetTimerProgressHandler() const;
    virtual ITimerProgressHandler* GetTimerProgressHandler();
    virtual void SetTimerProgressHandler(ITimerProgressHandler* handler);

    void AddTimerCallbackAtPercentage(int percentage);
    void ResetTimerCallbackList();

    void update(float dt) override;

private:
    ETimerMode m_eTimerMode;
    float m_fDurationSec;
    ITimerProgressHandler* m_pHandler;
    std::map<int, bool> m_mapCallbacks; // percentage -> fired
};

}} // namespace QVTemplate::ui
