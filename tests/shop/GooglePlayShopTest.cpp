/*
 * Runs the Google Play shop against a scripted Java billing class and a test payment server. A
 * purchase fetches a payload from the server, asks the store for payment, has the answer verified
 * and then consumes it. The tests see how far that path got by what the handler was told, how
 * often consume was called, what the server credited and what the store still holds as owned. A
 * paid purchase that was not consumed stays in the store, and a resume takes it up from there. The
 * shop works in the background, so state is reset or read only after waiting for it.
 */
#include "ShopTestSupport.h"

#include "QVFramework/shop/googleplay/CPurchaseRunnable_GooglePlay.h"
#include "QVFramework/shop/CQVShopBackgroundWork.h"
#include "QVFramework/shop/CQVShopBaseRunnable.h"
#include "QVFramework/shop/CQVShopFactory.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVFramework/shop/googleplay/CQVShop_AndroidGooglePlay.h"
#include "android/ConsoleLog.h"
#include "jvmharness/StandInScript.h"

#include <gtest/gtest.h>

#include <functional>

using namespace QVFramework;
using shoptest::Pay;
using Outcome = testserver::Payment::Outcome;

namespace {

const char* const kBilling = "org/qvframework/qvshop/googleplay/QVShopGooglePlayCpp2Java";
const char* const kSmall = "bj.chips.small";

// times is the number of requests the reply serves. After that the server answers normally again,
// which is how a resume can succeed after a scripted failure.
Outcome Answer(int suc, int vstatus, bool hasVstatus = true, int times = 1)
{
    Outcome o;
    o.suc = suc;
    o.vstatus = vstatus;
    o.hasVstatus = hasVstatus;
    o.times = times;
    return o;
}

// Scripts a failure of transport or format and leaves the other fields at their defaults. kDrop is
// used with 2 because the client makes a second try, which would succeed after a single drop.
Outcome Kind(Outcome::Kind k, int times)
{
    Outcome o;
    o.kind = k;
    o.times = times;
    return o;
}

class GooglePlayShopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shoptest::ShopIdle());
        billing.Reset();
        billing.Act("forget");
        Pay().reset();
        CQVShopBaseRunnable::SetAnswerTimeout(15000);
        shop = CQVShop_AndroidGooglePlay::GetInstance();
        ASSERT_NE(shop, nullptr);
        shop->SetUserId("4294967297");
        shop->SetToken("tok-SECRET-login");
        shop->SetOpenUdid("udid-1");
        shop->SetMode(0);
    }

    void TearDown() override
    {
        EXPECT_TRUE(shoptest::ShopIdle());
        EXPECT_TRUE(billing.AwaitIdle());
        // Asked a second time because a store answer delivered during the wait above can start new
        // work in the shop, such as settling a late purchase.
        EXPECT_TRUE(shoptest::ShopIdle());
        CQVShopBaseRunnable::SetAnswerTimeout(15000);
        const auto secret = shoptest::SecretLines();
        EXPECT_TRUE(secret.empty()) << secret.front();
    }

    int Owned()
    {
        billing.Act("reportOwned");
        return std::stoi(billing.LastArgs("owned").at(0));
    }

    // Buys one product and waits for its single outcome and the end of the purchase.
    void Buy(shoptest::PurchaseEvents& ev, const char* product = kSmall)
    {
        shop->PurchaseItem(product, &ev);
        ASSERT_TRUE(ev.WaitOutcomes(1));
        ASSERT_TRUE(CPurchaseRunnable_GooglePlay::WaitUntilIdle(15000));
    }

    std::vector<std::string> Prices()
    {
        std::vector<std::string> out;
        for (const CQVProductPtr& p : *shop->GetLocalProductList())
            out.push_back(p->GetDisplayPrice());
        return out;
    }

    jvmharness::StandInScript billing{kBilling};
    CQVShop_AndroidGooglePlay* shop = nullptr;
};

