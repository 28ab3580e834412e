#pragma once
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/dispatch/IGLTask.h"

namespace QVTemplate
{
namespace manager
{
class CMessageManager;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace task
{

class ITaskHandler;

// A queued task completion; Run hands it back to the registry that made it.
class CTaskCompletedGLTask : public IGLTask
{
public:
    // registration 0 skips the check that the handler is still the one it was posted for.
    CTaskCompletedGLTask(ITaskHandler* handler, int code, int operation, const CAbstractTaskPtr& task,
                         manager::CMessageManager* messageManager, unsigned long long registration = 0);
    ~CTaskCompletedGLTask() override;
    void Run() override;

    virtual ITaskHandler* GetHandler() const;
    virtual ITaskHandler* GetHandler();
    virtual int GetReturnCode() const;
    virtual int GetReturnCode();
    virtual int GetOperation() const;
    virtual int GetOperation();
    virtual CAbstractTaskPtr GetAbstractTask() const;
    virtual CAbstractTaskPtr GetAbstractTask();

    unsigned long long GetRegistration() const { return m_ullRegistration; }

private:
    manager::CMessageManager* m_pMessageManager;
    ITaskHandler* m_pHandler;
    int m_iReturnCode;
    int m_iOperation;
    CAbstractTaskPtr m_spTask;
    unsigned long long m_ullRegistration;
};

} // namespace task
} // namespace QVTemplate
