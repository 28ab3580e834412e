/*
 * Wraps the static CWorkerContainer in an object: constructing one makes sure the workers run, and
 * destroying one leaves them running.
 */
#include "QVTemplate/task/CTaskManagerImpl.h"

#include "QVTemplate/task/CWorkerContainer.h"

namespace QVTemplate
{
namespace task
{

CTaskManagerImpl::CTaskManagerImpl()
{
    CWorkerContainer::init();
}

CTaskManagerImpl::~CTaskManagerImpl() {}

void CTaskManagerImpl::AddTask(const CAbstractTaskPtr& task)
{
    CWorkerContainer::AddTask(task);
}

} // namespace task
} // namespace QVTemplate
