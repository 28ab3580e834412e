#pragma once
#include "QVTemplate/task/ITaskHandler.h"

#include <Poco/AutoPtr.h>

namespace QVTemplate
{
namespace server
{
class CQVServerCommunicator;
class CQVServerData;
} // namespace server
} // namespace QVTemplate

namespace QVTemplate
{
namespace task
{

// Receives game-server replies on the render thread.
class IServerHandler : public ITaskHandler
{
public:
    virtual void OnServerCompleted(int code, int operation,
                                   Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> communicator,
                                   Poco::AutoPtr<QVTemplate::server::CQVServerData> data) = 0;

protected:
    ~IServerHandler() = default;
};

} // namespace task
} // namespace QVTemplate
