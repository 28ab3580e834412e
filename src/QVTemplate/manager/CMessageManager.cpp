/*
 * Keeps four registries of handlers, one for each handler interface, and carries results from any
 * thread to the render thread. A posting method checks the registration and queues a completion on
 * the GL dispatcher; the completion later comes back through an Invoke method, where Deliver
 * checks the registration again and makes the call. The registries share one number counter, one
 * mutex and one list of running calls. Unregistering reads that list to know when a handler is no
 * longer in use.
 */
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

// Register increments before it assigns, so the first number given is 1 and 0 stays free to mean
// "not registered".
CMessageManager::CMessageManager() : m_ullLastRegistration(0) {}

CMessageManager::~CMessageManager() {}

// If a handler gets number 1 and leaves, and another registers at the same address, the newcomer
// gets 2 and a completion queued for 1 no longer matches. Registrations are not counted: one
// Unregister undoes any number of Register calls.
template <class H> void CMessageManager::Register(std::map<H*, unsigned long long>& handlers, H* handler)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // Registering again keeps the first registration, and with it the results queued for it.
    if (handlers.find(handler) == handlers.end())
        handlers[handler] = ++m_ullLastRegistration;
}

// The caller must not hold a lock that the handler's running call needs, or both threads wait for
// each other. It must not be reached with m_mutex already held either: Poco::Mutex is recursive
// and the wait gives up one level only, so the ending call could never take it.
template <class H> void CMessageManager::Unregister(std::map<H*, unsigned long long>& handlers, H* handler)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // Erased before the wait, so Deliver can start no new call under this registration while the
    // running one finishes. The wait releases the mutex and is repeated in a loop, because the
    // broadcast also wakes it when some other handler's call ends.
    handlers.erase(handler);
    // A call under way on another thread ends before the caller may destroy the handler; a
    // handler that unregisters from inside its own call does not wait for itself.
    while (IsCalledElsewhere(handler))
        m_callEnded.wait(m_mutex);
}

// Needs m_mutex held, since it walks the shared list. Calls are matched by address, so an object
// with several handler interfaces is tracked separately for each interface pointer.
bool CMessageManager::IsCalledElsewhere(const void* handler) const
{
    const std::thread::id self = std::this_thread::get_id();
    for (const auto& call : m_vecCalling)
    {
        if (call.first == handler && call.second != self)
            return true;
    }
    return false;
}

// The registration check and the entry in m_vecCalling are made under one lock. An Unregister on
// another thread therefore either comes first, and the call is dropped, or finds the entry and
// waits. With a gap between the two steps, a handler could be destroyed just before it is called.
template <class H, class Call>
void CMessageManager::Deliver(const std::map<H*, unsigned long long>& handlers, H* handler,
                              unsigned long long registration, Call&& call)
{
    const std::pair<const void*, std::thread::id> entry(handler, std::this_thread::get_id());
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        if (!Matches(handlers, handler, registration))
        {
            QV_LOG_DEBUG("Avoid crash; Handler not exist; pHandler=%p", static_cast<const void*>(handler));
            return;
        }
        m_vecCalling.push_back(entry);
    }
    // Removed on every way out, a throwing handler included.
    struct CallEnd
    {
        CMessageManager* self;
        std::pair<const void*, std::thread::id> entry;
        // Takes the mutex again, because the call itself runs without it.
        ~CallEnd()
        {
            Poco::Mutex::ScopedLock lock(self->m_mutex);
            for (auto it = self->m_vecCalling.begin(); it != self->m_vecCalling.end(); ++it)
            {
                if (*it == entry)
                {
                    // Removes a single match. If a handler's call leads to another delivery to it
                    // on the same thread, the list holds two equal entries, and the outer one must
                    // stay until the outer call returns.
                    self->m_vecCalling.erase(it);
                    break;
                }
            }
            // Wakes all waiters, as threads may be waiting for different handlers; each one tests
            // its own condition again.
            self->m_callEnded.broadcast();
        }
    } end{this, entry};
    // The block above has ended, so the mutex is free here and the handler may register,
    // unregister or post. An exception from it passes on to the caller after CallEnd has removed
    // the entry.
    call();
}

// Static, so it cannot lock for itself: the caller must hold m_mutex while the map is read.
template <class H>
unsigned long long CMessageManager::Find(const std::map<H*, unsigned long long>& handlers, H* handler)
{
    auto it = handlers.find(handler);
    return it == handlers.end() ? 0 : it->second;
}

// Here 0 stands for whichever registration is current. For a handler holding 5, the values 0 and 5
// match and 4 does not; an unregistered handler matches nothing. Post treats 0 differently and
// refuses it.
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
    Unregister(m_setTaskHandler, handler);
}

void CMessageManager::UnRegServerHandler(task::IServerHandler* handler)
{
    QV_LOG_DEBUG("CMessageManager::UnRegServerHandler; m_pHandler=%p ", static_cast<void*>(handler));
    Unregister(m_setServerHandler, handler);
}

void CMessageManager::UnRegManagerHandler(IManagerHandler* handler)
{
    Unregister(m_setManagerHandler, handler);
}

void CMessageManager::UnRegIAPHandler(task::IIAPTaskHandler* handler)
{
    Unregister(m_setIAPHandler, handler);
}

// A snapshot that may be out of date once the lock is released. Posting and delivery both compare
// the number again, so an old one leads to a dropped result.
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

