#pragma once
#include <Poco/Event.h>
#include <Poco/Mutex.h>

namespace QVFramework
{

// The continue gate of one job. A job body asks isContinue() between chunks; an owner that
// wants the running job to end early closes the gate for good with stop().
class JobState
{
public:
    enum
    {
        STATE_OPEN = 0,
        STATE_STOPPED = 3,
    };

    JobState();
    JobState(const JobState&) = delete;
    JobState& operator=(const JobState&) = delete;

    // False at once when stopped; otherwise waits for the gate and reports whether the job
    // may still go on.
    bool isContinue();

    int getState() const;
    void setState(int state);
    // Marks the job stopped and opens the gate so that a body held at it sees the stop.
    void stop();

    // Hold and release a body at its next isContinue().
    void closeGate();
    void openGate();

private:
    int m_iState;
    Poco::Event m_gate;
    mutable Poco::Mutex m_mutex;
};

} // namespace QVFramework
