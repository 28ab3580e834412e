#pragma once
#include "QVTemplate/task/dispatch/IGLTask.h"

#include <Poco/AutoPtr.h>

namespace QVTemplate
{
namespace manager
{
class CMessageManager;
}
} // namespace QVTemplate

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

class IServerHandler;

// A queued game-server reply; Run hands it back to the registry that made it.
class CServerCompletedGLTask : public IGLTask
{
public:
    // registration 0 skips the check that the handler is still the one it was posted for.
    CServerCompletedGLTask(IServerHandler* handler, int code, int operation,
                           const Poco::AutoPtr<server::CQVServerCommunicator>& communicator,
                           const Poco::AutoPtr<server::CQVServerData>& data,
                           manager::CMessageManager* messageManager, unsigned long long registration = 0);
    ~CServerCompletedGLTask() override;
    void Run() override;

    virtual IServerHandler* GetHandler() const;
    virtual IServerHandler* GetHandler();
    virtual int GetOperation() const;
    virtual int GetOperation();
    virtual int GetReturnCode() const;
    virtual int GetReturnCode();
    virtual Poco::AutoPtr<server::CQVServerCommunicator> GetCommunicator() const;
    virtual Poco::AutoPtr<server::CQVServerCommunicator> GetCommunicator();
    virtual Poco::AutoPtr<server::CQVServerData> GetServerData() const;
    virtual Poco::AutoPtr<server::CQVServerData> GetServerData();

    unsigned long long GetRegistration() const { return m_ullRegistration; }

private:
    manager::CMessageManager* m_pMessageManager;
    IServerHandler* m_pHandler;
    int m_iReturnCode;
    int m_iOperation;
    Poco::AutoPtr<server::CQVServerCommunicator> m_spCommunicator;
    Poco::AutoPtr<server::CQVServerData> m_spServerData;
    unsigned long long m_ullRegistration;
};

} // namespace task
} // namespace QVTemplate
