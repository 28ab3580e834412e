#pragma once
#include "QVFramework/jobs/JobDispatcherImpl.h"

#include <Poco/Mutex.h>

#include <functional>
#include <map>
#include <utility>

namespace QVFramework {

class CQVChatClient;

// The chat client's history fetches: one job per (room id, txid), always taking the smallest
// key; a job repeats every delay until it is cancelled.
class CQVChatClientDispatcher : public JobDispatcherImpl<CQVChatClient>
{
public:
    typedef std::pair<long long, long long> Key;

    struct CmpByKey
    {
        bool operator()(const Key& a, const Key& b) const
        {
            return a.first != b.first ? a.first < b.first : a.second < b.second;
        }
    };

    class QVGetChatMessageInParam : public JobParamBase
    {
    public:
        QVGetChatMessageInParam(long long room, long long tx, long long now)
            : roomId(room), txid(tx), timestamp(now), delay(kDefaultDelay)
        {
        }
        long long roomId;
        long long txid;
        long long timestamp; // microseconds
        long long delay;     // microseconds
    };

    class QVGetChatMessageOutParam : public JobParamBase
    {
    public:
        QVGetChatMessageOutParam() : result(false) {}
        bool result;
    };

    static constexpr long long kDefaultDelay = 3000000;

    CQVChatClientDispatcher();
    ~CQVChatClientDispatcher() override;

    int AddJob(const QueuedPtr& job) override;
    // Cancels the fetch of one event: a queued job is removed, the running one is stopped.
    void EraseJobByTxId(const long long& roomId, const long long& txid);
    // Cancels every fetch of a room.
    void EraseJobsOfRoom(const long long& roomId);

    // Microseconds now; replaceable so tests need not wait.
    void SetClock(std::function<long long()> nowMicros);
    long long Now() const;
    size_t GetQueuedCount() const;
    bool IsQueued(const long long& roomId, const long long& txid) const;

protected:
    bool PopJob(JobEntry& entry) override;
    int JobPreExecute(JobParamSet set) override;
    int JobPostExecute(JobParamSet set) override;

private:
    static Key KeyOf(const QueuedPtr& job);

    mutable Poco::Mutex m_mutex; // guards the queue, the current key and tracker, the clock
    std::map<Key, QueuedPtr, CmpByKey> m_jobs;
    Key m_current;
    JobTrackerPtr m_currentTracker;
    std::function<long long()> m_clock;
};

} // namespace QVFramework
