// Purchases and product-list refreshes against a scriptable shop double and the test server.
#include "StartupSupport.h"

#include "QVFramework/shop/CQVProduct.h"
#include "QVFramework/shop/IQVShop.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/iap/CIAPPurchaseTask.h"
#include "QVTemplate/iap/CShopWaitClock.h"
#include "QVTemplate/iap/CUpdateIAPProductListTask.h"
#include "QVTemplate/storage/model/shop/CIAPProduct.h"
#include "QVTemplate/storage/model/shop/CIAPProductInfo.h"
#include "QVTemplate/task/CTaskManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/task/IIAPTaskHandler.h"
#include "testserver/GameApiWorld.h"

#include <vector>
#include <atomic>
#include <mutex>
#include <thread>

using namespace startuptest;
using QVTemplate::iap::CIAPPurchaseTask;
using QVTemplate::iap::CUpdateIAPProductListTask;
using QVTemplate::task::CAbstractTask;

namespace {

// A shop that answers on a thread of its own when the test says so.
class ScriptedShop : public QVFramework::IQVShop
{
public:
    // Either answers at once from a detached thread or parks the handler in `unanswered`, where a
    // test can pick it up and answer much later. The count goes up in both cases, before any
    // answer.
    void RefreshLocalProductListFromServer(QVFramework::IQVShopHandler* handler) override
    {
        ++refreshes;
        if (answerRefresh)
            std::thread([handler] { handler->OnSuccess(); }).detach();
        else
            unanswered = handler;
    }
    QVFramework::CQVProductListPtr GetLocalProductList() override { return products; }
    void PurchaseItem(const std::string& productId, QVFramework::IQVShopPurchaseHandler* handler) override
    {
        // `asked` and `pending` change under one lock, so once HasPending has returned true the
        // test can read `asked` and get the id of that same purchase.
        std::lock_guard<std::mutex> lock(mutex);
        asked = productId;
        pending = handler;
    }
    // Answers the purchase waiting now, on the shop's own thread; `join`: returns once the
    // handler has returned.
    void Answer(int code, const char* message = "", bool join = false)
    {
        QVFramework::IQVShopPurchaseHandler* handler = nullptr;
        {
            // The handler is taken out under the lock but called outside it, on the new thread. A
            // callback that asks the shop for another purchase can then lock the mutex itself, and
            // one purchase is answered at most once.
            std::lock_guard<std::mutex> lock(mutex);
            handler = pending;
            pending = nullptr;
        }
        ASSERT_NE(handler, nullptr);
        // `message` is captured as a bare pointer, so its text must outlive the thread when `join`
        // is false; the tests pass string literals. Code 0 means success and leaves the message
        // unused, while other codes go to OnTransactionFail.
        std::thread answer([handler, code, message] {
            if (code == 0)
                handler->OnTransactionSuccess();
            else
                handler->OnTransactionFail(message, static_cast<QVFramework::QVShop::EQVShopRetCode>(code));
        });
        if (join)
            answer.join();
        else
            answer.detach();
    }
    bool HasPending()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return pending != nullptr;
    }
    void ResumePurchasedItem(QVFramework::IQVShopPurchaseHandler*) override { ++resumes; }
    void RestorePurchasedItem(QVFramework::IQVShopPurchaseHandler*) override {}
    void UnregisterDelegate(QVFramework::IQVShopHandler*) override {}
    void UnregisterDelegate(QVFramework::IQVShopPurchaseHandler*) override {}
    void SetToken(const std::string& t) override { token = t; }
    void SetMode(int) override {}
    void SetOpenUdid(const std::string&) override { ++listsDone; }
    void SetUserId(const std::string& id) override { userId = id; }
    void SetCurCode(const std::string&) override {}
    void SetGetInfo(const std::string&) override {}
    void SetUserAgent(const std::string&) override {}
    int VerifyPurchase(const std::string&, const std::string&) override { return 0; }
    int ConsumePurchase(const std::string&) override { return 0; }

