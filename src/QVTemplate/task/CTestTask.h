#pragma once
#include "QVTemplate/task/CBaseTask.h"

namespace QVTemplate
{
namespace task
{

// Diagnostic task: prints its start and finish on standard output.
class CTestTask : public CBaseTask
{
public:
    CTestTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group);
    int Run() override;
};

} // namespace task
} // namespace QVTemplate
