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
    // Installs obj unless one is set; false (and obj untouched) when one exists.
    bool SetIfEmpty(const Ptr& obj);
    // Drops the object. When called from the object's own thread this is its last act.
    void Clear();
    // Bounded wait until no object is set.
    bool WaitUntilEmpty(long milliseconds);

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    Ptr m_pThis;
};

} // namespace QVFramework
