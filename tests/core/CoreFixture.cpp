/*
 * Lets tests steer work that crosses from worker threads to the render thread. Workers are held
 * and observed through GatedTask, Latch and WaitUntil, while their results queue in the dispatcher
 * until the test moves the engine clock with Tick or Drain. SetUp starts from a reset clock and an
 * empty queue; TearDown waits for the workers before it drains, since a busy worker could still
 * queue a result. The task manager and the logger are shared by the whole process.
 */
#include "CoreFixture.h"

#include "QVFramework/logging/CConsoleLogger.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/task/CWorkerContainer.h"
#include "QVTemplate/task/CTaskOperatorImplAndroid.h"
#include "android/ConsoleLog.h"
#include "engine/base/Director.h"

#include <Poco/Thread.h>
#include <Poco/Timestamp.h>

#include <stdexcept>

namespace coretest
{

using namespace QVTemplate;

namespace
{

// The process logger, set before any worker exists; errors only unless a test lowers it.
class LoggerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        auto* logger = new QVFramework::CConsoleLogger(false);
        logger->SetLevel(QVFramework::IQVLogger::LOG_LEVEL_ERROR);
        QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->SetQVLogger(logger);
        android::LogCapture::SetEcho(false);
        android::LogCapture::Enable(true);
    }
};

// The comma expression registers the environment during static initialization and yields true only
// to have a value to store. googletest owns the environment and runs its SetUp before the first
// test.
const bool s_registered = (::testing::AddGlobalTestEnvironment(new LoggerEnvironment), true);

} // namespace

void Latch::Arrive()
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    ++m_count;
    // Wakes all waiters, as each may be waiting for a different count.
    m_condition.broadcast();
}

bool Latch::WaitFor(int count, long milliseconds)
{
    Poco::Timestamp start;
    Poco::Mutex::ScopedLock lock(m_mutex);
    while (m_count < count)
    {
        // The time left is worked out anew after each wakeup, so arrivals do not extend the limit:
        // of 5000 ms, 3800 remain after 1200. Poco's elapsed() is in microseconds, hence the
        // division.
        long left = milliseconds - static_cast<long>(start.elapsed() / 1000);
        if (left <= 0 || !m_condition.tryWait(m_mutex, left))
            return m_count >= count;
    }
    return true;
}

int Latch::Count()
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return m_count;
}

bool WaitUntil(const std::function<bool()>& condition, long milliseconds)
{
    Poco::Timestamp start;
    // The condition is tested at least once even with a limit of 0, and once more when time has
    // run out.
    while (!condition())
    {
        if (start.elapsed() / 1000 > milliseconds)
            return condition();
        Poco::Thread::yield();
    }
    return true;
}

void RecordingHandler::OnTaskCompleted(int code, int operation, CAbstractTaskPtr task)
{
    deliveries.push_back({"task", code, operation, task.isNull() ? -1 : task->GetTaskId()});
    // The delivery is recorded first, so the hook can already find it in the list.
    if (onDelivery)
        onDelivery(deliveries.back());
}

void RecordingHandler::OnIAPCompleted(int code, int operation, CAbstractTaskPtr task)
{
    deliveries.push_back({"iap", code, operation, task.isNull() ? -1 : task->GetTaskId()});
    if (onDelivery)
        onDelivery(deliveries.back());
}

void RecordingHandler::OnActionCompleted(int code, int operation,
                                         Poco::AutoPtr<storage::CAbstractManagerData>)
{
    deliveries.push_back({"action", code, operation, -1});
    if (onDelivery)
        onDelivery(deliveries.back());
}

std::vector<long long> RecordingHandler::TaskIds() const
{
    std::vector<long long> ids;
    for (const auto& d : deliveries)
        ids.push_back(d.taskId);
    return ids;
}

GatedTask::GatedTask(const Poco::SharedPtr<storage::CCoreManagerGroup>& group, int operation,
                     task::ITaskHandler* handler, int result)
    : CBaseTask(task::CAbstractTask::GenerateTaskId(), group, operation, handler), result(result)
{
}

GatedTask::~GatedTask()
{
    if (destroyed)
        *destroyed = true;
}

int GatedTask::Run()
{
    // Signalled before waiting at the gate, so a test that has seen it knows the worker is held by
    // this task.
    started.set();
    if (gate)
        gate->wait();
    if (inRun)
        inRun();
    if (throws)
        throw std::runtime_error("task body failed");
    return result;
}

void GatedTask::TaskCompeleted(int code)
{
    if (onPosted)
        onPosted(GetTaskId());
    else
        CBaseTask::TaskCompeleted(code);
    // Arrives last, so whoever waited on the latch finds the step above finished.
    if (posted)
        posted->Arrive();
}

void CoreTest::SetUp()
{
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->setAnimationInterval(1.0 / 60.0);
    Dispatcher()->Initialize();
    ASSERT_EQ(Dispatcher()->GetPendingCount(), 0u) << "an earlier test left items queued";
    messages = new manager::CMessageManager;
    // A new group and message manager for each test keep handlers registered by one test from
    // hearing the next.
    group = new storage::CCoreManagerGroup;
    group->SetMessageManager(messages);
    android::LogCapture::Clear();
}

void CoreTest::TearDown()
{
    ASSERT_TRUE(WorkersIdle());
    Drain();
    engine::Director::getInstance()->reset();
}

task::CTaskManager& CoreTest::TaskManager()
{
    // Never deleted, so the workers are not torn down during static destruction.
    static task::CTaskManager* manager = new task::CTaskManager;
    return *manager;
}

task::GLDispatcher* CoreTest::Dispatcher()
{
    return task::GLDispatcher::sharedGLDispatcher();
}

void CoreTest::Tick()
{
    engine::Director::getInstance()->advance(task::GLDispatcher::kTickInterval);
}

void CoreTest::Drain()
{
    // A delivered item may queue another, so the loop is capped at 10000 ticks and cannot run
    // forever.
    for (int guard = 0; guard < 10000 && Dispatcher()->GetPendingCount() > 0; ++guard)
        Tick();
}

bool CoreTest::WorkersIdle()
{
    // Creates the manager if no test has used it yet, before its workers are looked at.
    TaskManager();
    return WaitUntil(
        []
        {
            for (auto* worker : task::CWorkerContainer::GetWorkers(task::TASK_TYPE_GENERAL))
                if (worker->TaskCount() != 0)
                    return false;
            return true;
        });
}

ScopedLogLevel::ScopedLogLevel(QVFramework::IQVLogger::ELogLevel level)
{
    // SetLevel returns the level it replaces, which the destructor puts back; nested scopes
    // therefore unwind in the right order.
    m_previous =
        QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->GetQVLogger()->SetLevel(level);
}

ScopedLogLevel::~ScopedLogLevel()
{
    QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->GetQVLogger()->SetLevel(m_previous);
}

} // namespace coretest
