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

std::mutex s_mutex;
std::condition_variable s_cv;
std::list<std::unique_ptr<Item>> s_items;
int s_running = 0;

void Item::run()
{
    try
    {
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
    std::lock_guard<std::mutex> l(s_mutex);
    done = true;
    --s_running;
    s_cv.notify_all();
}

// With s_mutex held: joins and frees finished items (never from their own threads).
void Reap()
{
    for (auto it = s_items.begin(); it != s_items.end();)
    {
        if ((*it)->done && Poco::Thread::current() != &(*it)->thread)
        {
            (*it)->thread.join();
            it = s_items.erase(it);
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
    std::lock_guard<std::mutex> l(s_mutex);
    Reap();
    Item* raw = item.get();
    s_items.push_back(std::move(item));
    ++s_running;
    raw->thread.start(*raw);
}

bool CQVShopBackgroundWork::WaitIdle(long milliseconds)
{
    std::unique_lock<std::mutex> l(s_mutex);
    return s_cv.wait_for(l, std::chrono::milliseconds(milliseconds), [] { return s_running == 0; });
}

} // namespace QVFramework