    std::mutex mutex;
    std::string asked;
    QVFramework::IQVShopPurchaseHandler* pending = nullptr;
    std::atomic<int> refreshes{0};
    std::atomic<int> resumes{0};
    std::atomic<int> listsDone{0}; // a product-list task's last call on the shop
    bool answerRefresh = true;
    std::atomic<QVFramework::IQVShopHandler*> unanswered{nullptr}; // a refresh the shop has not answered yet
    std::string token;
    std::string userId;
    QVFramework::CQVProductListPtr products{new std::vector<QVFramework::CQVProductPtr>()};
};

class RecordingIAPHandler : public QVTemplate::task::IIAPTaskHandler
{
public:
    void OnIAPCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr) override
    {
        // `calls` adds up while `last` and `op` keep the latest report, so a second report shows
        // as 2 even when it carries the same code.
        ++calls;
        last = code;
        op = operation;
    }
    int calls = 0;
    int last = 0;
    int op = 0;
};

// A purchase task that counts its destruction.
class CountedPurchase : public CIAPPurchaseTask
{
public:
    CountedPurchase(const Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup>& group,
                    QVTemplate::task::IIAPTaskHandler* handler, QVFramework::IQVShop* shop, std::atomic<int>& gone)
        : CIAPPurchaseTask(CAbstractTask::GenerateTaskId(), group, handler, "chips.small", shop), m_gone(gone)
    {
    }
    ~CountedPurchase() override { ++m_gone; }

private:
    std::atomic<int>& m_gone;
};

class PurchaseTaskTest : public StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // The store manager finishes late sales with its own group, as the core's does with the core's.
        iap = new QVTemplate::iap::CIAPManager(group);
        // Replaces the manager the base fixture put into the group, which was built without one.
        group->SetIAPManager(iap);
        messages->RegIAPHandler(&iapHandler);
        // The server's world outlives a single test, so the guest gets a new device name each
        // time: purchase-device-1, then purchase-device-2. The lock is held until the token is
        // issued from `p`.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        testserver::GameApiPlayer& p = s_api->world().registerGuest("purchase-device-" + std::to_string(++s_device));
        store->SetString(QVFramework::eUSERDEFAULT_TOKEN, s_api->world().issueToken(p));
    }
    void TearDown() override
    {
        // The base class retires the message manager without freeing it, so it outlives this
        // fixture and the handler's address has to come out before the member dies.
        messages->UnRegIAPHandler(&iapHandler);
        // Installation is static, so a manual clock left in place would carry over into the next
        // test.
        QVTemplate::iap::CShopWaitClock::Install(nullptr);
        // The base TearDown nulls `group`, so this copy is what still reaches the group
        // afterwards. The manager is taken out last because the base first drains work that may
        // still use it.
        Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> held = group;
        StartupFixture::TearDown();
        // The manager holds the group that holds it: part them, or neither is freed.
        held->SetIAPManager(Poco::SharedPtr<QVTemplate::iap::CIAPManager>());
    }
    static int s_device;
    // Never destroyed: a late task of a finished test may still call it. Kept reachable, so the
    // leak check does not count it.
    static ScriptedShop& Keep(ScriptedShop* shop)
    {
        static std::vector<ScriptedShop*>* const kept = new std::vector<ScriptedShop*>();
        kept->push_back(shop);
        return *shop;
    }
    // GoogleTest builds a new fixture for each test, so each starts with a fresh shop: counters at
    // zero, an empty product list and no purchase waiting.
    ScriptedShop& shop = Keep(new ScriptedShop());
    RecordingIAPHandler iapHandler;
};
int PurchaseTaskTest::s_device = 0;

