/*
 * Runs each piece of shop work on a thread of its own and counts those still going. Run registers
 * an Item and starts it; Item::run does the work, then marks itself done and lowers the count; a
 * later Run joins and frees what has finished. One mutex guards the list, the done flags and the
 * count, and WaitIdle sleeps on the condition until the count is 0.
 */
#include "QVFramework/shop/CQVShopBackgroundWork.h"

#include "QVFramework/logging/QVLoggerUtil.h"

#include <Poco/Runnable.h>
#include <Poco/Thread.h>

#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>

namespace QVFramework {
namespace {

struct Item : Poco::Runnable
{
    std::function<void()> work;
    std::string name;
    Poco::Thread thread;
    bool done = false;
    void run() override;
};

// Never destroyed: work items are not joined and may still be running while the process exits.
struct Registry
{
    std::mutex mutex;
    std::condition_variable cv;
    std::list<std::unique_ptr<Item>> items;
    int running = 0;
};

Registry& R()
{
    static Registry* const s_pRegistry = new Registry();
    return *s_pRegistry;
}

void Item::run()
{
    try
    {
        // An exception leaving here would skip the steps below, and running would never return to
        // 0.
        work();
    }
    catch (const std::exception& e)
    {
        QV_LOG_ERROR("%s; threw %s", name.c_str(), e.what());
    }
    catch (...)
    {
        QV_LOG_ERROR("%s; threw", name.c_str());
    }
    Registry& r = R();
    std::lock_guard<std::mutex> l(r.mutex);
    // Set under the mutex, so once Reap sees it this thread needs the lock no more, and joining it
    // with the mutex held cannot deadlock.
    done = true;
    --r.running;
    r.cv.notify_all();
}

// With the registry's mutex held: joins and frees finished items (never from their own threads).
void Reap(Registry& r)
{
    for (auto it = r.items.begin(); it != r.items.end();)
    {
        if ((*it)->done && Poco::Thread::current() != &(*it)->thread)
        {
            (*it)->thread.join();
            it = r.items.erase(it);
        }
        else
            ++it;
    }
}

} // namespace

void CQVShopBackgroundWork::Run(const char* name, std::function<void()> work)
{
    std::unique_ptr<Item> item(new Item());
    item->work = std::move(work);
    item->name = name;
    Registry& r = R();
    std::lock_guard<std::mutex> l(r.mutex);
    Reap(r);
    Item* raw = item.get();
    r.items.push_back(std::move(item));
    ++r.running;
    raw->thread.start(*raw);
}

bool CQVShopBackgroundWork::WaitIdle(long milliseconds)
{
    Registry& r = R();
    std::unique_lock<std::mutex> l(r.mutex);
    return r.cv.wait_for(l, std::chrono::milliseconds(milliseconds), [&r] { return r.running == 0; });
}

} // namespace QVFramework
