/*
 * Waits out the retry delay stored in the request's data, then lets the base class run the post. A
 * finite delay above the limit ends the task early: it is reported with its own code and the base
 * Run is not entered. The wait goes through a process-wide sleeper guarded by a mutex, which
 * CBJSelfPostingTask uses too.
 */
#include "blackjack/task/CBJServerTask.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"

#include <Poco/Mutex.h>
#include <Poco/Thread.h>

#include <cmath>

namespace blackjack {
namespace task {

namespace {

Poco::FastMutex s_sleeperMutex;
std::function<void(long)> s_sleeper;

} // namespace

// The base and the member point at the same communicator. Passing true makes the base's AutoPtr
// take a reference of its own; without it both would release the one reference and the object
// would be freed too early.
CBJServerTask::CBJServerTask(const long long& taskId, Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group,
                             QVTemplate::task::IServerHandler* handler,
                             Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> communicator)
    : QVTemplate::task::CServerTask(
          taskId, group, handler,
          Poco::AutoPtr<QVTemplate::server::CServerCommunicator>(communicator.get(), true)),
      m_spQVCommunicator(communicator)
{
}

CBJServerTask::~CBJServerTask() {}

// Passing an empty function brings back the real thread sleep.
void CBJServerTask::SetSleeper(const std::function<void(long)>& sleeper)
{
    Poco::FastMutex::ScopedLock lock(s_sleeperMutex);
    s_sleeper = sleeper;
}

void CBJServerTask::Sleep(long milliseconds)
{
    std::function<void(long)> sleeper;
    {
        // The sleeper is copied under the lock and called after it is freed; waiting with the lock
        // held would make other workers sit out their delays one after another.
        Poco::FastMutex::ScopedLock lock(s_sleeperMutex);
        sleeper = s_sleeper;
    }
    if (sleeper)
        sleeper(milliseconds);
    else
        Poco::Thread::sleep(milliseconds);
}

void CBJServerTask::Report(int code)
{
    Poco::AutoPtr<QVTemplate::server::CQVServerData> data;
    int operation = -1;
    if (!m_spQVCommunicator.isNull())
    {
        operation = m_spQVCommunicator->GetOperation();
        data = m_spQVCommunicator->GetServerData();
    }
    ReportServerCompleted(code, operation, m_spQVCommunicator, data);
}

int CBJServerTask::Run()
{
    if (!m_spQVCommunicator.isNull() && !m_spQVCommunicator->GetServerData().isNull())
    {
        Poco::AutoPtr<QVTemplate::server::CQVServerData> data = m_spQVCommunicator->GetServerData();
        const float delay = data->GetRetrySec();
        // The limit itself is still accepted: 30 s is waited as 30000 ms, while 30.5 s is refused.
        if (std::isfinite(delay) && delay > kMaxRetrySec)
        {
            QV_LOG_ERROR("CBJServerTask retry delay of %.1f s refused (limit %.0f s), op %d", delay, kMaxRetrySec,
                         m_spQVCommunicator->GetOperation());
            Report(kRetryDelayRefused);
            return kRetryDelayRefused;
        }
        if (std::isfinite(delay) && delay > 0)
            Sleep(static_cast<long>(delay * 1000));
    }
    return QVTemplate::task::CServerTask::Run();
}

} // namespace task
} // namespace blackjack
