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

// What a queued completion carries to the render thread, whatever kind of handler it is for.
template <class Handler> class TTaskCompletedGLTask : public IGLTask
{
public:
    virtual Handler* GetHandler() const { return m_pHandler; }
    virtual Handler* GetHandler() { return m_pHandler; }
    virtual int GetReturnCode() const { return m_iReturnCode; }
    virtual int GetReturnCode() { return m_iReturnCode; }
    virtual int GetOperation() const { return m_iOperation; }
    virtual int GetOperation() { return m_iOperation; }
    virtual CAbstractTaskPtr GetAbstractTask() const { return m_spTask; }
    virtual CAbstractTaskPtr GetAbstractTask() { return m_spTask; }

    unsigned long long GetRegistration() const { return m_ullRegistration; }

protected:
    // registration 0 skips the check that the handler is still the one it was posted for.
    TTaskCompletedGLTask(Handler* handler, int code, int operation, const CAbstractTaskPtr& task,
                         manager::CMessageManager* messageManager, unsigned long long registration)
        : m_pMessageManager(messageManager), m_pHandler(handler), m_iReturnCode(code),
          m_iOperation(operation), m_spTask(task), m_ullRegistration(registration)
    {
    }

    manager::CMessageManager* m_pMessageManager;
    Handler* m_pHandler;

private:
    int m_iReturnCode;
    int m_iOperation;
    CAbstractTaskPtr m_spTask;
    unsigned long long m_ullRegistration;
};

} // namespace task
} // namespace QVTemplate