TEST_F(PurchaseTaskTest, OutcomesReachTheCallerOnce)
{
    struct Case
    {
        const char* name;
        const char* productId;
        int shopCode;
        int result;
        bool userRefreshed;
    };
    // The shop's codes are not passed through as they are: -203 reaches the caller as -50000,
    // while -1 and -22 both arrive as -1. An empty id still goes to the shop and can succeed.
    const Case cases[] = {
        {"paid", "chips.small", 0, 0, true},
        {"ignored by the store", "chips.small", -203, -50000, false},
        {"not paid", "chips.small", -1, -1, false},
        {"verification failed", "chips.small", -22, -1, false},
        {"empty product id", "", 0, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared by assignment, because the message manager holds this object's address.
        iapHandler = RecordingIAPHandler();
        s_api->clearSeen();
        const int refreshesBefore = shop.refreshes;
        // The test keeps its own reference and the `true` at AddTask adds another, so the error
        // text can still be read after the worker has let go.
        Poco::AutoPtr<CIAPPurchaseTask> task(
            new CIAPPurchaseTask(CAbstractTask::GenerateTaskId(), group, &iapHandler, c.productId, &shop));
        s_tasks->AddTask(QVTemplate::task::CAbstractTaskPtr(task.get(), true));
        ASSERT_TRUE(Pump([this] { return shop.HasPending(); }));
        // For the empty id `*c.productId` is the terminating zero, so the expected text is the
        // placeholder the task sends in its place.
        EXPECT_EQ(shop.asked, *c.productId ? c.productId : "empty_product_id");
        ::testing::internal::CaptureStdout();
        shop.Answer(c.shopCode, "store said no");
        ASSERT_TRUE(Pump([this] { return iapHandler.calls > 0; }));
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(iapHandler.last, c.result);
        EXPECT_EQ(iapHandler.op, 35);
        // Checked without a Pump, so the user refresh has to have reached the server by the time
        // the caller is told.
        EXPECT_EQ(CountQuery("user_info") > 0, c.userRefreshed);
        if (c.userRefreshed)
        {
            EXPECT_TRUE(Pump([&] { return shop.refreshes == refreshesBefore + 1; })) << "the product list follows a sale";
            EXPECT_TRUE(Pump([&] { return shop.listsDone >= 1; }));
            // Back to zero so that the next paid case waits for its own list task and does not
            // pass on this one's.
            shop.listsDone = 0;
        }
        else
            EXPECT_EQ(task->GetErrMsg(), "store said no");
        // Gives a second report up to 500 ms to come through before the count is checked; the
        // result of this Pump does not matter.
        Pump([] { return QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; }, 500);
        EXPECT_EQ(iapHandler.calls, 1);
    }
}

TEST_F(PurchaseTaskTest, ShopThatDoesNotAnswerInTimeIsReportedOnceFreesTheTaskAndIsSettledLate)
{
    struct Case
    {
        const char* name;
        bool answers;
        int shopCode;
        bool userRefreshed;
    };
    const Case cases[] = {
        {"paid late", true, 0, true},
        {"failed late", true, -1, false},
        {"never answered", false, 0, false}, // last: the shop keeps what it was handed
    };
    std::shared_ptr<QVTemplate::iap::CManualShopWaitClock> clock(new QVTemplate::iap::CManualShopWaitClock());
    QVTemplate::iap::CShopWaitClock::Install(clock);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        iapHandler = RecordingIAPHandler();
        std::atomic<int> gone{0};
        const int refreshesBefore = shop.refreshes;
        // No reference is kept here, so `gone` reaching 1 shows that neither the worker nor the
        // shop still holds the task.
        s_tasks->AddTask(QVTemplate::task::CAbstractTaskPtr(new CountedPurchase(group, &iapHandler, &shop, gone)));
        // Time moves only once the task sleeps on the clock; advancing earlier could let its wait
        // start from the later time.
        ASSERT_TRUE(Pump([&] { return shop.HasPending() && clock->Sleepers() == 1; }));
        // Tries the limit from both sides: at kShopWaitMs - 1 the task must sleep on, and the
        // single millisecond added below completes the wait and ends it.
        clock->Advance(CIAPPurchaseTask::kShopWaitMs - 1);
        ASSERT_TRUE(Pump([&] { return clock->Sleepers() == 1; })) << "the wait looks at the time and sleeps on";
        Tick();
        EXPECT_EQ(iapHandler.calls, 0) << "still within the wait";
        clock->Advance(1);
        ASSERT_TRUE(Pump([this] { return iapHandler.calls > 0; }));
        EXPECT_EQ(iapHandler.last, -1) << "a wait that passes is reported as a failure";
        EXPECT_EQ(iapHandler.op, 35);
        EXPECT_TRUE(Pump([&] { return gone == 1; })) << "nothing of the task stays with the shop";
        ASSERT_TRUE(shop.HasPending()) << "the shop keeps its handler until it answers";
        if (!c.answers)
            continue;

        s_api->clearSeen();
        ::testing::internal::CaptureStdout();
        // Joined, so the handler has finished on return. That is why the user request can be
        // counted straight away, while the product list, refreshed by a task of its own, needs a
        // Pump.
        shop.Answer(c.shopCode, "store said no", true);
        EXPECT_EQ(CountQuery("user_info") > 0, c.userRefreshed) << "a late sale refreshes the user";
        if (c.userRefreshed)
        {
            EXPECT_TRUE(Pump([&] { return shop.refreshes == refreshesBefore + 1; })) << "and the product list";
            EXPECT_TRUE(Pump([&] { return shop.listsDone >= 1; }));
            shop.listsDone = 0;
        }
        else
            EXPECT_EQ(shop.refreshes, refreshesBefore);
        ::testing::internal::GetCapturedStdout();
        Pump([] { return QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; }, 500);
        EXPECT_EQ(iapHandler.calls, 1) << "told once";
    }
}

