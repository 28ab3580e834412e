/*
 * Moves work from other threads onto the engine's scheduler tick. Producers add to a queue of
 * items or a list of publications, both guarded by one mutex. A tick takes the whole list and one
 * item under that mutex, then runs them after letting it go. Initialize must be called first,
 * since it registers the tick.
 */
#include "QVTemplate/task/dispatch/GLDispatcher.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

#include <Poco/Exception.h>

#include <exception>

namespace QVTemplate
{
namespace task
{

GLDispatcher* GLDispatcher::sharedGLDispatcher()
{
    // Lives until the process ends.
    static GLDispatcher* s_pInstance = new GLDispatcher();
    return s_pInstance;
}

GLDispatcher::GLDispatcher() {}

GLDispatcher::~GLDispatcher() {}

void GLDispatcher::Initialize()
{
    engine::Director::getInstance()->getScheduler()->schedule(&GLDispatcher::DispatchATask, this,
                                                              kTickInterval, false);
}

void GLDispatcher::AddTask(const IGLTaskPtr& task)
{
    QV_LOG_DEBUG("Begin");
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        m_queue.push(task);
    }
    QV_LOG_DEBUG("End");
}

void GLDispatcher::Publish(const std::function<void()>& publication)
{
    // Calling an empty std::function throws, so one is never stored.
    if (!publication)
        return;
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_publications.push_back(publication);
}

namespace
{
// Contains a failure so that the rest of the tick still runs. Poco::Exception derives from
// std::exception and must be caught first, or its fuller displayText would be lost.
template <class F> void RunCatching(F run)
{
    try
    {
        run();
    }
    catch (Poco::Exception& e)
    {
        QV_LOG_ERROR("render-thread item threw: %s", e.displayText().c_str());
    }
    catch (std::exception& e)
    {
        QV_LOG_ERROR("render-thread item threw: %s", e.what());
    }
    catch (...)
    {
        QV_LOG_ERROR("render-thread item threw an unknown exception");
    }
}
} // namespace

void GLDispatcher::DispatchATask(float /*elapsed*/)
{
    std::vector<std::function<void()>> publications;
    IGLTaskPtr item;
    {
        // The lock covers only the taking, so other threads can add while the work runs; what they
        // add waits for a later tick. With two publications and three items waiting, this tick
        // takes both publications and one item.
        Poco::Mutex::ScopedLock lock(m_mutex);
        publications.swap(m_publications);
        if (!m_queue.empty())
        {
            item = m_queue.front();
            m_queue.pop();
        }
    }
    for (const std::function<void()>& publication : publications)
        RunCatching(publication);
    if (item.isNull())
        return;
    QV_LOG_DEBUG("HAS Task To Do!");
    RunCatching([&] { item->Run(); });
    QV_LOG_DEBUG("Finished Task !");
}

void GLDispatcher::Pause()
{
    engine::Director::getInstance()->getScheduler()->pauseTarget(this);
}

void GLDispatcher::Resume()
{
    engine::Director::getInstance()->getScheduler()->resumeTarget(this);
}

size_t GLDispatcher::GetPendingCount() const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return m_queue.size() + m_publications.size();
}

} // namespace task
} // namespace QVTemplate
