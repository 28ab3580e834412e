/*
 * Forwards tasks to an owned implementation object, so that callers need not see the worker
 * classes.
 */
#include "QVTemplate/task/CTaskManager.h"

#include "QVTemplate/task/CTaskManagerImpl.h"

namespace QVTemplate
{
namespace task
{

CTaskManager::CTaskManager() : m_pImpl(new CTaskManagerImpl) {}

// Defined here because unique_ptr needs the complete CTaskManagerImpl to delete it.
CTaskManager::~CTaskManager() {}

void CTaskManager::AddTask(const CAbstractTaskPtr& task)
{
    m_pImpl->AddTask(task);
}

} // namespace task
} // namespace QVTemplate
