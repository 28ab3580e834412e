#include "QVTemplate/task/CAndroidNotificationTask.h"

namespace QVTemplate
{
namespace task
{

CAndroidNotificationTask::CAndroidNotificationTask(const long long& taskId,
                                                   const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                                                   const std::string& jsonMessage, bool inForeground, bool popNow)
    : CBaseTask(taskId, group, -1, nullptr), m_strJsonMessage(jsonMessage), m_bPopNow(popNow),
      m_bInForeground(inForeground)
{
}

} // namespace task
} // namespace QVTemplate
