/*
 * Posts task, action and IAP results through the message manager and checks who receives them, on
 * which tick and in what order. A result for a handler that is not registered is dropped at once
 * with its payload; otherwise a completion waits in the dispatcher's queue. A tick takes one item
 * and calls the handler only if the registration the item was posted under still stands. Tests on
 * EachKind repeat one scenario per kind through the fixture's helpers, and the others cover what
 * the kinds share: the queue, threads, pauses and exceptions. Payloads set a flag when destroyed,
 * which tells a dropped result from a queued one.
 */
#include "CoreFixture.h"

#include "QVTemplate/task/dispatch/CActionCompletedGLTask.h"
#include "QVTemplate/task/dispatch/CIAPTaskCompletedGLTask.h"
#include "QVTemplate/task/dispatch/CTaskCompletedGLTask.h"
#include "android/ConsoleLog.h"
#include "engine/base/Director.h"

#include <Poco/Event.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace QVTemplate;
using namespace coretest;

namespace
{

// A payload that tells when it is freed.
struct Payload : task::CAbstractTask
{
    explicit Payload(std::atomic<bool>* freed) : CAbstractTask(GenerateTaskId()), freed(freed) {}
    // The flag is borrowed, so it has to outlive the payload, including any time the payload
    // spends in the queue.
    ~Payload() override { *freed = true; }
    int Run() override { return 0; }
    void TaskCompeleted(int) override {}
    std::atomic<bool>* freed;
};

// The action counterpart of Payload. It is held by reference count, so the flag turns true only
// when the last AutoPtr lets go.
struct Data : storage::CAbstractManagerData
{
    explicit Data(std::atomic<bool>* freed) : freed(freed) {}
    ~Data() override { *freed = true; }
    std::atomic<bool>* freed;
};

// Selects the handler set a test works on; the fixture's helpers turn it into the matching manager
// calls.
enum Kind
{
    TASK,
    ACTION,
    IAP
};

class MessageManagerTest : public CoreTest
{
protected:
    void Register(Kind kind, RecordingHandler* h)
    {
        switch (kind)
        {
        case TASK:
            messages->RegTaskHandler(h);
            break;
        case ACTION:
            messages->RegManagerHandler(h);
            break;
        case IAP:
            messages->RegIAPHandler(h);
            break;
        }
    }
    void Unregister(Kind kind, RecordingHandler* h)
    {
        switch (kind)
        {
        case TASK:
            messages->UnRegTaskHandler(h);
            break;
        case ACTION:
            messages->UnRegManagerHandler(h);
            break;
        case IAP:
            messages->UnRegIAPHandler(h);
            break;
        }
    }
    // Posts one result of the kind; the payload reports when it is freed.
    void Post(Kind kind, RecordingHandler* h, int code, int operation, std::atomic<bool>* freed = nullptr)
    {
        // Static because a payload may be freed long after this call has returned, and its
        // destructor still writes to the flag. Atomic because posts come from several threads.
        static std::atomic<bool> ignored;
        std::atomic<bool>* f = freed ? freed : &ignored;
        switch (kind)
        {
        case TASK:
            // The payload is handed over here. The manager frees it, either at once when the
            // result is dropped or after delivery.
            messages->OnTaskCompleted(h, code, operation, new Payload(f));
            break;
        case ACTION:
            // The AutoPtr takes over the reference that new Data starts with, so nothing has to be
            // released here.
            messages->OnActionCompleted(h, code, operation,
                                        Poco::AutoPtr<storage::CAbstractManagerData>(new Data(f)));
            break;
        case IAP:
            messages->OnIAPTaskCompleted(h, code, operation, new Payload(f));
            break;
        }
    }
    // The same for one registration of the handler.
    void PostFor(Kind kind, RecordingHandler* h, unsigned long long registration, int operation,
                 std::atomic<bool>* freed)
    {
        // The result code is fixed at 0 because these tests tell results apart by operation.
        // Registration 0 means the handler was not registered when the request was made.
        switch (kind)
        {
        case TASK:
            messages->OnTaskCompleted(h, registration, 0, operation, new Payload(freed));
            break;
        case ACTION:
            messages->OnActionCompleted(h, registration, 0, operation,
                                        Poco::AutoPtr<storage::CAbstractManagerData>(new Data(freed)));
            break;
        case IAP:
            messages->OnIAPTaskCompleted(h, registration, 0, operation, new Payload(freed));
            break;
        }
    }
    // The number belongs to one stay in the registry: it is 0 while the handler is absent and
    // differs after unregistering and registering again.
    unsigned long long RegistrationOf(Kind kind, RecordingHandler* h)
    {
        switch (kind)
        {
        case TASK:
            return messages->GetTaskHandlerRegistration(h);
        case ACTION:
            return messages->GetManagerHandlerRegistration(h);
        case IAP:
            return messages->GetIAPHandlerRegistration(h);
        }
        return 0;
    }

