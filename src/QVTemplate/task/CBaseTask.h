#pragma once
#include "QVTemplate/task/CAbstractTask.h"

#include <Poco/SharedPtr.h>

namespace QVTemplate
{
namespace storage
{
class CCoreManagerGroup;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace task
{

class ITaskHandler;

// A task that reaches the core's services through the manager group and reports its
// result to a task handler through the message manager.
class CBaseTask : public CAbstractTask
{
public:
    CBaseTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group);
    CBaseTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
              int operation, ITaskHandler* handler);
    ~CBaseTask() override;

    // Queues OnTaskCompleted(handler, result, operation, this task) for the handler's registration
    // at the task's making; nothing without a handler.
    void TaskCompeleted(int result) override;

    virtual int GetOperation() const;
    virtual int GetOperation();

protected:
    ITaskHandler* m_pTaskHandler; // not owned; set by the constructor only
    int m_eOperation;
    Poco::SharedPtr<storage::CCoreManagerGroup> m_spCoreManagerGroup;

private:
    // The handler's registration when the task was made: the result is the reply to that
    // registration, never to an object that registered later at the handler's address (a handler
    // not registered then is told nothing).
    const unsigned long long m_ullTaskHandlerRegistration;
};

} // namespace task
} // namespace QVTemplate
