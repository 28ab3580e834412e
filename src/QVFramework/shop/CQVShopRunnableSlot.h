#pragma once
#include <Poco/Runnable.h>
#include <Poco/SharedPtr.h>

#include <condition_variable>
#include <mutex>

namespace QVFramework {

// Holder of the one operation object of a kind that may exist at a time (its only lasting owner).
class CQVShopRunnableSlot
{
public:
    typedef Poco::SharedPtr<Poco::Runnable> Ptr;

    Ptr Get();
    bool IsSet();
    // Installs obj unless one is set; false (and obj untouched) when one exists. An installed
    // object's run is under way until it calls Finish.
    bool SetIfEmpty(const Ptr& obj);
    // The slot's reference when obj is the one set, else null.
    Ptr Hold(const Poco::Runnable* obj);
    // Frees the slot for the next object when obj is still the one set; its run goes on.
    void Release(const Poco::Runnable* obj);
    // Releases obj and ends its run. When called from the object's own thread this is its last act.
    void Finish(const Poco::Runnable* obj);
    // Bounded wait until no object is set and no run is under way.
    bool WaitUntilEmpty(long milliseconds);

private:
    Ptr Take(const Poco::Runnable* obj);

    std::mutex m_mutex;
    std::condition_variable m_cv;
    Ptr m_pThis;
    int m_iRuns = 0;
};

} // namespace QVFramework