template <class H, class Make>
bool CMessageManager::Post(const std::map<H*, unsigned long long>& handlers, H* handler,
                           unsigned long long registration, Make&& make)
{
    // Queued under the registry's mutex, so an unregistration either comes first (nothing is
    // queued) or finds the completion queued and is then skipped by it.
    const unsigned long long current = Find(handlers, handler);
    // For a handler holding 7, kCurrentRegistration and 7 pass, while 3 and 0 are refused. An
    // unregistered handler is refused whatever number is given, kCurrentRegistration included.
    if (current == 0 || (registration != kCurrentRegistration && registration != current))
        return false;
    // The completion gets the number found in the map, not the argument. Otherwise
    // kCurrentRegistration would travel with it and match no real number in Deliver.
    GLDispatcher::sharedGLDispatcher()->AddTask(make(current));
    return true;
}

void CMessageManager::OnTaskCompleted(task::ITaskHandler* handler, int code, int operation,
                                      task::CAbstractTaskPtr task)
{
    // The registration is resolved when the result is posted, not when the request was made. A
    // reply to an earlier request needs the overload that takes the number.
    OnTaskCompleted(handler, kCurrentRegistration, code, operation, task);
}

void CMessageManager::OnTaskCompleted(task::ITaskHandler* handler, unsigned long long registration, int code,
                                      int operation, task::CAbstractTaskPtr task)
{
    // Locked here because Post does not lock; the lock has to cover both the lookup and the
    // queuing.
    Poco::Mutex::ScopedLock lock(m_mutex);
    // Capturing by reference works because Post runs the lambda before it returns. The result of
    // Post is ignored, so a refused completion is dropped without a log line.
    Post(m_setTaskHandler, handler, registration, [&](unsigned long long held) {
        return new task::CTaskCompletedGLTask(handler, code, operation, task, this, held);
    });
}

void CMessageManager::OnActionCompleted(IManagerHandler* handler, int code, int operation,
                                        Poco::AutoPtr<storage::CAbstractManagerData> data)
{
    OnActionCompleted(handler, kCurrentRegistration, code, operation, data);
}

void CMessageManager::OnActionCompleted(IManagerHandler* handler, unsigned long long registration, int code,
                                        int operation, Poco::AutoPtr<storage::CAbstractManagerData> data)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    QV_LOG_DEBUG("BEGIN");
    Post(m_setManagerHandler, handler, registration, [&](unsigned long long held) {
        return new task::CActionCompletedGLTask(handler, code, operation, data, this, held);
    });
}

void CMessageManager::OnIAPTaskCompleted(task::IIAPTaskHandler* handler, int code, int operation,
                                         task::CAbstractTaskPtr task)
{
    OnIAPTaskCompleted(handler, kCurrentRegistration, code, operation, task);
}

void CMessageManager::OnIAPTaskCompleted(task::IIAPTaskHandler* handler, unsigned long long registration,
                                         int code, int operation, task::CAbstractTaskPtr task)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    QV_LOG_DEBUG("BEGIN");
    // Unlike the other three posting methods, this one logs a result refused at posting time.
    if (!Post(m_setIAPHandler, handler, registration, [&](unsigned long long held) {
            return new task::CIAPTaskCompletedGLTask(handler, code, operation, task, this, held);
        }))
        QV_LOG_DEBUG("Avoid crash; Handler not exist; pHandler=%p", static_cast<void*>(handler));
    QV_LOG_DEBUG("END");
}

void CMessageManager::OnServerCompleted(task::IServerHandler* handler, int code, int operation,
                                        Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                        Poco::AutoPtr<server::CQVServerData> data)
{
    OnServerCompleted(handler, kCurrentRegistration, code, operation, communicator, data);
}

void CMessageManager::OnServerCompleted(task::IServerHandler* handler, unsigned long long registration, int code,
                                        int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                        Poco::AutoPtr<server::CQVServerData> data)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    QV_LOG_DEBUG("BEGIN");
    Post(m_setServerHandler, handler, registration, [&](unsigned long long held) {
        return new task::CServerCompletedGLTask(handler, code, operation, communicator, data, this, held);
    });
}

// ---- delivery (render thread) ----

void CMessageManager::InvokeTaskHandler(task::CTaskCompletedGLTask* completion)
{
    // The handler may already be destroyed at this point. The pointer serves as a map key until
    // Deliver has matched it, and is dereferenced only inside the lambda.
    task::ITaskHandler* handler = completion->GetHandler();
    Deliver(m_setTaskHandler, handler, completion->GetRegistration(), [&] {
        handler->OnTaskCompleted(completion->GetReturnCode(), completion->GetOperation(),
                                 completion->GetAbstractTask());
    });
}

void CMessageManager::InvokeManagerHandler(task::CActionCompletedGLTask* completion)
{
    IManagerHandler* handler = completion->GetHandler();
    Deliver(m_setManagerHandler, handler, completion->GetRegistration(), [&] {
        handler->OnActionCompleted(completion->GetReturnCode(), completion->GetOperation(),
                                   completion->GetManagerData());
    });
}

void CMessageManager::InvokeIAPTaskHandler(task::CIAPTaskCompletedGLTask* completion)
{
    task::IIAPTaskHandler* handler = completion->GetHandler();
    Deliver(m_setIAPHandler, handler, completion->GetRegistration(), [&] {
        handler->OnIAPCompleted(completion->GetReturnCode(), completion->GetOperation(),
                                completion->GetAbstractTask());
    });
}

// The values are read from the completion inside the lambda, which runs before Deliver returns, so
// the completion must stay alive for the whole of this call.
void CMessageManager::InvokeServerHandler(task::CServerCompletedGLTask* completion)
{
    task::IServerHandler* handler = completion->GetHandler();
    Deliver(m_setServerHandler, handler, completion->GetRegistration(), [&] {
        handler->OnServerCompleted(completion->GetReturnCode(), completion->GetOperation(),
                                   completion->GetCommunicator(), completion->GetServerData());
    });
}

} // namespace manager
} // namespace QVTemplate
