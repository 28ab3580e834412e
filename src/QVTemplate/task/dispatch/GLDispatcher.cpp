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

void GLDispatcher::DispatchATask(float /*elapsed*/)
{
    IGLTaskPtr item;
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        if (m_queue.empty())
            return;
        item = m_queue.front();
        m_queue.pop();
    }
    if (item.isNull())
        return;
    QV_LOG_DEBUG("HAS Task To Do!");
    try
    {
        item->Run();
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
    return m_queue.size();
}

} // namespace task
} // namespace QVTemplate
