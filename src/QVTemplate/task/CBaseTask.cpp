#include "QVTemplate/task/CBaseTask.h"

#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"

namespace QVTemplate
{
namespace task
{

namespace
{
// The handler's registration as the task is made; a handler not registered then (0) is told nothing,
// so it registers before it makes its task.
unsigned long long RegistrationOf(const Poco::SharedPtr<storage::CCoreManagerGroup>& group, ITaskHandler* handler)
{
    if (!handler || group.isNull() || group->GetMessageManager().isNull())
        return 0;
    return group->GetMessageManager()->GetTaskHandlerRegistration(handler);
}
} // namespace

CBaseTask::CBaseTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group)
    : CAbstractTask(taskId), m_pTaskHandler(nullptr), m_eOperation(-1), m_spCoreManagerGroup(group),
      m_ullTaskHandlerRegistration(manager::CMessageManager::kCurrentRegistration)
{
}

CBaseTask::CBaseTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                     int operation, ITaskHandler* handler)
    : CAbstractTask(taskId), m_pTaskHandler(handler), m_eOperation(operation), m_spCoreManagerGroup(group),
      m_ullTaskHandlerRegistration(RegistrationOf(group, handler))
{
}

CBaseTask::~CBaseTask() {}

void CBaseTask::TaskCompeleted(int result)
{
    if (!m_pTaskHandler)
        return;
    m_spCoreManagerGroup->GetMessageManager()->OnTaskCompleted(m_pTaskHandler, m_ullTaskHandlerRegistration, result,
                                                               m_eOperation, CAbstractTaskPtr(this, true));
}

int CBaseTask::GetOperation() const
{
    return m_eOperation;
}

int CBaseTask::GetOperation()
{
    return m_eOperation;
}

} // namespace task
} // namespace QVTemplate
