#pragma once

#include "blackjack/storage/CBJGameInfo.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/task/CServerTask.h"

namespace blackjack {
namespace task {

// Base of the table tasks that build and send their own requests, with retries.
class CBJSelfPostingTask : public QVTemplate::task::CServerTask
{
public:
    static constexpr int kAllAttemptsFailed = -19323;

    CBJSelfPostingTask(const long long& taskId, Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group,
                       QVTemplate::task::IServerHandler* handler);
    ~CBJSelfPostingTask() override;

    // Sends with retries: 0 accepted, -1 refused by the server, -19323 when HTTP failed every time.
    int Post(const Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator>& communicator);

protected:
    Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator>
    MakeCommunicator(const Poco::SharedPtr<QVTemplate::server::CQVServerDataAction>& action, int operation);
    void Report(int code, const Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator>& communicator);
    // Tests send through their own communicators.
    virtual Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> NewCommunicator();
};

} // namespace task
} // namespace blackjack
