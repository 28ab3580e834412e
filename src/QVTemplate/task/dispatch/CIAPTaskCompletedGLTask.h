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

class IIAPTaskHandler;

// A queued purchase or product-list completion; Run hands it back to the registry that made it.
class CIAPTaskCompletedGLTask : public IGLTask
{
public:
    // registration 0 skips the check that the handler is still the one it was posted for.
    CIAPTaskCompletedGLTask(IIAPTaskHandler* handler, int code, int operation, const CAbstractTaskPtr& task,
                            manager::CMessageManager* messageManager, unsigned long long registration = 0);
    ~CIAPTaskCompletedGLTask() override;
    void Run() override;

    virtual IIAPTaskHandler* GetHandler() const;
    virtual IIAPTaskHandler* GetHandler();
    virtual int GetReturnCode() const;
    virtual int GetReturnCode();
    virtual int GetOperation() const;
    virtual int GetOperation();
    virtual CAbstractTaskPtr GetAbstractTask() const;
    virtual CAbstractTaskPtr GetAbstractTask();

    unsigned long long GetRegistration() const { return m_ullRegistration; }

private:
    manager::CMessageManager* m_pMessageManager;
    IIAPTaskHandler* m_pHandler;
    int m_iReturnCode;
    int m_iOperation;
    CAbstractTaskPtr m_spTask;
    unsigned long long m_ullRegistration;
};

} // namespace task
} // namespace QVTemplate
