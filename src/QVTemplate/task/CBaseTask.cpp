#include "QVTemplate/task/CBaseTask.h"

#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"

namespace QVTemplate
{
namespace task
{

CBaseTask::CBaseTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group)
    : CAbstractTask(taskId), m_pTaskHandler(nullptr), m_eOperation(-1), m_spCoreManagerGroup(group)
{
}

CBaseTask::CBaseTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                     int operation, ITaskHandler* handler)
    : CAbstractTask(taskId), m_pTaskHandler(handler), m_eOperation(operation), m_spCoreManagerGroup(group)
{
}

CBaseTask::~CBaseTask() {}

void CBaseTask::TaskCompeleted(int result)
{
    if (!m_pTaskHandler)
        return;
    m_spCoreManagerGroup->GetMessageManager()->OnTaskCompleted(m_pTaskHandler, result, m_eOperation,
                                                               CAbstractTaskPtr(this, true));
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
