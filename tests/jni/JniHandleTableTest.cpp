/*
 * Exercises the table that lets Java hold an integer id in place of a native pointer. Handlers are
 * added, called through their id and removed, and the tests check that an id stops working once it
 * is removed or used up, or when asked for under another type. The last test runs a callback and a
 * removal on two threads to pin down their order. All tests use the one shared table, and their
 * handlers are mostly locals, so no id may stay registered past its test.
 */
#include "QVFramework/jni/CJniHandleTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

using QVFramework::CJniHandleTable;

namespace {

struct Handler
{
    int calls = 0;
    int last = -1;
};
struct OtherHandler
{
    int calls = 0;
};

CJniHandleTable& Table()
{
    return CJniHandleTable::Instance();
}

bool CallWith(int id, int value, bool once = false)
{
    // The result tells whether the handler was reached; value is stored in it so that a test can
    // see which call came through last.
    return Table().Call<Handler>(id, [value](Handler* h) { ++h->calls, h->last = value; }, once);
}

} // namespace

TEST(JniHandleTable, IdsReachOnlyTheirLiveHandlerOfTheRightType)
{
    Handler a, b;
    const int idA = Table().Add(&a);
    const int idB = Table().Add(&b);
    EXPECT_NE(idA, CJniHandleTable::kNoHandle);
    EXPECT_NE(idA, idB);
    // A null handler gets no id of its own, so kNoHandle can be passed on and a later call with it
    // is simply dropped.
    EXPECT_EQ(Table().Add<Handler>(nullptr), CJniHandleTable::kNoHandle);

    struct Case
    {
        const char* what;
        int id;
        bool called;
    } cases[] = {
        {"live a", idA, true},
        {"live b", idB, true},
        {"no handler", CJniHandleTable::kNoHandle, false},
        {"never issued", -12345, false},
        {"stale after b", idB + 1000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CallWith(c.id, 7), c.called) << c.what;
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(a.last, 7);

    // The same id under another handler type is dropped, never cast.
    EXPECT_FALSE(Table().Call<OtherHandler>(idA, [](OtherHandler* o) { ++o->calls; }));

    Table().Remove(idA);
    EXPECT_FALSE(CallWith(idA, 8));
    EXPECT_EQ(a.calls, 1);
    EXPECT_TRUE(CallWith(idB, 9));
    Table().RemoveHandler(&b);
    EXPECT_FALSE(Table().Contains(idB));
    Table().Remove(idB); // removing twice is harmless
}

TEST(JniHandleTable, OnceIdIsUsedUpByItsFirstCall)
{
    Handler h;
    const int id = Table().Add(&h);
    EXPECT_TRUE(CallWith(id, 1, true));
    EXPECT_FALSE(CallWith(id, 2, true));
    // Even an ordinary call fails now: the first once call removed the entry itself, and did not
    // merely block further once calls.
    EXPECT_FALSE(CallWith(id, 3));
    EXPECT_EQ(h.calls, 1);
    EXPECT_EQ(h.last, 1);
    EXPECT_FALSE(Table().Contains(id));
}

TEST(JniHandleTable, ThrowingHandlerIsContainedAndStaysRegistered)
{
    Handler h;
    const int id = Table().Add(&h);
    // True means that the handler was called, not that it succeeded. The exception must stop
    // inside Call, as C++ exceptions may not travel through Java frames.
    EXPECT_TRUE(Table().Call<Handler>(id, [](Handler*) { throw std::runtime_error("boom"); }));
    EXPECT_TRUE(CallWith(id, 5));
    EXPECT_EQ(h.last, 5);
    Table().Remove(id);
}

TEST(JniHandleTable, HandlerMayRemoveItselfInsideItsCallback)
{
    Handler h;
    const int id = Table().Add(&h);
    EXPECT_TRUE(Table().Call<Handler>(id, [id](Handler* p) {
        // Remove normally waits for a running callback; on the callback's own thread it must not,
        // or it would wait for itself forever.
        Table().Remove(id);
        ++p->calls;
    }));
    EXPECT_EQ(h.calls, 1);
    EXPECT_FALSE(Table().Contains(id));
}

// Remove on one thread returns only after a callback running on another has finished, so the
// handler may be destroyed as soon as Remove returns.
TEST(JniHandleTable, RemoveWaitsForACallbackInFlight)
{
    // On the heap, so that the remover can really delete it the moment Remove returns.
    auto* h = new Handler();
    const int id = Table().Add(h);
    std::mutex m;
    std::condition_variable cv;
    bool inside = false, release = false;
    std::atomic<int> order{0};
    int handlerDone = -1, removed = -1;

    std::thread javaThread([&] {
        Table().Call<Handler>(id, [&](Handler* p) {
            std::unique_lock<std::mutex> lock(m);
            inside = true;
            cv.notify_all();
            // Waiting gives up m, which lets the main thread see inside and later set release.
            // Until then the callback stays in flight.
            cv.wait(lock, [&] { return release; });
            ++p->calls;
            handlerDone = order++;
        });
    });
    {
        std::unique_lock<std::mutex> lock(m);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return inside; }));
    }
    std::thread remover([&] {
        Table().Remove(id);
        // The callback should draw 0 from the counter and the remover 1; a Remove that did not
        // wait would draw first.
        removed = order++;
        delete h;
    });
    // Once the remover has marked the id, nothing new reaches the handler.
    while (Table().Contains(id))
        std::this_thread::yield();
    EXPECT_FALSE(CallWith(id, 1));
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    javaThread.join();
    remover.join();
    EXPECT_LT(handlerDone, removed);
}
