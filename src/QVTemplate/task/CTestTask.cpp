/*
 * Prints its task id and a finish line, then returns 0, which makes it a quick check that a worker
 * runs tasks.
 */
#include "QVTemplate/task/CTestTask.h"

#include <iostream>

namespace QVTemplate
{
namespace task
{

CTestTask::CTestTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group)
    : CBaseTask(taskId, group)
{
}

int CTestTask::Run()
{
    std::cout << "CTestTask::Run - Start ID " << GetTaskId() << std::endl;
    std::cout << "CTestTask::Run - Finish" << std::endl;
    return 0;
}

} // namespace task
} // namespace QVTemplate
