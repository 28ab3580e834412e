#pragma once
#include "QVFramework/logging/QVLoggerUtil.h"

#include <Poco/Event.h>
#include <Poco/Exception.h>
#include <Poco/Mutex.h>
#include <Poco/RunnableAdapter.h>
#include <Poco/SharedPtr.h>
#include <Poco/Thread.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>

namespace QVFramework
{

// A first-in-first-out queue of jobs served by exactly one worker thread. The worker is a
// thread of the dispatcher's own (not one borrowed from the process-wide pool), so starting
// never fails because other dispatchers hold every pooled thread.
template <class Q> class JobDispatcher
{
public:
    typedef Poco::SharedPtr<Q> QueuedPtr;
    typedef std::pair<int, QueuedPtr> JobEntry;
    typedef std::deque<JobEntry> JobQueue;

    enum EState
    {
        STATE_IDLE = 0,
        STATE_RUNNING = 1,
        STATE_STOPPING = 2,
        STATE_PAUSE_REQUESTED = 3,
        STATE_PAUSED = 4,
    };

    explicit JobDispatcher(const std::string& threadName = "JobDispatcher")
        : m_wakeEvent(Poco::Event::EVENT_MANUALRESET), m_runnable(*this, &JobDispatcher::_runActivity),
          m_strThreadName(threadName), m_bActivityStopped(true), m_bActivityRunning(false),
          m_activityDone(Poco::Event::EVENT_MANUALRESET), m_pauseGate(Poco::Event::EVENT_MANUALRESET),
          m_iState(STATE_IDLE)
    {
        m_pauseGate.set();
        m_activityDone.set();
    }

    JobDispatcher(const JobDispatcher&) = delete;
    JobDispatcher& operator=(const JobDispatcher&) = delete;

    // Jobs still queued are discarded without signalling their trackers: owners whose jobs
    // may have waiters finish those first.
    virtual ~JobDispatcher() { _shutdown(); }

    // Queues the job at the back and returns its id; an id of 0 or less refuses the job.
    virtual int addJob(const QueuedPtr& job)
    {
        Poco::Mutex::ScopedLock lock(m_queueMutex);
        int id = _getNextJobID();
        if (id <= 0)
            return id;
        m_queue.push_back(JobEntry(id, job));
        m_wakeEvent.set();
        return id;
    }

    virtual int getNumberOfPendingJobs()
    {
        Poco::Mutex::ScopedLock lock(m_queueMutex);
        return static_cast<int>(m_queue.size());
    }

    virtual int getStatus()
    {
        Poco::Mutex::ScopedLock lock(m_stateMutex);
        return m_iState;
    }

    // Starts the worker when idle; a running, paused or stopping dispatcher is left alone.
    void start()
    {
        Poco::Mutex::ScopedLock lock(m_stateMutex);
        if (m_iState != STATE_IDLE)
            return;
        if (_startActivity())
            m_iState = STATE_RUNNING;
    }

    // The worker finishes the job it is running, then waits until resume() or a stop.
    void pause()
    {
        Poco::Mutex::ScopedLock lock(m_stateMutex);
        if (m_iState != STATE_RUNNING)
            return;
        m_pauseGate.reset();
        m_iState = STATE_PAUSE_REQUESTED;
    }

    void resume()
    {
        Poco::Mutex::ScopedLock lock(m_stateMutex);
        if (m_iState != STATE_PAUSE_REQUESTED && m_iState != STATE_PAUSED)
            return;
        m_pauseGate.set();
        m_iState = STATE_RUNNING;
    }

    // Returns once the worker has finished its current job and left its loop. Queued jobs
    // stay and run after the next start.
    void _activeStopImp()
    {
        Poco::Thread* worker = nullptr;
        {
            Poco::Mutex::ScopedLock lock(m_stateMutex);
            if (m_iState == STATE_IDLE || m_iState == STATE_STOPPING)
                return;
            _stopActivity();
            if (m_iState == STATE_PAUSE_REQUESTED || m_iState == STATE_PAUSED)
                resume();
            m_iState = STATE_STOPPING;
            worker = m_pThread.get();
        }
        {
            Poco::Mutex::ScopedLock lock(m_queueMutex);
            m_wakeEvent.set();
        }
        // A job that stops its own dispatcher must not wait for itself to end.
        if (Poco::Thread::current() != worker)
            m_activityDone.wait();
    }

    void stop() { _activeStopImp(); }

protected:
    // One pass of the worker; false leaves the loop.
    virtual bool _runActivityImpl() = 0;
    // Next job id; called under the queue mutex.
    virtual int _getNextJobID() = 0;

    // Takes the front job. Resets the wake event first, so a job queued after an empty
    // answer always wakes the worker.
    virtual bool _popJob(JobEntry& entry)
    {
        Poco::Mutex::ScopedLock lock(m_queueMutex);
        m_wakeEvent.reset();
        if (m_queue.empty())
            return false;
        entry = m_queue.front();
        m_queue.pop_front();
        return true;
    }

    bool _isActivityStopped()
    {
        Poco::FastMutex::ScopedLock lock(m_activityMutex);
        return m_bActivityStopped;
    }

    // Stops the worker and waits for it; concrete dispatchers call it from their own
    // destructor so that their hooks are never called on a half-destroyed object.
    void _shutdown()
    {
        Poco::Thread* worker = nullptr;
        {
            Poco::Mutex::ScopedLock lock(m_stateMutex);
            _stopActivity();
            worker = m_pThread.get();
        }
        {
            Poco::Mutex::ScopedLock lock(m_queueMutex);
            m_wakeEvent.set();
        }
        resume();
        if (worker && Poco::Thread::current() != worker)
        {
            m_activityDone.wait();
            m_pThread->join();
            m_pThread.reset();
        }
        else if (worker)
        {
            // The owner must release a dispatcher from another thread than its own worker.
            QV_LOG_ERROR("dispatcher shut down from its own worker thread");
        }
    }

    Poco::Event m_wakeEvent;  // set when a job is queued or the dispatcher stops
    Poco::Mutex m_queueMutex; // guards the queue, the wake event and the job-id counter
    Poco::Mutex m_stateMutex; // recursive; guards the state and the pause gate
    JobQueue m_queue;

private:
    void _runActivity()
    {
        try
        {
            for (;;)
            {
                {
                    Poco::Mutex::ScopedLock lock(m_stateMutex);
                    if (_isActivityStopped())
                        break;
                    if (m_iState == STATE_PAUSE_REQUESTED)
                        m_iState = STATE_PAUSED;
                }
                m_pauseGate.wait();
                if (_isActivityStopped() || !_runActivityImpl())
                    break;
            }
        }
        catch (Poco::Exception& e)
        {
            QV_LOG_ERROR("dispatcher loop ended by %s", e.displayText().c_str());
        }
        catch (std::exception& e)
        {
            QV_LOG_ERROR("dispatcher loop ended by %s", e.what());
        }
        catch (...)
        {
            QV_LOG_ERROR("dispatcher loop ended by an unknown exception");
        }
        {
            Poco::Mutex::ScopedLock lock(m_stateMutex);
            m_iState = STATE_IDLE;
        }
        Poco::FastMutex::ScopedLock lock(m_activityMutex);
        m_bActivityRunning = false;
        m_activityDone.set();
    }

    // Called under the state mutex, only when idle.
    bool _startActivity()
    {
        bool leaving;
        {
            Poco::FastMutex::ScopedLock lock(m_activityMutex);
            leaving = m_bActivityRunning;
        }
        // A loop that has already set the state to idle is about to clear its flag.
        if (leaving)
            m_activityDone.wait();
        if (m_pThread)
        {
            m_pThread->join();
            m_pThread.reset();
        }
        {
            Poco::FastMutex::ScopedLock lock(m_activityMutex);
            m_bActivityStopped = false;
            m_bActivityRunning = true;
            m_activityDone.reset();
        }
        try
        {
            m_pThread.reset(new Poco::Thread(m_strThreadName));
            m_pThread->start(m_runnable);
            return true;
        }
        catch (Poco::Exception& e)
        {
            QV_LOG_ERROR("cannot start the dispatcher thread: %s", e.displayText().c_str());
        }
        catch (std::exception& e)
        {
            QV_LOG_ERROR("cannot start the dispatcher thread: %s", e.what());
        }
        m_pThread.reset();
        Poco::FastMutex::ScopedLock lock(m_activityMutex);
        m_bActivityStopped = true;
        m_bActivityRunning = false;
        m_activityDone.set();
        return false;
    }

    void _stopActivity()
    {
        Poco::FastMutex::ScopedLock lock(m_activityMutex);
        m_bActivityStopped = true;
    }

    Poco::RunnableAdapter<JobDispatcher> m_runnable;
    std::string m_strThreadName;
    std::unique_ptr<Poco::Thread> m_pThread;
    Poco::FastMutex m_activityMutex; // guards the two activity flags
    bool m_bActivityStopped;
    bool m_bActivityRunning;
    Poco::Event m_activityDone;
    Poco::Event m_pauseGate; // closed while a pause is requested or in force
    int m_iState;
};

} // namespace QVFramework
