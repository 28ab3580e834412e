#pragma once
#include "QVTemplate/task/CBaseTask.h"

#include <string>

namespace QVTemplate
{
namespace task
{

// Carries one received push notification to the render thread; never run on a worker.
class CAndroidNotificationTask : public CBaseTask
{
public:
    CAndroidNotificationTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                             const std::string& jsonMessage, bool inForeground, bool popNow);

    int Run() override { return 0; }

    virtual const std::string& GetJsonMessage() const { return m_strJsonMessage; }
    virtual std::string& GetJsonMessage() { return m_strJsonMessage; }
    virtual bool GetPopNow() const { return m_bPopNow; }
    virtual bool GetPopNow() { return m_bPopNow; }
    virtual bool GetInForeground() const { return m_bInForeground; }
    virtual bool GetInForeground() { return m_bInForeground; }

private:
    std::string m_strJsonMessage;
    bool m_bPopNow;
    bool m_bInForeground;
};

} // namespace task
} // namespace QVTemplate
