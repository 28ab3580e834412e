#pragma once
#include "QVTemplate/task/dispatch/IGLTask.h"
#include "engine/base/Object.h"

#include <Poco/Mutex.h>

#include <cstddef>
#include <queue>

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
    // The tick: runs the front item, if any. A throwing item is logged and the ticks go on.
    void DispatchATask(float elapsed);

    void Pause();
    void Resume();

    // Items waiting for a tick.
    size_t GetPendingCount() const;

private:
    GLDispatcher();
    ~GLDispatcher() override;

    std::queue<IGLTaskPtr> m_queue;
    mutable Poco::Mutex m_mutex;
};

} // namespace task
} // namespace QVTemplate