TEST_F(PurchaseTaskTest, ProductListIsReplacedWhateverTheRefreshSays)
{
    QVFramework::CQVProductPtr product(new QVFramework::CQVProduct());
    shop.products->push_back(product);
    std::shared_ptr<QVTemplate::iap::CManualShopWaitClock> clock(new QVTemplate::iap::CManualShopWaitClock());
    QVTemplate::iap::CShopWaitClock::Install(clock);
    // The unanswered round comes last, leaving its handler in `unanswered` for the late answer
    // after the loop.
    for (bool answers : {true, false})
    {
        SCOPED_TRACE(answers);
        shop.answerRefresh = answers;
        iapHandler = RecordingIAPHandler();
        // Emptied so that the second round cannot pass on the list the first one stored.
        iap->SetIAPProductInfo(Poco::SharedPtr<QVTemplate::storage::CIAPProductInfo>());
        Poco::AutoPtr<CUpdateIAPProductListTask> task(
            new CUpdateIAPProductListTask(CAbstractTask::GenerateTaskId(), group, &iapHandler, &shop));
        s_tasks->AddTask(QVTemplate::task::CAbstractTaskPtr(task.get(), true));
        if (!answers)
        {
            ASSERT_TRUE(Pump([&] { return clock->Sleepers() == 1; }));
            clock->Advance(CUpdateIAPProductListTask::kShopWaitMs);
        }
        ASSERT_TRUE(Pump([this] { return iapHandler.calls > 0; }));
        // A refresh that times out is still reported as 0, unlike a purchase, whose time-out gives
        // -1, and the shop's local list of one product is stored either way.
        EXPECT_EQ(iapHandler.last, 0);
        EXPECT_EQ(iapHandler.op, 34);
        ASSERT_FALSE(iap->GetIAPProductInfo().isNull());
        EXPECT_EQ(iap->GetIAPProductInfo()->GetProductList()->size(), 1u);
        EXPECT_FALSE(shop.token.empty()) << "the shop gets the login for its purchases";
        // The worker lets go of the task once its run ends.
        EXPECT_TRUE(Pump([&task] { return task->referenceCount() == 1; }, 1000))
            << "the task does not wait on the shop's answer past its time-out";
    }

    // The store answers long after: the answer reaches no task and tells no one.
    QVFramework::IQVShopHandler* late = shop.unanswered.exchange(nullptr);
    ASSERT_NE(late, nullptr);
    iapHandler = RecordingIAPHandler();
    std::thread([late] { late->OnSuccess(); }).join();
    Pump([] { return QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; }, 100);
    EXPECT_EQ(iapHandler.calls, 0);
}

} // namespace
