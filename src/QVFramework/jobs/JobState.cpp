/*
 * Pairs a mutex-guarded state with a manual-reset event as the gate, which starts open; a job body
 * blocks in isContinue() while the gate is closed.
 */
#include "QVFramework/jobs/JobState.h"

namespace QVFramework
{

JobState::JobState() : m_iState(STATE_OPEN), m_gate(Poco::Event::EVENT_MANUALRESET)
{
    m_gate.set();
}

bool JobState::isContinue()
{
    if (getState() == STATE_STOPPED)
        return false;
    m_gate.wait();
    // The state is read again because a stop may have come during the wait.
    return getState() != STATE_STOPPED;
}

int JobState::getState() const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return m_iState;
}

void JobState::setState(int state)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_iState = state;
}

void JobState::stop()
{
    // The state must change before the gate opens, or a released body could still read the old
    // state and go on.
    setState(STATE_STOPPED);
    m_gate.set();
}

void JobState::closeGate()
{
    m_gate.reset();
}

void JobState::openGate()
{
    m_gate.set();
}

} // namespace QVFramework
