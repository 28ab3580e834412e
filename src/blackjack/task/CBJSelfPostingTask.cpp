/*
 * Builds a request, posts it on the calling thread with waits and retries, and passes the outcome
 * to the base task. MakeCommunicator fills a communicator, Post sends it and returns a code, and
 * Report takes that code with the same communicator. The CQVServerData inside the communicator
 * carries the retry count and delay from one attempt to the next. Waits go through CBJServerTask,
 * so both task classes share one sleeper and one delay limit.
 */
#include "blackjack/task/CBJSelfPostingTask.h"

#include "blackjack/task/CBJServerTask.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"

#include <cmath>
#include <exception>

namespace blackjack {
namespace task {

using QVTemplate::server::CQVServerCommunicator;
using QVTemplate::server::CQVServerData;

// The base gets a null communicator because each request here brings its own from
// MakeCommunicator.
CBJSelfPostingTask::CBJSelfPostingTask(const long long& taskId,
                                       Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group,
                                       QVTemplate::task::IServerHandler* handler)
    : QVTemplate::task::CServerTask(taskId, group, handler, Poco::AutoPtr<QVTemplate::server::CServerCommunicator>())
{
}

CBJSelfPostingTask::~CBJSelfPostingTask() {}

Poco::AutoPtr<CQVServerCommunicator> CBJSelfPostingTask::NewCommunicator()
{
    return new CQVServerCommunicator();
}

Poco::AutoPtr<CQVServerCommunicator>
CBJSelfPostingTask::MakeCommunicator(const Poco::SharedPtr<QVTemplate::server::CQVServerDataAction>& action,
                                     int operation)
{
    Poco::AutoPtr<CQVServerData> data(new CQVServerData());
    data->SetAction(action);
    data->SetRetryCount(5);
    Poco::AutoPtr<CQVServerCommunicator> communicator = NewCommunicator();
    communicator->SetServerData(data);
    communicator->SetOperation(operation);
    communicator->SetId(GetTaskId());
    return communicator;
}

int CBJSelfPostingTask::Post(const Poco::AutoPtr<CQVServerCommunicator>& comm)
{
    Poco::AutoPtr<CQVServerCommunicator> communicator = comm;
    if (communicator.isNull() || communicator->GetServerData().isNull())
        return kAllAttemptsFailed;
    Poco::AutoPtr<CQVServerData> data = communicator->GetServerData();
    int attempt = 0;
    // Each failed pass lowers the retry count and raises attempt, so the two close in on each
    // other: starting from 5 with no delays they run 0/5, 1/4, 2/3 and stop at 3/2, after three
    // posts. A positive delay in the data allows another pass even then.
    while (attempt <= data->GetRetryCount() || data->GetRetrySec() > 0)
    {
        const float delay = data->GetRetrySec();
        if (std::isfinite(delay) && delay > CBJServerTask::kMaxRetrySec)
        {
            QV_LOG_ERROR("CBJSelfPostingTask retry delay of %.1f s refused, op %d", delay, communicator->GetOperation());
            return CBJServerTask::kRetryDelayRefused;
        }
        // Infinity and NaN must not reach the cast to long, which is undefined for them. A delay
        // of 1.5 s becomes 1500 ms.
        if (std::isfinite(delay) && delay > 0)
            CBJServerTask::Sleep(static_cast<long>(delay * 1000));
        // Cleared before the post so that the same delay is not waited out twice; left set, it
        // would also hold the loop condition true after the retries ran out.
        data->SetRetrySec(0);
        try
        {
            communicator->Post();
        }
        catch (const std::exception& e)
        {
            QV_LOG_ERROR("CBJSelfPostingTask post threw: %s", e.what());
        }
        // Result code 0 ends the loop either way: a non-empty salt or an unset success flag is
        // returned as -1 and not tried again.
        if (communicator->GetOutputParam().m_iResultCode == 0)
            return (!data->GetSalt().empty() || !data->GetSuc()) ? -1 : 0;
        data->SetRetryCount(data->GetRetryCount() - 1);
        ++attempt;
    }
    return kAllAttemptsFailed;
}

void CBJSelfPostingTask::Report(int code, const Poco::AutoPtr<CQVServerCommunicator>& communicator)
{
    ReportServerCompleted(code, communicator.isNull() ? -1 : communicator->GetOperation(), communicator,
                          communicator.isNull() ? Poco::AutoPtr<CQVServerData>() : communicator->GetServerData());
}

} // namespace task
} // namespace blackjack
