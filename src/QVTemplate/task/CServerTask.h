#pragma once
#include "QVTemplate/server/CServerCommunicator.h"
#include "QVTemplate/task/CBaseTask.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

namespace QVTemplate {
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
    Poco::AutoPtr<QVTemplate::server::CServerCommunicator> m_spCommunicator;
    IServerHandler* m_pServerHandler;
};

} // namespace task
} // namespace QVTemplate
