#pragma once

#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/task/CServerTask.h"

#include <functional>

namespace blackjack {
namespace task {

// Posts one prepared table request on a worker, after the retry delay an earlier reply asked for.
class CBJServerTask : public QVTemplate::task::CServerTask
{
public:
    // A server-given delay above this is refused: it would park a worker for as long as the
    // server likes.
    static constexpr float kMaxRetrySec = 30.0f;
    // Reported when the delay is refused.
    static constexpr int kRetryDelayRefused = -19300;

    CBJServerTask(const long long& taskId, Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group,
                  QVTemplate::task::IServerHandler* handler,
                  Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> communicator);
    ~CBJServerTask() override;

    int Run() override;

    // How the task waits out a retry delay; tests replace it to observe the wait.
    static void SetSleeper(const std::function<void(long milliseconds)>& sleeper);
    static void Sleep(long milliseconds);

private:
    void Report(int code);

    Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> m_spQVCommunicator;
};

} // namespace task
} // namespace blackjack
