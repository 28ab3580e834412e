/*
 * Holds the waiting history fetches in a map ordered by room and txid, with at most one popped
 * fetch current at a time. A fetch circulates: AddJob queues it, PopJob takes the smallest key,
 * JobPreExecute sends it back while its delay runs, and JobPostExecute sends it round again after
 * a run. The current key and tracker stay set while a popped fetch is handled, so a cancel can
 * still reach a fetch that has left the map.
 */
#include "QVFramework/chat/CQVChatClientDispatcher.h"

#include "QVFramework/chat/CQVChatClient.h"

#include <Poco/Timestamp.h>

#include <cstdio>

namespace QVFramework {

namespace {
long long SystemMicros() { return static_cast<long long>(Poco::Timestamp().epochMicroseconds()); }
const CQVChatClientDispatcher::Key kNoKey(0, 0);
} // namespace

CQVChatClientDispatcher::CQVChatClientDispatcher()
    : JobDispatcherImpl<CQVChatClient>("CQVChatClientDispatcher"), m_current(kNoKey), m_clock(&SystemMicros)
{
}

// Shut down here, while the queue, the mutex and the overrides still exist; by the time the base
// destructor runs they are gone.
CQVChatClientDispatcher::~CQVChatClientDispatcher() { _shutdown(); }

CQVChatClientDispatcher::Key CQVChatClientDispatcher::KeyOf(const QueuedPtr& job)
{
    if (job.isNull())
        return kNoKey;
    const JobParamPtr in = job->params().input();
    const QVGetChatMessageInParam* p = dynamic_cast<const QVGetChatMessageInParam*>(in.get());
    return p ? Key(p->roomId, p->txid) : kNoKey;
}

int CQVChatClientDispatcher::AddJob(const QueuedPtr& job)
{
    const Key key = KeyOf(job);
    Poco::Mutex::ScopedLock lock(m_mutex);
    if (m_jobs.count(key))
    {
        std::printf("Add Job Fail, JobID exist in Task Queue Already\n");
        return -1;
    }
    if (key == m_current)
    {
        // The job being handled goes back into the queue (a retry); it stays the current job
        // until then, so a cancel in between is never missed.
        if (job->params().tracker() != m_currentTracker)
        {
            std::printf("Add Job Fail, JobID equals current job id\n");
            return -1;
        }
        m_current = kNoKey;
        m_currentTracker = nullptr;
    }
    m_jobs[key] = job;
    m_wakeEvent.set();
    return 1;
}

bool CQVChatClientDispatcher::PopJob(JobEntry& entry)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // Reset under the lock that AddJob holds when it sets the event, and before the queue is read,
    // so the wake-up for a job added later is not wiped out.
    m_wakeEvent.reset();
    if (m_jobs.empty())
        return false;
    auto it = m_jobs.begin();
    entry = JobEntry(1, it->second);
    m_current = it->first;
    m_currentTracker = it->second->params().tracker();
    m_jobs.erase(it);
    return true;
}

// With a timestamp of 1000000 and a delay of 3000000, a fetch checked at 4000000 is retried and
// one checked at 4000001 runs. A stopped fetch is released here instead of run.
int CQVChatClientDispatcher::JobPreExecute(JobParamSet set)
{
    const QVGetChatMessageInParam* in = dynamic_cast<const QVGetChatMessageInParam*>(set.input().get());
    Poco::Mutex::ScopedLock lock(m_mutex);
    if (!in || set.tracker()->state().getState() == JobState::STATE_STOPPED)
    {
        m_current = kNoKey;
        m_currentTracker = nullptr;
        return 3;
    }
    // Not due yet: queued again (and released as the current job) by the retry.
    if (m_clock() - in->timestamp <= in->delay)
        return JOB_RETRY;
    return JOB_DONE;
}

int CQVChatClientDispatcher::JobPostExecute(JobParamSet set)
{
    QVGetChatMessageInParam* in = dynamic_cast<QVGetChatMessageInParam*>(set.input().get());
    Poco::Mutex::ScopedLock lock(m_mutex);
    if (!in || set.tracker()->state().getState() == JobState::STATE_STOPPED)
    {
        m_current = kNoKey;
        m_currentTracker = nullptr;
        return JOB_DONE;
    }
    // The next wait counts from the end of this run. The fetch's result is not looked at, so even
    // a successful one repeats until it is cancelled.
    in->timestamp = m_clock();
    return JOB_RETRY;
}

void CQVChatClientDispatcher::EraseJobByTxId(const long long& roomId, const long long& txid)
{
    const Key key(roomId, txid);
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_jobs.erase(key);
    if (key == m_current && !m_currentTracker.isNull())
        m_currentTracker->state().setState(JobState::STATE_STOPPED);
}

void CQVChatClientDispatcher::EraseJobsOfRoom(const long long& roomId)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    for (auto it = m_jobs.begin(); it != m_jobs.end();)
    {
        if (it->first.first == roomId)
            it = m_jobs.erase(it);
        else
            ++it;
    }
    // The idle key is 0, 0, so room 0 matches it too; the tracker is null then and must not be
    // used.
    if (m_current.first == roomId && !m_currentTracker.isNull())
        m_currentTracker->state().setState(JobState::STATE_STOPPED);
}

void CQVChatClientDispatcher::SetClock(std::function<long long()> nowMicros)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // An empty function brings the system clock back, so m_clock can be called without a test.
    m_clock = nowMicros ? std::move(nowMicros) : std::function<long long()>(&SystemMicros);
}

long long CQVChatClientDispatcher::Now() const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return m_clock();
}

size_t CQVChatClientDispatcher::GetQueuedCount() const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return m_jobs.size() + (m_current == kNoKey ? 0 : 1);
}

bool CQVChatClientDispatcher::IsQueued(const long long& roomId, const long long& txid) const
{
    const Key key(roomId, txid);
    Poco::Mutex::ScopedLock lock(m_mutex);
    return m_jobs.count(key) > 0 || m_current == key;
}

} // namespace QVFramework
