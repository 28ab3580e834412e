// Runtime core: a task's round trip through a worker and one delivery through the registry.
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CBaseTask.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/task/ITaskHandler.h"

#include <benchmark/benchmark.h>

#include <Poco/Event.h>
#include <Poco/SharedPtr.h>

namespace
{

using namespace QVTemplate;

struct CountingHandler : task::ITaskHandler
{
    void OnTaskCompleted(int, int, task::CAbstractTaskPtr) override { ++calls; }
    long long calls = 0;
};

// Signals once its completion is queued for the render thread.
class PingTask : public task::CBaseTask
{
public:
    PingTask(const Poco::SharedPtr<storage::CCoreManagerGroup>& group, task::ITaskHandler* handler,
             Poco::Event* queued)
        : CBaseTask(GenerateTaskId(), group, 1, handler), m_pQueued(queued)
    {
    }
    int Run() override { return 0; }
    void TaskCompeleted(int result) override
    {
        CBaseTask::TaskCompeleted(result);
        m_pQueued->set();
    }

private:
    Poco::Event* m_pQueued;
};

struct Core
{
    Core() : messages(new manager::CMessageManager), group(new storage::CCoreManagerGroup)
    {
        group->SetMessageManager(messages);
        messages->RegTaskHandler(&handler);
    }
    ~Core() { messages->UnRegTaskHandler(&handler); }

    static task::CTaskManager& Tasks()
    {
        static task::CTaskManager* tasks = new task::CTaskManager;
        return *tasks;
    }
    static void DrainQueue()
    {
        auto* dispatcher = task::GLDispatcher::sharedGLDispatcher();
        while (dispatcher->GetPendingCount() > 0)
            dispatcher->DispatchATask(0.0f);
    }

    CountingHandler handler;
    Poco::SharedPtr<manager::CMessageManager> messages;
    Poco::SharedPtr<storage::CCoreManagerGroup> group;
};

// Post -> worker runs it -> completion queued on the GL dispatcher.
void BM_TaskRoundTrip(benchmark::State& state)
{
    Core core;
    Core::Tasks();
    Poco::Event queued(Poco::Event::EVENT_AUTORESET);
    for (auto _ : state)
    {
        Core::Tasks().AddTask(new PingTask(core.group, &core.handler, &queued));
        queued.wait();
    }
    Core::DrainQueue();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TaskRoundTrip)->UseRealTime();

// Post from the render thread and deliver on the next tick: registry look-up, completion
// object, queue entry, second look-up and the handler call.
void BM_RegistryDelivery(benchmark::State& state)
{
    Core core;
    Core::DrainQueue();
    task::CAbstractTaskPtr payload(new PingTask(core.group, nullptr, nullptr));
    auto* dispatcher = task::GLDispatcher::sharedGLDispatcher();
    for (auto _ : state)
    {
        core.messages->OnTaskCompleted(&core.handler, 0, 1, payload);
        dispatcher->DispatchATask(0.3f);
    }
    benchmark::DoNotOptimize(core.handler.calls);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegistryDelivery);

// A result for a handler that is not registered: one look-up, then the payload is let go.
void BM_RegistryDropUnregistered(benchmark::State& state)
{
    Core core;
    CountingHandler stranger;
    task::CAbstractTaskPtr payload(new PingTask(core.group, nullptr, nullptr));
    for (auto _ : state)
        core.messages->OnTaskCompleted(&stranger, 0, 1, payload);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegistryDropUnregistered);

} // namespace
