/*
 * Stores and hands out the core's message manager, task manager and HTTP client. The managers are
 * held by shared pointer, so a caller's copy keeps one alive even after the group is gone; the
 * client is a plain pointer. There is no locking, so the setters must finish before other threads
 * read.
 */
#include "QVTemplate/storage/CCoreManagerGroup.h"

#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/task/CTaskManager.h"

namespace QVTemplate
{
namespace storage
{

CCoreManagerGroup::CCoreManagerGroup() : m_pQVHttp(nullptr) {}

// Defined here because releasing the shared pointers needs the full manager types, which the
// header only forward-declares.
CCoreManagerGroup::~CCoreManagerGroup() {}

void CCoreManagerGroup::SetMessageManager(const Poco::SharedPtr<manager::CMessageManager>& messageManager)
{
    m_spMessageManager = messageManager;
}

Poco::SharedPtr<manager::CMessageManager> CCoreManagerGroup::GetMessageManager() const
{
    return m_spMessageManager;
}

Poco::SharedPtr<manager::CMessageManager> CCoreManagerGroup::GetMessageManager()
{
    return m_spMessageManager;
}

void CCoreManagerGroup::SetTaskManager(const Poco::SharedPtr<task::CTaskManager>& taskManager)
{
    m_spTaskManager = taskManager;
}

Poco::SharedPtr<task::CTaskManager> CCoreManagerGroup::GetTaskManager() const
{
    return m_spTaskManager;
}

Poco::SharedPtr<task::CTaskManager> CCoreManagerGroup::GetTaskManager()
{
    return m_spTaskManager;
}

// Null until SetQVHttp has run, and callers must not delete the result.
QVFramework::IQVHttp* CCoreManagerGroup::GetQVHttp() const
{
    return m_pQVHttp;
}

QVFramework::IQVHttp* CCoreManagerGroup::GetQVHttp()
{
    return m_pQVHttp;
}

void CCoreManagerGroup::SetQVHttp(QVFramework::IQVHttp* http)
{
    m_pQVHttp = http;
}

} // namespace storage
} // namespace QVTemplate
