#pragma once
#include <Poco/SharedPtr.h>

namespace QVFramework
{
class IQVHttp;
} // namespace QVFramework

namespace QVTemplate
{
namespace manager
{
class CMessageManager;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace task
{
class CTaskManager;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace storage
{

// The bag of core services that tasks and some managers reach without the core singleton.
// Filled once while the core starts, then only read, from any thread.
class CCoreManagerGroup
{
public:
    CCoreManagerGroup();
    virtual ~CCoreManagerGroup();

    virtual void SetMessageManager(const Poco::SharedPtr<manager::CMessageManager>& messageManager);
    virtual Poco::SharedPtr<manager::CMessageManager> GetMessageManager() const;
    virtual Poco::SharedPtr<manager::CMessageManager> GetMessageManager();

    virtual void SetTaskManager(const Poco::SharedPtr<task::CTaskManager>& taskManager);
    virtual Poco::SharedPtr<task::CTaskManager> GetTaskManager() const;
    virtual Poco::SharedPtr<task::CTaskManager> GetTaskManager();

    // The shared HTTP client; not owned (the process-wide utility holder owns it).
    virtual QVFramework::IQVHttp* GetQVHttp() const;
    virtual QVFramework::IQVHttp* GetQVHttp();
    void SetQVHttp(QVFramework::IQVHttp* http);

private:
    Poco::SharedPtr<manager::CMessageManager> m_spMessageManager;
    Poco::SharedPtr<task::CTaskManager> m_spTaskManager;
    QVFramework::IQVHttp* m_pQVHttp;
};

} // namespace storage
} // namespace QVTemplate
