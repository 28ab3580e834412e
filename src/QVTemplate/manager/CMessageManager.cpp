#include "QVTemplate/manager/CMessageManager.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/IManagerHandler.h"
#include "QVTemplate/storage/store/CAbstractManagerData.h"
#include "QVTemplate/task/dispatch/CActionCompletedGLTask.h"
#include "QVTemplate/task/dispatch/CIAPTaskCompletedGLTask.h"
#include "QVTemplate/task/dispatch/CTaskCompletedGLTask.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/task/IIAPTaskHandler.h"
#include "QVTemplate/task/IServerHandler.h"
#include "QVTemplate/task/ITaskHandler.h"

#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/task/dispatch/CServerCompletedGLTask.h"

namespace QVTemplate
{
namespace manager
{

using task::GLDispatcher;

CMessageManager::CMessageManager() : m_ullLastRegistration(0) {}

CMessageManager::~CMessageManager() {}

template <class H> void CMessageManager::Register(std::map<H*, unsigned long long>& handlers, H* handler)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // Registering again keeps the first registration, and with it the results queued for it.
    if (handlers.find(handler) == handlers.end())
        handlers[handler] = ++m_ullLastRegistration;
}

template <class H>
unsigned long long CMessageManager::Find(const std::map<H*, unsigned long long>& handlers, H* handler)
{
    auto it = handlers.find(handler);
    return it == handlers.end() ? 0 : it->second;
}

template <class H>
bool CMessageManager::Matches(const std::map<H*, unsigned long long>& handlers, H* handler,
                              unsigned long long registration)
{
    unsigned long long current = Find(handlers, handler);
    return current != 0 && (registration == 0 || registration == current);
}

void CMessageManager::RegTaskHandler(task::ITaskHandler* handler)
{
    Register(m_setTaskHandler, handler);
}

void CMessageManager::RegServerHandler(task::IServerHandler* handler)
{
    Register(m_setServerHandler, handler);
}

void CMessageManager::RegManagerHandler(IManagerHandler* handler)
{
    Register(m_setManagerHandler, handler);
}

void CMessageManager::RegIAPHandler(task::IIAPTaskHandler* handler)
{
    Register(m_setIAPHandler, handler);
}

void CMessageManager::UnRegTaskHandler(task::ITaskHandler* handler)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_setTaskHandler.erase(handler);
}

void CMessageManager::UnRegServerHandler(task::IServerHandler* handler)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    QV_LOG_DEBUG("CMessageManager::UnRegServerHandler; m_pHandler=%p ", static_cast<void*>(handler));
    m_setServerHandler.erase(handler);
}

void CMessageManager::UnRegManagerHandler(IManagerHandler* handler)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_setManagerHandler.erase(handler);
}

void CMessageManager::UnRegIAPHandler(task::IIAPTaskHandler* handler)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_setIAPHandler.erase(handler);
}

unsigned long long CMessageManager::GetTaskHandlerRegistration(task::ITaskHandler* handler) const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return Find(m_setTaskHandler, handler);
}

unsigned long long CMessageManager::GetServerHandlerRegistration(task::IServerHandler* handler) const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return Find(m_setServerHandler, handler);
}

unsigned long long CMessageManager::GetManagerHandlerRegistration(IManagerHandler* handler) const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return Find(m_setManagerHandler, handler);
}

unsigned long long CMessageManager::GetIAPHandlerRegistration(task::IIAPTaskHandler* handler) const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return Find(m_setIAPHandler, handler);
}

// ---- posting (any thread) ----

void CMessageManager::OnTaskCompleted(task::ITaskHandler* handler, int code, int operation,
                                      task::CAbstractTaskPtr task)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    unsigned long long registration = Find(m_setTaskHandler, handler);
    if (registration == 0)
        return;
    GLDispatcher::sharedGLDispatcher()->AddTask(
        new task::CTaskCompletedGLTask(handler, code, operation, task, this, registration));
}

void CMessageManager::OnActionCompleted(IManagerHandler* handler, int code, int operation,
                                        Poco::AutoPtr<storage::CAbstractManagerData> data)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    QV_LOG_DEBUG("BEGIN");
    unsigned long long registration = Find(m_setManagerHandler, handler);
    if (registration == 0)
        return;
    GLDispatcher::sharedGLDispatcher()->AddTask(
        new task::CActionCompletedGLTask(handler, code, operation, data, this, registration));
}

void CMessageManager::OnIAPTaskCompleted(task::IIAPTaskHandler* handler, int code, int operation,
                                         task::CAbstractTaskPtr task)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    QV_LOG_DEBUG("BEGIN");
    unsigned long long registration = Find(m_setIAPHandler, handler);
    if (registration == 0)
    {
        QV_LOG_DEBUG("Avoid crash; Handler not exist; pHandler=%p", static_cast<void*>(handler));
    }
    else
    {
        GLDispatcher::sharedGLDispatcher()->AddTask(
            new task::CIAPTaskCompletedGLTask(handler, code, operation, task, this, registration));
    }
    QV_LOG_DEBUG("END");
}

// ---- delivery (render thread) ----

void CMessageManager::InvokeTaskHandler(task::CTaskCompletedGLTask* completion)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    task::ITaskHandler* handler = completion->GetHandler();
    if (!Matches(m_setTaskHandler, handler, completion->GetRegistration()))
    {
        QV_LOG_DEBUG("Avoid crash; Handler not exist; pHandler=%p", static_cast<void*>(handler));
        return;
    }
    handler->OnTaskCompleted(completion->GetReturnCode(), completion->GetOperation(),
                             completion->GetAbstractTask());
}

void CMessageManager::InvokeManagerHandler(task::CActionCompletedGLTask* completion)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    IManagerHandler* handler = completion->GetHandler();
    if (!Matches(m_setManagerHandler, handler, completion->GetRegistration()))
    {
        QV_LOG_DEBUG("Avoid crash; Handler not exist; pHandler=%p", static_cast<void*>(handler));
        return;
    }
    handler->OnActionCompleted(completion->GetReturnCode(), completion->GetOperation(),
                               completion->GetManagerData());
}

void CMessageManager::InvokeIAPTaskHandler(task::CIAPTaskCompletedGLTask* completion)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    task::IIAPTaskHandler* handler = completion->GetHandler();
    if (!Matches(m_setIAPHandler, handler, completion->GetRegistration()))
    {
        QV_LOG_DEBUG("Avoid crash; Handler not exist");
        return;
    }
    handler->OnIAPCompleted(completion->GetReturnCode(), completion->GetOperation(),
                            completion->GetAbstractTask());
}

void CMessageManager::OnServerCompleted(task::IServerHandler* handler, int code, int operation,
                                        Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                        Poco::AutoPtr<server::CQVServerData> data)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    QV_LOG_DEBUG("BEGIN");
    unsigned long long registration = Find(m_setServerHandler, handler);
    if (registration == 0)
        return;
    GLDispatcher::sharedGLDispatcher()->AddTask(
        new task::CServerCompletedGLTask(handler, code, operation, communicator, data, this, registration));
}

void CMessageManager::InvokeServerHandler(task::CServerCompletedGLTask* completion)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    task::IServerHandler* handler = completion->GetHandler();
    if (!Matches(m_setServerHandler, handler, completion->GetRegistration()))
    {
        QV_LOG_DEBUG("Avoid crash; Handler not exist; pHandler=%p", static_cast<void*>(handler));
        return;
    }
    handler->OnServerCompleted(completion->GetReturnCode(), completion->GetOperation(),
                               completion->GetCommunicator(), completion->GetServerData());
}

} // namespace manager
} // namespace QVTemplate
