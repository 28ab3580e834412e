#pragma once
#include "QVTemplate/server/CServerCommunicator.h"
#include "QVTemplate/task/CBaseTask.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

namespace QVTemplate {
namespace server {
class CQVServerCommunicator;
class CQVServerData;
}
namespace storage {
class CCoreManagerGroup;
}
namespace task {

class IServerHandler;

// Posts one communicator on a worker and reports the outcome to a server handler on the
// render thread.
class CServerTask : public CBaseTask
{
public:
    CServerTask(const long long& taskId, Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group,
                IServerHandler* handler, Poco::AutoPtr<QVTemplate::server::CServerCommunicator> communicator);
    ~CServerTask() override;

    int Run() override;
    // The result code of the last post of the communicator.
    virtual int EvalReturnCode();

protected:
    // Queues OnServerCompleted for the server handler's registration at the task's making: the
    // reply of a handler that has gone never reaches one that registered later at its address.
    void ReportServerCompleted(int code, int operation,
                               const Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator>& communicator,
                               const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data);

    Poco::AutoPtr<QVTemplate::server::CServerCommunicator> m_spCommunicator;
    IServerHandler* m_pServerHandler; // not owned; set by the constructor only

private:
    const unsigned long long m_ullServerHandlerRegistration; // at the making, as CBaseTask's
};

} // namespace task
} // namespace QVTemplate
