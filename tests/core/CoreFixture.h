#pragma once
// Shared pieces of the runtime-core tests: one task manager for the process (its workers
// live until the process ends, as in the app), a fresh engine clock and message manager per
// test, recording handlers, and a latch for what worker threads finish.

#include "QVFramework/logging/IQVLogger.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/manager/IManagerHandler.h"
#include "QVTemplate/storage/store/CAbstractManagerData.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CBaseTask.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/task/IIAPTaskHandler.h"
#include "QVTemplate/task/ITaskHandler.h"

#include <gtest/gtest.h>

#include <Poco/Condition.h>
#include <Poco/Event.h>
#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace coretest
{

using QVTemplate::task::CAbstractTaskPtr;

// Upper bound for what must happen on another thread; a green run never gets near it.
const long kBound = 5000;

// Counts arrivals from other threads; Wait is bounded.
class Latch
{
public:
    void Arrive();
    bool WaitFor(int count, long milliseconds = kBound);
    int Count();

private:
    Poco::Mutex m_mutex;
    Poco::Condition m_condition;
    int m_count = 0;
};

// Spins (yielding) until the condition holds; for states that settle within microseconds.
bool WaitUntil(const std::function<bool()>& condition, long milliseconds = kBound);

struct Delivery
{
    std::string kind;
    int code;
    int operation;
    long long taskId; // -1 when the payload is not a task
};

// Records every delivery; optional hook runs inside the call (on the render thread).
class RecordingHandler : public QVTemplate::task::ITaskHandler,
                         public QVTemplate::task::IIAPTaskHandler,
                         public QVTemplate::manager::IManagerHandler
{
public:
    void OnTaskCompleted(int code, int operation, CAbstractTaskPtr task) override;
    void OnIAPCompleted(int code, int operation, CAbstractTaskPtr task) override;
    void OnActionCompleted(int code, int operation,
                           Poco::AutoPtr<QVTemplate::storage::CAbstractManagerData> data) override;

    std::vector<long long> TaskIds() const;

    std::vector<Delivery> deliveries;
    std::function<void(const Delivery&)> onDelivery;
};

// A task that waits for its gate (when given), optionally throws, and reports when its
// completion has been posted.
class GatedTask : public QVTemplate::task::CBaseTask
{
public:
    GatedTask(const Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup>& group, int operation,
              QVTemplate::task::ITaskHandler* handler, int result);
    ~GatedTask() override;
    int Run() override;
    void TaskCompeleted(int result) override;

    Poco::Event* gate = nullptr;
    Poco::Event started{Poco::Event::EVENT_MANUALRESET};
    bool throws = false;
    std::function<void()> inRun; // runs inside Run, on the worker
    int result;
    Latch* posted = nullptr;                 // arrives once the completion is queued
    std::function<void(long long)> onPosted; // runs in the same step as the post
    std::atomic<bool>* destroyed = nullptr;
};

class CoreTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static QVTemplate::task::CTaskManager& TaskManager();
    static QVTemplate::task::GLDispatcher* Dispatcher();
    // One engine tick of the dispatcher's interval.
    static void Tick();
    // Delivers everything still queued.
    static void Drain();
    // Waits until no worker holds a task.
    static bool WorkersIdle();

    Poco::SharedPtr<QVTemplate::manager::CMessageManager> messages;
    Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group;
};

// Lowers the logger's level for one scope (debug lines included) and restores it.
class ScopedLogLevel
{
public:
    explicit ScopedLogLevel(QVFramework::IQVLogger::ELogLevel level);
    ~ScopedLogLevel();

private:
    QVFramework::IQVLogger::ELogLevel m_previous;
};

} // namespace coretest
