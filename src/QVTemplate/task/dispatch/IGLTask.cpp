#include "QVTemplate/task/dispatch/IGLTask.h"

namespace QVTemplate
{
namespace task
{

IGLTask::~IGLTask() {}

void IGLTask::Run() {}

} // namespace task
} // namespace QVTemplate
