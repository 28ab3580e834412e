#pragma once
#include "QVTemplate/task/CAbstractTask.h"

#include <Poco/AutoPtr.h>
#include <Poco/Mutex.h>

#include <Poco/Condition.h>

#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace QVTemplate
{
namespace server
{
class CQVServerCommunicator;
class CQVServerData;
} // namespace server
} // namespace QVTemplate

namespace QVTemplate
{
namespace storage
{
class CAbstractManagerData;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace task
{
class ITaskHandler;
class IServerHandler;
class IIAPTaskHandler;
class CTaskCompletedGLTask;
class CServerCompletedGLTask;
class CActionCompletedGLTask;
class CIAPTaskCompletedGLTask;
} // namespace task
} // namespace QVTemplate

namespace QVTemplate
{
namespace manager
{

class IManagerHandler;

// The one road from any thread to the render thread. A result for a registered handler is
// queued on the GL dispatcher and delivered on a later tick if the handler is still
// registered then; anything else is dropped.
//
// Each registration gets its own number and a queued result remembers the number it was
// posted for, so an object that registers later at the address of a destroyed handler never
// receives the results meant for its predecessor. A result that answers a request (a task's or a
// server request's) is posted for the registration the request was made under, read when it was
// made: should the handler go while the request is on a worker and another object register at
// its address, the reply is dropped instead of reaching the newcomer.
//
// Lock order: this registry's mutex, then the dispatcher's. A handler is never called with the
// registry's mutex held (it may take its own locks, which other threads hold while they post or
// register); a handler may register, unregister and post from inside its call. Unregistering a
// handler while another thread is calling it waits until that call has returned, so a handler
// that unregisters in its destructor is never called once it is gone.
class CMessageManager
{
public:
    CMessageManager();
    virtual ~CMessageManager();
    CMessageManager(const CMessageManager&) = delete;
    CMessageManager& operator=(const CMessageManager&) = delete;

    void RegTaskHandler(task::ITaskHandler* handler);
    void RegServerHandler(task::IServerHandler* handler);
    void RegManagerHandler(IManagerHandler* handler);
    void RegIAPHandler(task::IIAPTaskHandler* handler);

    void UnRegTaskHandler(task::ITaskHandler* handler);
    void UnRegServerHandler(task::IServerHandler* handler);
    void UnRegManagerHandler(IManagerHandler* handler);
    void UnRegIAPHandler(task::IIAPTaskHandler* handler);

    // Any thread. The handler later receives exactly these values, if it still holds the
    // registration it holds now.
    void OnTaskCompleted(task::ITaskHandler* handler, int code, int operation, task::CAbstractTaskPtr task);
    void OnServerCompleted(task::IServerHandler* handler, int code, int operation,
                           Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data);
    void OnActionCompleted(IManagerHandler* handler, int code, int operation,
                           Poco::AutoPtr<storage::CAbstractManagerData> data);
    void OnIAPTaskCompleted(task::IIAPTaskHandler* handler, int code, int operation,
                            task::CAbstractTaskPtr task);

    // Stands for whichever registration the handler holds when the result is posted.
    static constexpr unsigned long long kCurrentRegistration = ~0ULL;

    // Any thread. The same, for the given registration only (the number Get...Registration gave
    // when the request was made): dropped unless the handler holds exactly that one (so always
    // for 0), or, for kCurrentRegistration, whichever it holds then.
    void OnTaskCompleted(task::ITaskHandler* handler, unsigned long long registration, int code, int operation,
                         task::CAbstractTaskPtr task);
    void OnServerCompleted(task::IServerHandler* handler, unsigned long long registration, int code,
                           int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data);
    void OnActionCompleted(IManagerHandler* handler, unsigned long long registration, int code, int operation,
                           Poco::AutoPtr<storage::CAbstractManagerData> data);
    void OnIAPTaskCompleted(task::IIAPTaskHandler* handler, unsigned long long registration, int code,
                            int operation, task::CAbstractTaskPtr task);

    // Render thread, from the completion objects only.
    void InvokeTaskHandler(task::CTaskCompletedGLTask* completion);
    void InvokeServerHandler(task::CServerCompletedGLTask* completion);
    void InvokeManagerHandler(task::CActionCompletedGLTask* completion);
    void InvokeIAPTaskHandler(task::CIAPTaskCompletedGLTask* completion);

    // Registration number of a handler, 0 when it is not registered.
    unsigned long long GetTaskHandlerRegistration(task::ITaskHandler* handler) const;
    unsigned long long GetServerHandlerRegistration(task::IServerHandler* handler) const;
    unsigned long long GetManagerHandlerRegistration(IManagerHandler* handler) const;
    unsigned long long GetIAPHandlerRegistration(task::IIAPTaskHandler* handler) const;

private:
    // Queues the completion make(registration) makes while the handler holds the registration;
    // false when nothing was queued.
    template <class H, class Make>
    bool Post(const std::map<H*, unsigned long long>& handlers, H* handler, unsigned long long registration,
              Make&& make);
    template <class H> void Register(std::map<H*, unsigned long long>& handlers, H* handler);
    template <class H> void Unregister(std::map<H*, unsigned long long>& handlers, H* handler);
    // Calls call() outside the mutex if the handler still holds the registration.
    template <class H, class Call>
    void Deliver(const std::map<H*, unsigned long long>& handlers, H* handler, unsigned long long registration,
                 Call&& call);
    bool IsCalledElsewhere(const void* handler) const;
    template <class H>
    static unsigned long long Find(const std::map<H*, unsigned long long>& handlers, H* handler);
    template <class H>
    static bool Matches(const std::map<H*, unsigned long long>& handlers, H* handler,
                        unsigned long long registration);

    std::map<task::ITaskHandler*, unsigned long long> m_setTaskHandler;
    std::map<task::IServerHandler*, unsigned long long> m_setServerHandler;
    std::map<IManagerHandler*, unsigned long long> m_setManagerHandler;
    std::map<task::IIAPTaskHandler*, unsigned long long> m_setIAPHandler;
    unsigned long long m_ullLastRegistration;
    // Handlers being called right now, with the calling thread.
    std::vector<std::pair<const void*, std::thread::id>> m_vecCalling;
    mutable Poco::Mutex m_mutex;
    Poco::Condition m_callEnded;
};

} // namespace manager
} // namespace QVTemplate
