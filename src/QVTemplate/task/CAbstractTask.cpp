#include "QVTemplate/task/CAbstractTask.h"

namespace QVTemplate
{
namespace task
{

std::atomic<long long> CAbstractTask::s_llLastTaskId(0);

CAbstractTask::CAbstractTask(const long long& taskId) : m_bStop(false), m_refCount(1), m_llTaskId(taskId) {}

CAbstractTask::~CAbstractTask() {}

long long CAbstractTask::GetTaskId() const
{
    return m_llTaskId;
}

long long CAbstractTask::GetTaskId()
{
    return m_llTaskId;
}

void CAbstractTask::duplicate()
{
    ++m_refCount;
}

void CAbstractTask::release()
{
    if (--m_refCount == 0)
        delete this;
}

void CAbstractTask::Stop()
{
    m_bStop = true;
}

bool CAbstractTask::IsStop() const
{
    return m_bStop;
}

int CAbstractTask::referenceCount() const
{
    return m_refCount.value();
}

long long CAbstractTask::GenerateTaskId()
{
    return s_llLastTaskId.fetch_add(1) + 1;
}

} // namespace task
} // namespace QVTemplate
