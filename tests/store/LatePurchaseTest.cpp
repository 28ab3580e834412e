// A purchase through the core's store manager whose store answers only after the purchase task
// stopped waiting: the buyer hears once, the task goes, and the late sale is still finished.
#include "popups/PopupTest.h"
#include "support/SeenRequests.h"

#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/iap/CIAPPurchaseTask.h"
#include "QVTemplate/iap/CShopWaitClock.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/model/shop/CIAPProductInfo.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/IIAPTaskHandler.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"

#include <memory>

using namespace QVTemplate;

namespace {

// Buys a pack whose store answer is held back beyond the purchase task's wait, then checks that
// the late sale is still credited and that the buyer is told only once. Buyer counts its calls and
// keeps the task it was handed. The fixture registers it and installs a manual clock, so the test
// ends the wait itself and later releases the answer through billing.
class Buyer : public task::IIAPTaskHandler
{
public:
    void OnIAPCompleted(int code, int operation, task::CAbstractTaskPtr told) override
    {
        ++calls;
        last = code;
        op = operation;
        task = told;
    }
    int calls = 0;
    int last = 0;
    int op = 0;
    task::CAbstractTaskPtr task;
};

class LatePurchaseTest : public popuptest::ShopPopupTest
{
protected:
    void SetUp() override
    {
        ShopPopupTest::SetUp();
        s_core->GetIAPManager()->SetIAPProductInfo(new storage::CIAPProductInfo(new storage::CIAPProductList));
        iap::CShopWaitClock::Install(clock);
        s_core->GetMessageManager()->RegIAPHandler(&buyer);
    }
    void TearDown() override
    {
        // Lets queued work run out first, since it may still call the buyer or use the clock that
        // the next lines take away.
        Pump([] { return task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; }, 2000);
        s_core->GetMessageManager()->UnRegIAPHandler(&buyer);
        iap::CShopWaitClock::Install(nullptr);
        ShopPopupTest::TearDown();
    }
    static int UserRefreshes() { return seenrequests::CountQuery(s_api->seen(), "user_info"); }

    std::shared_ptr<iap::CManualShopWaitClock> clock{new iap::CManualShopWaitClock()};
    Buyer buyer;
};

} // namespace

TEST_F(LatePurchaseTest, AStoreAnswerAfterTheWaitIsSettledOnceWithoutItsTask)
{
    billing.Set("purchase", "never");
    s_core->GetIAPManager()->BuyProduct(task::CAbstractTask::GenerateTaskId(), &buyer, "bj.chips.large");
    // Waits for the sleeper as well as the call: advancing the clock before the task sleeps on it
    // might not end the wait.
    ASSERT_TRUE(Pump([&] { return billing.Calls("purchase") == 1 && clock->Sleepers() == 1; }));
    clock->Advance(iap::CIAPPurchaseTask::kShopWaitMs);
    ASSERT_TRUE(Pump([&] { return buyer.calls > 0; }));
    EXPECT_EQ(buyer.last, -1) << "the buyer hears of the time-out";
    EXPECT_EQ(buyer.op, 35);
    ASSERT_FALSE(buyer.task.isNull());
    // The one reference left is buyer.task. Dropping it below means the answer has to be settled
    // without the task.
    EXPECT_TRUE(Pump([&] { return buyer.task->referenceCount() == 1; }))
        << "nobody but this test holds the task while the store still owes its answer";
    buyer.task = nullptr;

    s_api->clearSeen();
    const int lists = billing.Calls("listProduct");
    billing.Act("answerPurchase");
    EXPECT_TRUE(Pump([&] { return UserRefreshes() == 1; })) << "the late sale refreshes the user";
    EXPECT_TRUE(Pump([&] { return billing.Calls("listProduct") == lists + 1; })) << "and the product list";
    EXPECT_EQ(s_paymentPeer->payment().totalCredits(), 1) << "verified and credited once";
    // Gives a second report the chance to arrive before the count is checked.
    Pump([] { return task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() == 0; }, 500);
    EXPECT_EQ(buyer.calls, 1) << "told once";
}
