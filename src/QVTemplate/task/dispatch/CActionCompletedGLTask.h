#pragma once
#include "QVTemplate/task/dispatch/IGLTask.h"

#include <Poco/AutoPtr.h>

namespace QVTemplate
{
namespace manager
{
class CMessageManager;
class IManagerHandler;
} // namespace manager
} // namespace QVTemplate

namespace QVTemplate
{
namespace storage
{
class CAbstractManagerData;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace task
{

// A queued manager result; Run hands it back to the registry that made it.
class CActionCompletedGLTask : public IGLTask
{
public:
    // registration 0 skips the check that the handler is still the one it was posted for.
    CActionCompletedGLTask(manager::IManagerHandler* handler, int code, int operation,
                           const Poco::AutoPtr<storage::CAbstractManagerData>& data,
                           manager::CMessageManager* messageManager, unsigned long long registration = 0);
    ~CActionCompletedGLTask() override;
    void Run() override;

    virtual manager::IManagerHandler* GetHandler() const;
    virtual manager::IManagerHandler* GetHandler();
    virtual int GetReturnCode() const;
    virtual int GetReturnCode();
    virtual int GetOperation() const;
    virtual int GetOperation();
    virtual Poco::AutoPtr<storage::CAbstractManagerData> GetManagerData() const;
    virtual Poco::AutoPtr<storage::CAbstractManagerData> GetManagerData();

    unsigned long long GetRegistration() const { return m_ullRegistration; }

private:
    manager::CMessageManager* m_pMessageManager;
    manager::IManagerHandler* m_pHandler;
    int m_iReturnCode;
    int m_iOperation;
    Poco::AutoPtr<storage::CAbstractManagerData> m_spData;
    unsigned long long m_ullRegistration;
};

} // namespace task
} // namespace QVTemplate