// A refresh first installs the server's list with its own prices, then overwrites those for which
// the store has details. No store price carries over between cases: the second leaves
// store-bj.chips.large, and the third, with no details for that product, is back at $4.99.
TEST_F(GooglePlayShopTest, RefreshInstallsServerPricesThenStorePrices)
{
    struct Case
    {
        const char* name;
        std::function<void(jvmharness::StandInScript&)> script;
        std::vector<std::string> prices;
        bool success;
        int failCode;
        std::string javaIds;
    } cases[] = {
        {"store prices for all", [](jvmharness::StandInScript&) {},
         {"store-bj.chips.small", "store-bj.chips.large", "store-bj.gold.pack"}, true, 0,
         "bj.chips.small,bj.chips.large,bj.gold.pack"},
        {"answered inside the Java call", [](jvmharness::StandInScript& s) { s.Set("listProduct", "sync"); },
         {"store-bj.chips.small", "store-bj.chips.large", "store-bj.gold.pack"}, true, 0, ""},
        {"two of three answered",
         [](jvmharness::StandInScript& s) {
             s.Set("listProductDetails", "bj.chips.small={\"price\":\"1,09 EUR\"}\nbj.gold.pack={\"price\":\"10,99 EUR\"}");
         },
         {"1,09 EUR", "$4.99", "10,99 EUR"}, true, 0, ""},
        {"arrays of different lengths",
         [](jvmharness::StandInScript& s) { s.Set("listProductExtraIds", "bj.unknown,bj.other"); },
         {"store-bj.chips.small", "store-bj.chips.large", "store-bj.gold.pack"}, true, 0, ""},
        {"an error code with no entries",
         [](jvmharness::StandInScript& s) {
             // An error code with no entries is not a failure of the refresh: the server's prices
             // stay and the handler is told success.
             s.Set("listProductDetails", "");
             s.Set("listProductCode", "5");
         },
         {"$0.99", "$4.99", "$9.99"}, true, 0, ""},
        {"details that are not JSON at the second entry",
         [](jvmharness::StandInScript& s) {
             // Entries are taken in order and the broken one ends the work: A is installed,
             // chips.large fails, and gold.pack keeps $9.99 although its own details are valid.
             // The refresh then ends in -201.
             s.Set("listProductDetails",
                   "bj.chips.small={\"price\":\"A\"}\nbj.chips.large=<html>\nbj.gold.pack={\"price\":\"C\"}");
         },
         {"A", "$4.99", "$9.99"}, false, -201, ""},
        {"the store never answers",
         [](jvmharness::StandInScript& s) {
             s.Set("listProduct", "never");
             CQVShopBaseRunnable::SetAnswerTimeout(300);
         },
         {"$0.99", "$4.99", "$9.99"}, false, -100, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        billing.Reset();
        CQVShopBaseRunnable::SetAnswerTimeout(15000);
        c.script(billing);
        CQVProductListPtr before = shop->GetLocalProductList();
        std::vector<std::string> beforePrices = Prices();
        shoptest::RefreshEvents ev;
        shop->RefreshLocalProductListFromServer(&ev);
        ASSERT_TRUE(ev.WaitOutcomes(1));
        ASSERT_TRUE(shoptest::ShopIdle());
        EXPECT_EQ(Prices(), c.prices);
        EXPECT_EQ(ev.successes, c.success ? 1 : 0);
        if (!c.success)
        {
            ASSERT_EQ(ev.fails.size(), 1u);
            EXPECT_EQ(ev.fails[0].second, c.failCode);
        }
        if (!c.javaIds.empty())
        {
            EXPECT_EQ(billing.LastArgs("listProduct"), std::vector<std::string>{c.javaIds});
        }
        // A list handed out before is never changed under its reader.
        std::vector<std::string> still;
        for (const CQVProductPtr& p : *before)
            still.push_back(p->GetDisplayPrice());
        EXPECT_EQ(still, beforePrices);
        // Comparing addresses is conclusive here because before still holds the old list, so its
        // memory cannot have been reused for the new one.
        EXPECT_NE(shop->GetLocalProductList().get(), before.get());
    }
    const CQVProductPtr& first = shop->GetLocalProductList()->front();
    EXPECT_EQ(first->GetItemId(), 101);
    EXPECT_EQ(first->GetProductId(), kSmall);
}

// Both tries for the product list are dropped, yet the refresh ends in success with an empty list.
// The store is still asked, with an empty string of ids.
TEST_F(GooglePlayShopTest, FailedProductListInstallsEmptyListAndStillSucceeds)
{
    Pay().script(testserver::Payment::kProductList, Kind(Outcome::kDrop, 2));
    shoptest::RefreshEvents ev;
    shop->RefreshLocalProductListFromServer(&ev);
    ASSERT_TRUE(ev.WaitOutcomes(1));
    EXPECT_EQ(ev.successes, 1);
    EXPECT_TRUE(shop->GetLocalProductList()->empty());
    EXPECT_EQ(billing.LastArgs("listProduct"), std::vector<std::string>{""});
}

// A verdict from the server leads to a consume, whether the purchase was accepted or not. If the
// consume works, acceptance is a success, a rejection is -300 and vstatus -1 is -301. If it fails,
// the code is -20 after acceptance, -21 after a rejection and -22 for suc 0 without vstatus. With
// no usable verdict nothing is consumed, so the store keeps the purchase for a later resume: -101
// when the reply settles nothing, -100 when there is no reply.
TEST_F(GooglePlayShopTest, PurchaseOutcomes)
{
    struct Case
    {
        const char* name;
        std::function<void(jvmharness::StandInScript&)> script;
        bool success;
        std::string reason;
        int code;
        int consumes;  // consume calls
        int credits;   // purchases credited by the game server
        int ownedAfter; // paid purchases still unsettled in the store
    } cases[] = {
        {"paid, verified, consumed", [](jvmharness::StandInScript&) {}, true, "", 0, 1, 1, 0},
        {"answered inside the Java call", [](jvmharness::StandInScript& s) { s.Set("purchase", "sync"); }, true, "", 0,
         1, 1, 0},
        {"answered twice", [](jvmharness::StandInScript& s) { s.Set("purchase", "twice"); }, true, "", 0, 1, 1, 0},
        {"a consume answer for other data first", [](jvmharness::StandInScript& s) { s.Set("consume", "other"); },
         true, "", 0, 1, 1, 0},
        {"not paid", [](jvmharness::StandInScript& s) { s.Set("purchase", "refuse"); }, false,
         "Not paid, user cancel or error", -1, 0, 0, 0},
        {"no payload",
         [](jvmharness::StandInScript&) { Pay().script(testserver::Payment::kPayload, Answer(0, 0, false)); }, false,
         "ignore purchase because generate payload fail", -303, 0, 0, 0},
        // A payload the client cannot use is a refused payload step, not a paid purchase to retry.
        {"payload is an object",
         [](jvmharness::StandInScript&) {
             shoptest::Server().reply(testserver::Payment::kPath,
                                      testserver::Reply::json(R"({"suc":1,"payload":{"a":1}})"));
         },
         false, "ignore purchase because generate payload fail", -303, 0, 0, 0},
        {"payload is a list",
         [](jvmharness::StandInScript&) {
             shoptest::Server().reply(testserver::Payment::kPath, testserver::Reply::json(R"({"suc":1,"payload":[1]})"));
         },
         false, "ignore purchase because generate payload fail", -303, 0, 0, 0},
        {"verified, consume fails",
         [](jvmharness::StandInScript& s) { s.Set("consumeCode", "0"); }, false, "verify error", -20, 1, 1, 1},
        {"rejected, consumed",
         [](jvmharness::StandInScript&) { Pay().script(testserver::Payment::kGoogleVerify, Answer(1, 2)); }, false,
         "verify error", -300, 1, 0, 0},
        {"rejected, consume fails",
         [](jvmharness::StandInScript& s) {
             Pay().script(testserver::Payment::kGoogleVerify, Answer(1, 2));
             s.Set("consumeCode", "0");
         },
         false, "verify error", -21, 1, 0, 1},
        {"vstatus -1, consumed",
         [](jvmharness::StandInScript&) { Pay().script(testserver::Payment::kGoogleVerify, Answer(0, -1)); }, false,
         "verify error", -301, 1, 0, 0},
        {"suc 0 without vstatus, consume fails",
         [](jvmharness::StandInScript& s) {
             Pay().script(testserver::Payment::kGoogleVerify, Answer(0, 0, false));
             s.Set("consumeCode", "0");
         },
         false, "verify error", -22, 1, 0, 1},
        {"server says retry later",
         [](jvmharness::StandInScript&) { Pay().script(testserver::Payment::kGoogleVerify, Answer(-1, 0, false)); },
         false, "Paid, connection error, retry later", -101, 0, 0, 1},
        {"success without vstatus",
         [](jvmharness::StandInScript&) { Pay().script(testserver::Payment::kGoogleVerify, Answer(1, 0, false)); },
         false, "Paid, connection error, retry later", -101, 0, 0, 1},
        {"server error page",
         [](jvmharness::StandInScript&) { Pay().script(testserver::Payment::kGoogleVerify, Kind(Outcome::kNonJson, 1)); },
         false, "Paid, connection error, retry later", -101, 0, 0, 1},
        {"server unreachable",
         [](jvmharness::StandInScript&) { Pay().script(testserver::Payment::kGoogleVerify, Kind(Outcome::kDrop, 2)); },
         false, "Paid, connection error, retry later", -100, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases with an object or a list as payload script a reply for the whole payment path.
        // It has to be gone before the next case, or that one would fail at its payload step too.
        shoptest::Server().clearScript(testserver::Payment::kPath);
        billing.Reset();
        // Some cases end with a purchase still owned, which would add to the next case's count.
        billing.Act("forget");
        Pay().reset();
        c.script(billing);
        shoptest::PurchaseEvents ev;
        Buy(ev);
        ASSERT_TRUE(billing.AwaitIdle());
        ASSERT_TRUE(shoptest::ShopIdle());
        EXPECT_EQ(ev.Successes(), c.success ? 1 : 0);
        const auto fails = ev.Fails();
        if (c.success)
            EXPECT_TRUE(fails.empty());
        else
        {
            ASSERT_EQ(fails.size(), 1u);
            EXPECT_EQ(fails[0].first, c.reason);
            EXPECT_EQ(fails[0].second, c.code);
        }
        // The buying event comes after the payload step, so the cases that end in -303 are the
        // ones without it.
        EXPECT_EQ(ev.Buying(), c.code == -303 ? 0 : 1);
        EXPECT_EQ(billing.Calls("consume"), c.consumes);
        EXPECT_EQ(Pay().totalCredits(), c.credits);
        EXPECT_EQ(Owned(), c.ownedAfter);
    }
    shoptest::Server().clearScript(testserver::Payment::kPath);
}

// Another device's store buying from the same game server: its orders are its own, never one the
// server has been paid for already, so each device's first purchase is credited.
TEST_F(GooglePlayShopTest, AFreshDevicesOrderIsNoOrderOfAnEarlierDevice)
{
    for (int device = 1; device <= 2; ++device)
    {
        SCOPED_TRACE(device);
        // Erasing the store makes this a new device, while the server still remembers the orders
        // it was paid for. A repeated order would not be credited again, leaving the total at 1 in
        // the second round.
        billing.Act("erase");
        shoptest::PurchaseEvents ev;
        Buy(ev);
        EXPECT_EQ(ev.Successes(), 1);
        EXPECT_TRUE(ev.Fails().empty());
        EXPECT_EQ(Pay().totalCredits(), device);
        EXPECT_EQ(Owned(), 0);
    }
}

TEST_F(GooglePlayShopTest, UnsettledPurchaseIsSettledByResumeWithOneCredit)
{
    Pay().script(testserver::Payment::kGoogleVerify, Answer(-1, 0, false));
    shoptest::PurchaseEvents ev;
    Buy(ev);
    ASSERT_EQ(ev.Fails().size(), 1u);
    EXPECT_EQ(ev.Fails()[0].second, -101);
    EXPECT_EQ(Owned(), 1);
    EXPECT_EQ(Pay().totalCredits(), 0);

    shoptest::PurchaseEvents resumed;
    shop->ResumePurchasedItem(&resumed);
    ASSERT_TRUE(resumed.WaitOutcomes(1));
    ASSERT_TRUE(shoptest::ShopIdle());
    EXPECT_EQ(resumed.Successes(), 1);
    EXPECT_TRUE(resumed.Fails().empty());
    EXPECT_EQ(Pay().totalCredits(), 1);
    EXPECT_EQ(Owned(), 0);

    // Nothing left: a resume with a null handler settles nothing and calls nobody.
    shop->ResumePurchasedItem(nullptr);
    ASSERT_TRUE(shoptest::ShopIdle());
    // One request from the purchase and one from the first resume; the resume with the null
    // handler found nothing owned and added none.
    EXPECT_EQ(Pay().count(testserver::Payment::kGoogleVerify), 2);
}

TEST_F(GooglePlayShopTest, VerifyStalledPastTheTimeOutIsSettledByResumeWithOneCredit)
{
    // The server credits the purchase but answers only after the client gave up, on both tries.
    CQVShopServerApiUtils::SetRequestTimeout(1);
    Outcome stalled = Answer(1, 1, true, 2);
    // Has to outlast the short request time-out set above. The reply is scripted twice so that the
    // second try stalls as well.
    stalled.delayMs = 2500;
    Pay().script(testserver::Payment::kGoogleVerify, stalled);
    shoptest::PurchaseEvents ev;
    Buy(ev);
    // Put back before this test's own assertions, so that a failed one cannot leave the short
    // time-out to later tests. A failed ASSERT inside Buy returns from Buy alone and still reaches
    // this line.
    CQVShopServerApiUtils::SetRequestTimeout(30);
    ASSERT_EQ(ev.Fails().size(), 1u);
    EXPECT_EQ(ev.Fails()[0], (std::pair<std::string, int>{"Paid, connection error, retry later", -100}));
    EXPECT_EQ(billing.Calls("consume"), 0);
    EXPECT_EQ(Owned(), 1);

    shoptest::PurchaseEvents resumed;
    shop->ResumePurchasedItem(&resumed);
    ASSERT_TRUE(resumed.WaitOutcomes(1));
    ASSERT_TRUE(shoptest::ShopIdle());
    EXPECT_EQ(resumed.Successes(), 1);
    EXPECT_EQ(Owned(), 0);
    EXPECT_EQ(Pay().totalCredits(), 1);
    // Two stalled tries and the resume. The credit count above is still 1, because the server does
    // not credit the same order again.
    EXPECT_EQ(Pay().count(testserver::Payment::kGoogleVerify), 3);
}

// Runs a refresh, a sale, an unsettled purchase and its resume with the log echoed, then searches
// both streams. The results of the waits are ignored and no ASSERT is used while capturing,
// because an early return would leave the streams captured and the echo on.
TEST_F(GooglePlayShopTest, NothingSecretOnStdoutOrStderr)
{
    android::LogCapture::SetEcho(true);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    shoptest::RefreshEvents refreshed;
    shop->RefreshLocalProductListFromServer(&refreshed);
    refreshed.WaitOutcomes(1);
    shoptest::PurchaseEvents paid, unsettled, resumed;
    shop->PurchaseItem(kSmall, &paid);
    paid.WaitOutcomes(1);
    CPurchaseRunnable_GooglePlay::WaitUntilIdle(15000);
    Pay().script(testserver::Payment::kGoogleVerify, Answer(-1, 0, false));
    shop->PurchaseItem(kSmall, &unsettled);
    unsettled.WaitOutcomes(1);
    CPurchaseRunnable_GooglePlay::WaitUntilIdle(15000);
    shop->ResumePurchasedItem(&resumed);
    resumed.WaitOutcomes(1);
    // Background work has to end before the capture does, so that its last log lines are searched
    // too.
    shoptest::ShopIdle();
    billing.AwaitIdle();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    android::LogCapture::SetEcho(false);
    EXPECT_EQ(paid.Successes(), 1);
    EXPECT_EQ(resumed.Successes(), 1);
    EXPECT_EQ(out.find(shoptest::kSecretMarker), std::string::npos);
    EXPECT_EQ(err.find(shoptest::kSecretMarker), std::string::npos);
    EXPECT_NE(err.find("VerifyAndConsumePurchase"), std::string::npos); // the log did reach stderr
}

TEST_F(GooglePlayShopTest, ResumeReadsBothArraysWithinTheShorterAndReportsStoreFailure)
{
    // Puts a paid gold pack into the store without a purchase call. The next setting gives the two
    // arrays of the store's answer different lengths; the surplus entry is not taken for a
    // purchase, so a single verification is sent.
    billing.Act("own", "bj.gold.pack");
    billing.Set("listPurchasedExtraData", "true");
    shoptest::PurchaseEvents resumed;
    shop->ResumePurchasedItem(&resumed);
    ASSERT_TRUE(resumed.WaitOutcomes(1));
    ASSERT_TRUE(shoptest::ShopIdle());
    EXPECT_EQ(resumed.Successes(), 1);
    EXPECT_EQ(Pay().count(testserver::Payment::kGoogleVerify), 1);

    billing.Set("listPurchased", "fail");
    shoptest::PurchaseEvents failed;
    shop->ResumePurchasedItem(&failed);
    ASSERT_TRUE(failed.WaitOutcomes(1));
    ASSERT_EQ(failed.Fails().size(), 1u);
    EXPECT_EQ(failed.Fails()[0], (std::pair<std::string, int>{"Not paid, user cancel or error", -1}));
}

TEST_F(GooglePlayShopTest, ResumeRacingPurchaseOfTheSameItemCreditsOnce)
{
    // Repeated because which of the two reaches the purchase first can change from round to round.
    // Either may settle it; what has to hold is one credit and nothing left in the store.
    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE(round);
        Pay().reset();
        billing.Act("forget");
        shoptest::PurchaseEvents bought, resumed;
        shop->PurchaseItem(kSmall, &bought);
        shop->ResumePurchasedItem(&resumed);
        ASSERT_TRUE(bought.WaitOutcomes(1));
        ASSERT_TRUE(shoptest::ShopIdle());
        ASSERT_TRUE(billing.AwaitIdle());
        EXPECT_EQ(bought.Successes(), 1);
        // The resume may find the purchase already settled or not yet paid, so only the absence of
        // a failure is checked.
        EXPECT_TRUE(resumed.Fails().empty());
        EXPECT_EQ(Pay().totalCredits(), 1);
        EXPECT_EQ(Owned(), 0);
    }
}

// The player gets -100 after the short time-out. When the store answers later, the purchase is
// verified and consumed without a resume call.
TEST_F(GooglePlayShopTest, NeverAnsweredPurchaseTimesOutAndItsLateAnswerIsStillSettled)
{
    CQVShopBaseRunnable::SetAnswerTimeout(300);
    billing.Set("purchase", "never");
    shoptest::PurchaseEvents ev;
    Buy(ev);
    ASSERT_EQ(ev.Fails().size(), 1u);
    EXPECT_EQ(ev.Fails()[0], (std::pair<std::string, int>{"Store did not answer, retry later", -100}));

    billing.Act("answerPurchase");
    ASSERT_TRUE(billing.AwaitIdle());
    ASSERT_TRUE(shoptest::ShopIdle());
    EXPECT_EQ(Pay().totalCredits(), 1);
    EXPECT_EQ(Owned(), 0);
    EXPECT_EQ(ev.Successes() + ev.Fails().size(), 1u); // told once
}

// A second start of the same kind is refused with -203 while the first is running, but the kinds
// do not block each other: a purchase, a resume and a refresh wait side by side here.
TEST_F(GooglePlayShopTest, IgnoredStartsAreReportedAtOnce)
{
    // A purchase that waits for the store keeps its kind busy.
    CQVShopBaseRunnable::SetAnswerTimeout(3000);
    billing.Set("purchase", "never");
    shoptest::PurchaseEvents first, second, resume1, resume2;
    shop->PurchaseItem(kSmall, &first);
    // Waits for the first purchase's buying event, so that it is certain to be running when the
    // second is started.
    ASSERT_TRUE(first.WaitBuying());
    shop->PurchaseItem(kSmall, &second);
    ASSERT_TRUE(second.WaitOutcomes(1));
    EXPECT_EQ(second.Fails()[0].second, -203);
    EXPECT_EQ(first.Successes() + first.Fails().size(), 0u);

    billing.Set("listPurchased", "never");
    shop->ResumePurchasedItem(&resume1);
    shop->ResumePurchasedItem(&resume2);
    ASSERT_TRUE(resume2.WaitOutcomes(1));
    EXPECT_EQ(resume2.Fails()[0].second, -203);

    billing.Set("listProduct", "never");
    shoptest::RefreshEvents r1, r2;
    shop->RefreshLocalProductListFromServer(&r1);
    shop->RefreshLocalProductListFromServer(&r2);
    ASSERT_TRUE(r2.WaitOutcomes(1));
    EXPECT_EQ(r2.fails[0].second, -203);

    // Let the waiting ones end: the purchase is answered, the others time out.
    billing.Act("answerPurchase");
    ASSERT_TRUE(first.WaitOutcomes(1));
    ASSERT_TRUE(resume1.WaitOutcomes(1));
    ASSERT_TRUE(r1.WaitOutcomes(1));
    ASSERT_TRUE(shoptest::ShopIdle());
    EXPECT_EQ(first.Successes(), 1);
    EXPECT_EQ(resume1.Fails()[0].second, -100);
    EXPECT_EQ(r1.fails[0].second, -100);

    // With the first purchase over, a new one starts.
    billing.Unset("purchase");
    CQVShopBaseRunnable::SetAnswerTimeout(15000);
    shoptest::PurchaseEvents third;
    Buy(third);
    EXPECT_EQ(third.Successes(), 1);

    // No user: ignored, and said so.
    shop->SetUserId("");
    shoptest::PurchaseEvents noUser;
    shop->PurchaseItem(kSmall, &noUser);
    ASSERT_TRUE(noUser.WaitOutcomes(1));
    EXPECT_EQ(noUser.Fails()[0].second, -302);
    // The first and the third purchase; the busy refusal and the missing user ended before the
    // store was called.
    EXPECT_EQ(billing.Calls("purchase"), 2);
    EXPECT_EQ(shop->VerifyAndConsumePurchase("data-SECRET", "sig-SECRET"), -302);
    shop->SetUserId("4294967297");
    // With a user set again, empty data or an empty signature gives the same -302 as a missing
    // user.
    EXPECT_EQ(shop->VerifyPurchase("", "sig-SECRET"), -302);
    EXPECT_EQ(shop->VerifyPurchase("data-SECRET", ""), -302);
}

// A player told how a purchase went may buy again at once: the next purchase is never refused as
// one still running.
TEST_F(GooglePlayShopTest, APurchaseStartedOnThePreviousOutcomeRuns)
{
    // Starts the next purchase from inside the outcome callback, before recording its own outcome.
    // The shop must therefore have given up the running purchase's place before it tells the
    // handler, or this start would be refused with -203.
    struct BuyAgain : shoptest::PurchaseEvents
    {
        void OnTransactionSuccess() override { Again(); PurchaseEvents::OnTransactionSuccess(); }
        void OnTransactionFail(const char* reason, QVShop::EQVShopRetCode code) override
        {
            Again();
            PurchaseEvents::OnTransactionFail(reason, code);
        }
        void Again()
        {
            if (shop && next)
                shop->PurchaseItem(kSmall, next);
        }
        CQVShop_AndroidGooglePlay* shop = nullptr;
        shoptest::PurchaseEvents* next = nullptr;
    };
    struct Case
    {
        const char* name;
        const char* script; // the store's answer to the first purchase
    } cases[] = {{"after a sale", "pay"}, {"after a refusal", "refuse"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Pay().reset();
        billing.Set("purchase", c.script);
        // Declared before first because first points to it: locals are destroyed in reverse order,
        // so the target outlives the handler that uses it.
        shoptest::PurchaseEvents second;
        BuyAgain first;
        first.shop = shop;
        first.next = &second;
        shop->PurchaseItem(kSmall, &first);
        ASSERT_TRUE(first.WaitOutcomes(1));
        ASSERT_TRUE(second.WaitOutcomes(1));
        ASSERT_TRUE(CPurchaseRunnable_GooglePlay::WaitUntilIdle(15000));
        EXPECT_EQ(billing.Calls("purchase"), 2) << "the second purchase reached the store";
        // The scripted answer stays set for both purchases, so both end alike, with a sale or with
        // a refusal.
        EXPECT_EQ(second.Successes(), first.Successes());
        EXPECT_EQ(second.Fails(), first.Fails());
        billing.Reset();
    }
}

} // namespace

namespace {

// Looks at the race from the server's side: besides the number of credits it checks which product
// was credited and that a token came with it.
TEST_F(GooglePlayShopTest, AResumeRacingAPurchaseHandsThePackToItsPayerOnce)
{
    std::mutex mutex;
    std::vector<std::string> paid;
    Pay().reset();
    billing.Act("forget");
    // Called for a credit while the test thread goes on, hence the mutex. An empty token puts a
    // prefix in front of the product id, so the comparison at the end fails and shows the cause.
    Pay().onCredit([&](const std::string& token, const Json::Value& product) {
        std::lock_guard<std::mutex> lock(mutex);
        paid.push_back((token.empty() ? "no token " : "") + product["id"].asString());
    });
    // The handler holds this test's locals: it goes with them, whatever fails.
    struct Unhook
    {
        // An empty handler replaces the one set above. The object is declared after mutex and
        // paid, so it is destroyed before them.
        ~Unhook() { Pay().onCredit(testserver::Payment::CreditHandler()); }
    } unhook;
    shoptest::PurchaseEvents bought, resumed;
    shop->PurchaseItem(kSmall, &bought);
    shop->ResumePurchasedItem(&resumed);
    ASSERT_TRUE(bought.WaitOutcomes(1));
    ASSERT_TRUE(shoptest::ShopIdle());
    ASSERT_TRUE(billing.AwaitIdle());
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(paid, std::vector<std::string>{kSmall});
}

} // namespace
