#pragma once
#include "QVTemplate/task/dispatch/IGLTask.h"
#include "engine/base/Object.h"

#include <Poco/Mutex.h>

#include <cstddef>
#include <functional>
#include <queue>
#include <vector>

namespace QVTemplate
{
namespace task
{

// Runs queued render-thread work, at most one item per 0.3 s engine tick, in the order the
// items were added from all threads together.
class GLDispatcher : public engine::Object
{
public:
    static constexpr float kTickInterval = 0.3f;

    static GLDispatcher* sharedGLDispatcher();

    // Puts DispatchATask on the engine scheduler (render thread).
    void Initialize();
    // Any thread.
    void AddTask(const IGLTaskPtr& task);
    // Any thread: runs at the next tick, before that tick's item, with every other one waiting.
    // How a worker's own new record or list is swapped in for what the screens read; a completion
    // added after it always finds it done.
    void Publish(const std::function<void()>& publication);
    // The tick: runs the waiting publications, then the front item, if any. A throwing one is
    // logged and the ticks go on.
    void DispatchATask(float elapsed);

    void Pause();
    void Resume();

    // Items and publications waiting for a tick.
    size_t GetPendingCount() const;

private:
    GLDispatcher();
    ~GLDispatcher() override;

    std::queue<IGLTaskPtr> m_queue;
    std::vector<std::function<void()>> m_publications;
    mutable Poco::Mutex m_mutex;
};

} // namespace task
} // namespace QVTemplate