    RecordingHandler handler;
};

class EachKind : public MessageManagerTest, public ::testing::WithParamInterface<Kind>
{
};

TEST_P(EachKind, ResultForUnregisteredHandlerIsDroppedAndItsPayloadFreedAtOnce)
{
    std::atomic<bool> freed{false};
    Post(GetParam(), &handler, 0, 1, &freed);
    EXPECT_TRUE(freed);
    // An empty queue shows that the result was refused when posted and not merely skipped by a
    // later tick.
    EXPECT_EQ(Dispatcher()->GetPendingCount(), 0u);
    Tick();
    EXPECT_TRUE(handler.deliveries.empty());
}

TEST_P(EachKind, RegisteredHandlerGetsExactlyWhatWasPostedOnALaterTick)
{
    Register(GetParam(), &handler);
    std::atomic<bool> freed{false};
    Post(GetParam(), &handler, -19323, 42, &freed);
    // Posting only queues. A delivery at this point would mean the handler had been called from
    // inside Post().
    EXPECT_TRUE(handler.deliveries.empty());
    EXPECT_FALSE(freed) << "the queued completion keeps its payload";
    Tick();
    ASSERT_EQ(handler.deliveries.size(), 1u);
    EXPECT_EQ(handler.deliveries[0].code, -19323);
    EXPECT_EQ(handler.deliveries[0].operation, 42);
    EXPECT_TRUE(freed) << "delivered and dropped";
}

TEST_P(EachKind, HandlerUnregisteredAfterQueuingIsSkippedAndTheTickIsConsumed)
{
    RecordingHandler other;
    Register(GetParam(), &handler);
    Register(GetParam(), &other);
    Post(GetParam(), &handler, 0, 1);
    Post(GetParam(), &other, 0, 2);
    // The queue still holds 1 for this handler and 2 for the other. The first tick takes 1 and
    // calls nobody, the second delivers 2.
    Unregister(GetParam(), &handler);
    Tick();
    EXPECT_TRUE(handler.deliveries.empty());
    EXPECT_TRUE(other.deliveries.empty()) << "the skipped item used up this tick";
    Tick();
    ASSERT_EQ(other.deliveries.size(), 1u);
    EXPECT_EQ(other.deliveries[0].operation, 2);
}

TEST_P(EachKind, NewRegistrationAtTheSameAddressDoesNotReceiveOlderResults)
{
    Register(GetParam(), &handler);
    Post(GetParam(), &handler, 0, 1);
    // The handler goes away and a new one appears at the same address.
    Unregister(GetParam(), &handler);
    // The address is the same but the registration is new: result 1 belongs to the ended one and
    // result 2 to this one, so two ticks bring a single delivery.
    Register(GetParam(), &handler);
    Post(GetParam(), &handler, 0, 2);
    Tick();
    Tick();
    ASSERT_EQ(handler.deliveries.size(), 1u);
    EXPECT_EQ(handler.deliveries[0].operation, 2);
}

// A reply posted for the registration its request was made under reaches that registration
// only: not a later one at the same address, and nobody when the handler was not registered.
TEST_P(EachKind, AResultForOneRegistrationIsDroppedForAnyOther)
{
    std::atomic<bool> unregisteredFreed{false};
    // Posted with 0 while the handler is absent, so the two agree and yet nothing may be queued.
    PostFor(GetParam(), &handler, 0, 1, &unregisteredFreed);
    Register(GetParam(), &handler);
    const unsigned long long first = RegistrationOf(GetParam(), &handler);
    ASSERT_NE(first, 0u);
    std::atomic<bool> noneFreed{false};
    // The handler is registered now, but 0 does not name its registration, so being present is not
    // enough.
    PostFor(GetParam(), &handler, 0, 2, &noneFreed);
    Unregister(GetParam(), &handler);
    Register(GetParam(), &handler);
    std::atomic<bool> earlierFreed{false}, ownFreed{false};
    // The number from before the re-registration is out of date, although the pointer still
    // matches a registered handler.
    PostFor(GetParam(), &handler, first, 3, &earlierFreed);
    PostFor(GetParam(), &handler, RegistrationOf(GetParam(), &handler), 4, &ownFreed);
    EXPECT_TRUE(unregisteredFreed && noneFreed && earlierFreed) << "dropped when posted, the payload with it";
    // Of the four posts only operation 4 named the current registration, so it alone is waiting.
    EXPECT_EQ(Dispatcher()->GetPendingCount(), 1u);
    Tick();
    ASSERT_EQ(handler.deliveries.size(), 1u);
    EXPECT_EQ(handler.deliveries[0].operation, 4);
    EXPECT_TRUE(ownFreed);
}

TEST_P(EachKind, RegisteringTwiceKeepsOneEntryAndItsQueuedResults)
{
    Register(GetParam(), &handler);
    Post(GetParam(), &handler, 0, 1);
    // Registering again must keep the existing registration number; a new one would cut off result
    // 1, which was queued under the old number.
    Register(GetParam(), &handler);
    Tick();
    ASSERT_EQ(handler.deliveries.size(), 1u);
    Unregister(GetParam(), &handler);
    Post(GetParam(), &handler, 0, 2);
    Tick();
    EXPECT_EQ(handler.deliveries.size(), 1u) << "one unregistration removes the one entry";
}

// Googletest needs a distinct name for each parameter, made of letters, digits or underscores.
std::string KindName(const ::testing::TestParamInfo<Kind>& info)
{
    return info.param == TASK ? "task" : info.param == ACTION ? "action" : "iap";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachKind, ::testing::Values(TASK, ACTION, IAP), KindName);

TEST_F(MessageManagerTest, TheFourSetsAreIndependent)
{
    messages->RegTaskHandler(&handler);
    messages->RegManagerHandler(&handler);
    messages->UnRegTaskHandler(&handler);
    // The task registration was removed and an IAP one was never made, so of these three posts
    // only the action result finds its handler.
    Post(TASK, &handler, 0, 1);
    Post(ACTION, &handler, 0, 2);
    Post(IAP, &handler, 0, 3);
    Drain();
    ASSERT_EQ(handler.deliveries.size(), 1u);
    EXPECT_EQ(handler.deliveries[0].kind, "action");
}

TEST_F(MessageManagerTest, ResultsFromTwoThreadsArriveOnSuccessiveTicksInQueueOrder)
{
    messages->RegTaskHandler(&handler);
    messages->RegManagerHandler(&handler);
    std::vector<int> queuedOrder;
    Poco::Mutex orderMutex;
    auto poster = [&](Kind kind, int base)
    {
        for (int i = 0; i < 20; ++i)
        {
            // Post and record as one step, so queuedOrder is the dispatcher's order.
            Poco::Mutex::ScopedLock lock(orderMutex);
            Post(kind, &handler, 0, base + i);
            queuedOrder.push_back(base + i);
        }
    };
    // The bases keep the operations apart, 0 to 19 from one thread and 100 to 119 from the other,
    // so the merged order can be compared number by number.
    std::thread a(poster, TASK, 0), b(poster, ACTION, 100);
    a.join();
    b.join();
    ASSERT_EQ(Dispatcher()->GetPendingCount(), 40u);
    // One item per tick: after tick n there must be exactly n deliveries, even though all 40 were
    // queued beforehand.
    for (size_t n = 1; n <= 40; ++n)
    {
        Tick();
        ASSERT_EQ(handler.deliveries.size(), n);
    }
    std::vector<int> delivered;
    for (const auto& d : handler.deliveries)
        delivered.push_back(d.operation);
    EXPECT_EQ(delivered, queuedOrder);
}

TEST_F(MessageManagerTest, HandlerMayUnregisterItselfAndPostToItselfInsideItsCall)
{
    messages->RegTaskHandler(&handler);
    messages->RegManagerHandler(&handler);
    handler.onDelivery = [&](const Delivery& d)
    {
        if (d.operation == 1)
        {
            Post(TASK, &handler, 0, 2); // arrives later, never re-entrantly
            messages->UnRegManagerHandler(&handler);
        }
    };
    // The queue starts as 1, 3. Delivering 1 appends 2 and removes the action registration,
    // leaving 3, 2; the second tick uses up 3 without a call and the third delivers 2.
    Post(TASK, &handler, 0, 1);
    Post(ACTION, &handler, 0, 3);
    Tick();
    ASSERT_EQ(handler.deliveries.size(), 1u);
    Tick(); // the action result: its handler is gone
    Tick();
    ASSERT_EQ(handler.deliveries.size(), 2u);
    EXPECT_EQ(handler.deliveries[1].operation, 2);
}

TEST_F(MessageManagerTest, ThrowingHandlerIsLoggedAndTheTicksGoOn)
{
    messages->RegTaskHandler(&handler);
    handler.onDelivery = [](const Delivery& d)
    {
        if (d.operation == 1)
            throw std::runtime_error("handler failed");
    };
    Post(TASK, &handler, 0, 1);
    Post(TASK, &handler, 0, 2);
    Tick();
    // The exception must not leave Tick(); its text ends up in the log instead.
    EXPECT_NE(android::LogCapture::Text().find("handler failed"), std::string::npos);
    EXPECT_TRUE(engine::Director::getInstance()->isLoopRunning());
    Tick();
    // The throwing call is counted too, because the delivery is recorded before onDelivery runs.
    ASSERT_EQ(handler.deliveries.size(), 2u);
    EXPECT_EQ(handler.deliveries[1].operation, 2);
    // The registry's lock was released by the throw: another thread can still post.
    std::thread other([&] { Post(TASK, &handler, 0, 3); });
    // If the throw had left the registry locked, the post would block and this join would hang.
    other.join();
    Tick();
    EXPECT_EQ(handler.deliveries.size(), 3u);
}

// A handler may take a lock that another thread holds while it posts or registers: the
// registry's own lock is not held during the call, so neither side waits for the other.
TEST_F(MessageManagerTest, OtherThreadsPostAndRegisterWhileAHandlerRuns)
{
    messages->RegTaskHandler(&handler);
    RecordingHandler other;
    std::mutex appLock; // a lock of the application, held by the poster and wanted by the handler
    Poco::Event holding(Poco::Event::EVENT_MANUALRESET);
    // Lives outside the callback because the thread may still be posting when the handler returns;
    // it is joined after the tick.
    std::thread poster;
    bool lockTaken = false;
    handler.onDelivery = [&](const Delivery& d)
    {
        // Result 2 arrives through this same callback, and the exchange with the poster is meant
        // for the first result only.
        if (d.operation != 1)
            return;
        poster = std::thread(
            [&]
            {
                std::lock_guard<std::mutex> hold(appLock);
                holding.set();
                messages->RegTaskHandler(&other);
                Post(TASK, &handler, 0, 2);
            });
        // Makes sure the poster already owns appLock, so the handler really depends on the poster
        // getting through the registry.
        ASSERT_TRUE(holding.tryWait(kBound));
        std::unique_lock<std::mutex> wanted(appLock, std::defer_lock);
        // Polls instead of blocking: if the registry stayed locked during the call, each side
        // would wait for the other, and lock() would hang where this can report false.
        lockTaken = WaitUntil([&] { return wanted.try_lock(); });
    };
    Post(TASK, &handler, 0, 1);
    Tick();
    poster.join();
    EXPECT_TRUE(lockTaken) << "the poster was held up by the registry while the handler ran";
    EXPECT_NE(messages->GetTaskHandlerRegistration(&other), 0u);
    Tick();
    // Result 2, posted while the handler was running, was queued and comes with the next tick.
    EXPECT_EQ(handler.deliveries.size(), 2u);
}

// The handler's destructor unregisters it: a call already under way must end first.
TEST_P(EachKind, UnregisteringFromAnotherThreadWaitsForTheCallUnderWay)
{
    const Kind kind = GetParam();
    Register(kind, &handler);
    std::atomic<bool> returned{false};
    std::atomic<bool> callEndedFirst{false};
    std::thread destroyer;
    bool sawUnregistered = false;
    handler.onDelivery = [&](const Delivery&)
    {
        // A separate thread is needed, since a handler that unregisters itself inside its own call
        // does not wait for that call.
        destroyer = std::thread(
            [&]
            {
                Unregister(kind, &handler);
                // Sampled right after Unregister() returns: false would mean it came back before
                // the handler reached its last statement.
                callEndedFirst = returned.load();
            });
        // The registration is gone before the other thread starts waiting for this call.
        sawUnregistered = WaitUntil(
            [&]
            {
                // A registration of 0 seen from inside the running call shows that removal comes
                // first and the waiting second.
                switch (kind)
                {
                case TASK:
                    return messages->GetTaskHandlerRegistration(&handler) == 0;
                case ACTION:
                    return messages->GetManagerHandlerRegistration(&handler) == 0;
                case IAP:
                    return messages->GetIAPHandlerRegistration(&handler) == 0;
                }
                return false;
            });
        // Has to stay the last statement, because the other thread takes it as the sign that the
        // call is over.
        returned = true;
    };
    Post(kind, &handler, 0, 1);
    Tick();
    destroyer.join();
    EXPECT_TRUE(sawUnregistered);
    EXPECT_TRUE(callEndedFirst) << "unregistering returned while the handler was still running";
}

TEST_F(MessageManagerTest, NothingIsDeliveredInTheBackgroundAndTheQueueKeepsItsOrder)
{
    messages->RegTaskHandler(&handler);
    auto* director = engine::Director::getInstance();
    director->enterBackground();
    Post(TASK, &handler, 0, 1);
    Post(TASK, &handler, 0, 2);
    // Time passes in the background without a delivery, and both items must still be queued
    // afterwards.
    director->advance(3.0);
    EXPECT_TRUE(handler.deliveries.empty());
    director->enterForeground();
    Tick();
    Tick();
    ASSERT_EQ(handler.deliveries.size(), 2u);
    EXPECT_EQ(handler.deliveries[0].operation, 1);
    EXPECT_EQ(handler.deliveries[1].operation, 2);
}

TEST_F(MessageManagerTest, PausedDispatcherHoldsItsItemsUntilResumed)
{
    messages->RegTaskHandler(&handler);
    Post(TASK, &handler, 0, 1);
    // The item is already queued when the pause comes, so the pause has to hold back waiting items
    // as well as later ones.
    Dispatcher()->Pause();
    Tick();
    Tick();
    EXPECT_TRUE(handler.deliveries.empty());
    Dispatcher()->Resume();
    Tick();
    EXPECT_EQ(handler.deliveries.size(), 1u);
}

TEST_F(MessageManagerTest, CompletionsWithoutAHandlerCallNobody)
{
    std::atomic<bool> freed{false};
    // Run by hand, without queue or tick. With a null handler, returning normally is part of what
    // is tested.
    task::CIAPTaskCompletedGLTask iap(nullptr, 0, 1, new Payload(&freed), messages.get());
    iap.Run();
    task::CTaskCompletedGLTask orphan(&handler, 0, 1, new Payload(&freed), messages.get());
    orphan.Run(); // never registered
    EXPECT_TRUE(handler.deliveries.empty());
}

TEST_F(MessageManagerTest, CustomItemsShareTheQueueAndTheOrder)
{
    // A queue item that is not a completion; it needs no handler and no registration to run.
    struct Step : task::IGLTask
    {
        Step(std::vector<int>* log, int n) : log(log), n(n) {}
        void Run() override { log->push_back(n); }
        std::vector<int>* log;
        int n;
    };
    std::vector<int> log;
    messages->RegTaskHandler(&handler);
    // Deliveries write to the same log as the custom steps, so the log shows the merged order.
    handler.onDelivery = [&](const Delivery& d) { log.push_back(d.operation); };
    Dispatcher()->AddTask(new Step(&log, 10));
    Post(TASK, &handler, 0, 11);
    Dispatcher()->AddTask(new Step(&log, 12));
    Tick();
    // One tick runs one item whatever its type: 10 now, then 11 through the handler, then 12.
    EXPECT_EQ(log, std::vector<int>{10});
    Tick();
    Tick();
    EXPECT_EQ(log, (std::vector<int>{10, 11, 12}));
}

} // namespace
