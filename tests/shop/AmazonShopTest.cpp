#include "ShopTestSupport.h"

#include "DIDoruduzorOru/DBModules/CDbWorker.h"
#include "QVFramework/shop/amazon/CPurchaseRunnable_AmazonIAP.h"
#include "QVFramework/shop/CQVProductHelper.h"
#include "QVFramework/shop/CQVShopBaseRunnable.h"
#include "QVFramework/shop/CQVShopFactory.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVFramework/shop/amazon/CQVShop_AmazonIAP.h"
#include "QVFramework/jni/QVJniClassCache.h"
#include "jvmharness/JvmHarness.h"
#include "jvmharness/StandInScript.h"

#include <Poco/Data/Session.h>
#include <Poco/Tuple.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

using namespace QVFramework;
using shoptest::Pay;
using Outcome = testserver::Payment::Outcome;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

namespace {

const char* const kAmazon = "org/qvframework/qvshop/amazoniap/QVAmazonIAPCpp2Java";
const char* const kGold = "amz.bj.gold.pack";

// The table as the app's Java layer creates it (this JDK has no SQLite driver, so the test does).
const char* const kProductTable =
    "CREATE TABLE IF NOT EXISTS PRODUCT (id INTEGER PRIMARY KEY AUTOINCREMENT, request_id TEXT, sku TEXT, "
    "price TEXT, purchase_token TEXT, user_id TEXT, create_ts TEXT, modify_ts TEXT, "
    "status INTEGER NOT NULL DEFAULT 0, result_code INTEGER)";

// While this trigger exists an insert into PRODUCT aborts, so a paid receipt cannot reach the
// table. SetUp drops it by the name no_save, which must match.
const char* const kNoInsert = "CREATE TRIGGER no_save BEFORE INSERT ON PRODUCT BEGIN SELECT RAISE(ABORT, 'no'); END";

struct Row
{
    std::string requestId;
    std::string sku;
    std::string price;
    int status;
    int resultCode; // 999: not set
    // Leaves requestId out, because the id is generated at run time and the expected rows carry an
    // empty string there. A test that needs the id reads it from the row.
    bool operator==(const Row& o) const
    {
        return sku == o.sku && price == o.price && status == o.status && resultCode == o.resultCode;
    }
};

std::ostream& operator<<(std::ostream& os, const Row& r)
{
    return os << "{" << r.sku << "," << r.price << ",status " << r.status << ",result " << r.resultCode << "}";
}

Outcome Answer(int suc, int vstatus, bool hasVstatus = true)
{
    Outcome o;
    o.suc = suc;
    o.vstatus = vstatus;
    o.hasVstatus = hasVstatus;
    return o;
}

class AmazonShopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shoptest::ShopIdle());
        amazon.Reset();
        amazon.Act("forget");
        Pay().reset();
        CQVShopBaseRunnable::SetAnswerTimeout(15000);
        // Poco knows the session key SQLite only once the connector is registered, so this comes
        // before the first Exec.
        DIDoruduzorOru::DBModules::CDbWorker::RegisterConnector();
        Exec("DROP TRIGGER IF EXISTS no_settle");
        Exec("DROP TRIGGER IF EXISTS no_save");
        Exec("DROP TABLE IF EXISTS PRODUCT");
        Exec(kProductTable);
        shop = CQVShop_AmazonIAP::GetInstance();
        ASSERT_NE(shop, nullptr);
        shop->SetUserId("4294967297");
        shop->SetToken("tok-SECRET-login");
        // The products as a refresh leaves them.
        Json::Value records = Pay().products(true);
        // The third record is the gold pack. Its display price is set to amz-price-gold, which the
        // expected receipt rows repeat: a receipt takes its price from the shop's local list.
        CQVProductListPtr list = CQVProductHelper::ConvertJsonObjectToVector(records);
        (*list)[2]->SetDisplayPrice("amz-price-gold");
        shop->SetLocalProductList(list);
        // Kept receipts of an earlier test must not leak into this one.
        shop->RetryUnsaved();
        // Comes after the retry, so that rows the retry manages to write are removed too.
        Exec("DELETE FROM PRODUCT");
    }

    void TearDown() override
    {
        EXPECT_TRUE(shoptest::ShopIdle());
        EXPECT_TRUE(amazon.AwaitIdle());
        // The login token from SetUp contains the word SECRET. The message after << is evaluated
        // only on failure, so front() is not called on an empty list.
        const auto secret = shoptest::SecretLines();
        EXPECT_TRUE(secret.empty()) << secret.front();
    }

    static void Exec(const std::string& sql)
    {
        Poco::Data::Session s("SQLite", shoptest::ReceiptDbPath());
        s << sql, now;
    }

    // Reads the rows in insertion order, since id counts upwards. An open receipt has a NULL
    // result_code, which becomes 999 here so that it cannot be taken for the real result 0.
    static std::vector<Row> Rows()
    {
        Poco::Data::Session s("SQLite", shoptest::ReceiptDbPath());
        std::vector<Poco::Tuple<std::string, std::string, std::string, int, int>> rows;
        s << "SELECT request_id, sku, price, status, IFNULL(result_code, 999) FROM PRODUCT ORDER BY id", into(rows),
            now;
        std::vector<Row> out;
        for (const auto& r : rows)
            out.push_back(Row{r.get<0>(), r.get<1>(), r.get<2>(), r.get<3>(), r.get<4>()});
        return out;
    }

    // Returns once the handler was told an outcome, the purchase runnable is idle and the Java
    // side has no answer under way. The last two matter because callers read rows and counts right
    // afterwards. A failed ASSERT leaves only this helper; the calling test carries on.
    void Buy(shoptest::PurchaseEvents& ev, const char* product = kGold)
    {
        shop->PurchaseItem(product, &ev);
        ASSERT_TRUE(ev.WaitOutcomes(1));
        ASSERT_TRUE(CPurchaseRunnable_AmazonIAP::WaitUntilIdle(15000));
        ASSERT_TRUE(amazon.AwaitIdle());
    }

    jvmharness::StandInScript amazon{kAmazon};
    CQVShop_AmazonIAP* shop = nullptr;
};

TEST_F(AmazonShopTest, BridgeClassIsRegisteredByTheShop)
{
    EXPECT_NE(QVJniClassCache::GetJClass(kAmazon), nullptr);
    EXPECT_NE(QVJniClassCache::GetJClassObj(kAmazon), nullptr);
    EXPECT_EQ(CQVShopFactory::GetInstance(CQVShopFactory::QVSHOP_AMAZON), shop);
    EXPECT_EQ(shop->VerifyPurchase("a", "b"), -1);
    EXPECT_EQ(shop->ConsumePurchase("a"), -1);
}

TEST_F(AmazonShopTest, RefreshTakesTheAmazonListAndItsStorePrices)
{
    // In the second case only chips.large has usable details, so it shows L. chips.small has no
    // entry and keeps the server's $0.99. The text for gold.pack is not JSON, so it keeps $9.99
    // and the refresh ends in -101, although L stays installed.
    struct Case
    {
        const char* details; // null: a price for every asked product
        std::vector<std::string> prices;
        int failCode;        // 0: success
    } cases[] = {
        {nullptr, {"amz-amz.bj.chips.small", "amz-amz.bj.chips.large", "amz-amz.bj.gold.pack"}, 0},
        {"amz.bj.chips.large={\"price\":\"L\"}\namz.bj.gold.pack=not json", {"$0.99", "L", "$9.99"}, -101},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.failCode);
        amazon.Reset();
        if (c.details)
            amazon.Set("listProductDetails", c.details);
        shoptest::RefreshEvents ev;
        shop->RefreshLocalProductListFromServer(&ev);
        ASSERT_TRUE(ev.WaitOutcomes(1));
        ASSERT_TRUE(shoptest::ShopIdle());
        std::vector<std::string> prices;
        for (const CQVProductPtr& p : *shop->GetLocalProductList())
            prices.push_back(p->GetDisplayPrice());
        EXPECT_EQ(prices, c.prices);
        if (c.failCode == 0)
        {
            EXPECT_EQ(ev.successes, 1);
        }
        else
        {
            ASSERT_EQ(ev.fails.size(), 1u);
            EXPECT_EQ(ev.fails[0], (std::pair<std::string, int>{"parse json error", c.failCode}));
        }
    }
    EXPECT_EQ(Pay().seen().back().fields.at("getinfo"), R"({"amazon_iap_product_list":[]})");
}

// A final verdict closes the row with status 1 and its code, even when it is a refusal: vstatus -1
// gives status 1 and result -301. Without a verdict, or when the row cannot be updated, the
// receipt stays at status 0 with no result.
TEST_F(AmazonShopTest, PurchaseOutcomesAndTheirReceipts)
{
    struct Case
    {
        const char* name;
        std::function<void(jvmharness::StandInScript&)> script;
        bool success;
        std::string reason;
        int code;
        std::vector<Row> rows;
        // Kept apart from credits because a request need not lead to one: a rejection is 1
        // verification and 0 credits, while an empty purchase token is turned down with 0 of both.
        int verifies;
        int credits;
    } cases[] = {
        {"paid and verified", [](jvmharness::StandInScript&) {}, true, "", 0, {{"", kGold, "amz-price-gold", 1, 0}},
         1, 1},
        {"answered inside the Java call", [](jvmharness::StandInScript& s) { s.Set("purchase", "sync"); }, true, "", 0,
         {{"", kGold, "amz-price-gold", 1, 0}}, 1, 1},
        {"answered twice", [](jvmharness::StandInScript& s) { s.Set("purchase", "twice"); }, true, "", 0,
         {{"", kGold, "amz-price-gold", 1, 0}}, 1, 1},
        {"not paid", [](jvmharness::StandInScript& s) { s.Set("purchase", "refuse"); }, false,
         "Not paid, user cancel or error", -7, {}, 0, 0},
        {"vstatus -1 closes the receipt with it",
         [](jvmharness::StandInScript&) { Pay().script(testserver::Payment::kAmazonVerify, Answer(1, -1)); }, false,
         "verify error", -301, {{"", kGold, "amz-price-gold", 1, -301}}, 1, 0},
        {"rejected",
         [](jvmharness::StandInScript&) { Pay().script(testserver::Payment::kAmazonVerify, Answer(1, 3)); }, false,
         "verify error", -300, {{"", kGold, "amz-price-gold", 1, -300}}, 1, 0},
        {"no purchase token: rejected without asking the server",
         [](jvmharness::StandInScript& s) { s.Set("purchase", "emptyToken"); }, false, "verify error", -300,
         {{"", kGold, "amz-price-gold", 1, -300}}, 0, 0},
        {"verified, the receipt cannot be closed",
         [](jvmharness::StandInScript&) {
             // Blocks updates but not inserts: the receipt is written and the server credits the
             // purchase, then closing the row fails. The player is told -20 and the row stays
             // open.
             Exec("CREATE TRIGGER no_settle BEFORE UPDATE ON PRODUCT BEGIN SELECT RAISE(ABORT, 'no'); END");
         },
         false, "verify error", -20, {{"", kGold, "amz-price-gold", 0, 999}}, 1, 1},
        {"retry later keeps the receipt open",
         [](jvmharness::StandInScript&) { Pay().script(testserver::Payment::kAmazonVerify, Answer(-1, 0, false)); },
         false, "Paid, connection error, retry later", -101, {{"", kGold, "amz-price-gold", 0, 999}}, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        amazon.Reset();
        Pay().reset();
        Exec("DROP TRIGGER IF EXISTS no_settle");
        // A receipt left open by one case would have the next purchase of the gold pack refused
        // with -205. It would also show up in the comparison of the whole table.
        Exec("DELETE FROM PRODUCT");
        c.script(amazon);
        shoptest::PurchaseEvents ev;
        Buy(ev);
        EXPECT_EQ(ev.Buying(), 1);
        EXPECT_EQ(ev.Successes(), c.success ? 1 : 0);
        const auto fails = ev.Fails();
        if (!c.success)
        {
            ASSERT_EQ(fails.size(), 1u);
            EXPECT_EQ(fails[0].first, c.reason);
            EXPECT_EQ(fails[0].second, c.code);
        }
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(Pay().count(testserver::Payment::kAmazonVerify), c.verifies);
        EXPECT_EQ(Pay().totalCredits(), c.credits);
    }
}

TEST_F(AmazonShopTest, OpenReceiptRefusesTheProductUntilResumeSettlesIt)
{
    Pay().script(testserver::Payment::kAmazonVerify, Answer(-1, 0, false));
    shoptest::PurchaseEvents first;
    Buy(first);
    ASSERT_EQ(first.Fails().size(), 1u);
    EXPECT_EQ(first.Fails()[0].second, -101);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].status, 0);

    shoptest::PurchaseEvents again;
    Buy(again);
    ASSERT_EQ(again.Fails().size(), 1u);
    EXPECT_EQ(again.Fails()[0], (std::pair<std::string, int>{"Product is not consumed", -205}));
    // Still 1 from the first purchase: the refusal came before the Java store was asked, so no
    // second payment was requested.
    EXPECT_EQ(amazon.Calls("purchase"), 1);
    EXPECT_EQ(again.Buying(), 0);

    // Another product is not affected.
    shoptest::PurchaseEvents other;
    Buy(other, "amz.bj.chips.small");
    EXPECT_EQ(other.Successes(), 1);

    shoptest::PurchaseEvents resumed;
    shop->ResumePurchasedItem(&resumed);
    ASSERT_TRUE(resumed.WaitOutcomes(1));
    ASSERT_TRUE(shoptest::ShopIdle());
    EXPECT_EQ(resumed.Successes(), 1);
    EXPECT_TRUE(resumed.Fails().empty());
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Row{"", kGold, "amz-price-gold", 1, 0}));
    EXPECT_EQ(Pay().credits(rows[0].requestId), 1);
    // One credit from the resumed gold pack and one from the chips; the first verification of the
    // gold pack credited nothing.
    EXPECT_EQ(Pay().totalCredits(), 2);

    shoptest::PurchaseEvents afterwards;
    Buy(afterwards);
    EXPECT_EQ(afterwards.Successes(), 1);
}

// Another device's store, or this one started again, buying from the same game server: its
// request ids are its own and go on from the last one kept in the device's folder, never one the
// server has been paid for already, so each purchase is credited.
TEST_F(AmazonShopTest, APurchaseNeverTakesTheRequestIdOfAnEarlierOne)
{
    for (int device = 1; device <= 2; ++device)
    {
        SCOPED_TRACE(device);
        // Makes the next purchase the first one of a new store. If its numbering repeated the
        // first device's request id, the server would not credit it and the total in the second
        // round would stay at 1.
        amazon.Act("erase");
        shoptest::PurchaseEvents ev;
        Buy(ev);
        EXPECT_EQ(ev.Successes(), 1);
        EXPECT_TRUE(ev.Fails().empty());
        EXPECT_EQ(Pay().totalCredits(), device) << "a fresh device's first purchase is no earlier device's";
    }
    // What a store started again reads: its own id and the number it reached.
    std::ifstream kept(jvmharness::DataDir() + "/amazon-store.txt");
    const std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("store\t"), std::string::npos) << text;
    // The counter reads 1 and not 2 because the erase in the second round came before its
    // purchase.
    EXPECT_NE(text.find("order\t1\n"), std::string::npos) << text;
}

// With no open receipt the resume still has to answer its handler, or a caller waiting for the
// outcome would be left hanging.
TEST_F(AmazonShopTest, ResumeWithNothingOpenSucceedsOnce)
{
    shoptest::PurchaseEvents resumed;
    shop->ResumePurchasedItem(&resumed);
    ASSERT_TRUE(resumed.WaitOutcomes(1));
    ASSERT_TRUE(shoptest::ShopIdle());
    EXPECT_EQ(resumed.Successes(), 1);
    EXPECT_TRUE(resumed.Fails().empty());
    EXPECT_EQ(Pay().count(testserver::Payment::kAmazonVerify), 0);
}

TEST_F(AmazonShopTest, ReceiptThatCannotBeSavedIsKeptAndWrittenLater)
{
    Exec(kNoInsert);
    Pay().script(testserver::Payment::kAmazonVerify, Answer(-1, 0, false));
    shoptest::PurchaseEvents first;
    Buy(first);
    ASSERT_EQ(first.Fails().size(), 1u);
    // The failed insert is not reported to the player, who gets the same -101 as with a written
    // receipt.
    EXPECT_EQ(first.Fails()[0].second, -101);
    EXPECT_TRUE(Rows().empty());

    // Still open, though only in memory.
    shoptest::PurchaseEvents again;
    Buy(again);
    EXPECT_EQ(again.Fails()[0].second, -205);

    // The table takes rows again: the resume writes the receipt, verifies and closes it.
    Exec("DROP TRIGGER no_save");
    shoptest::PurchaseEvents resumed;
    shop->ResumePurchasedItem(&resumed);
    ASSERT_TRUE(resumed.WaitOutcomes(1));
    ASSERT_TRUE(shoptest::ShopIdle());
    EXPECT_EQ(resumed.Successes(), 1);
    EXPECT_EQ(Rows(), (std::vector<Row>{{"", kGold, "amz-price-gold", 1, 0}}));
    EXPECT_EQ(Pay().totalCredits(), 1);
}

TEST_F(AmazonShopTest, ReceiptKeptInMemoryIsVerifiedEvenWhileItCannotBeWritten)
{
    Exec(kNoInsert);
    Pay().script(testserver::Payment::kAmazonVerify, Answer(-1, 0, false));
    shoptest::PurchaseEvents first;
    Buy(first);
    EXPECT_EQ(first.Fails()[0].second, -101);

    shoptest::PurchaseEvents resumed;
    shop->ResumePurchasedItem(&resumed);
    ASSERT_TRUE(resumed.WaitOutcomes(1));
    ASSERT_TRUE(shoptest::ShopIdle());
    EXPECT_EQ(resumed.Successes(), 1);
    EXPECT_EQ(Pay().totalCredits(), 1);
    EXPECT_TRUE(Rows().empty());

    // Settled: nothing is kept any more, and the product can be bought again.
    shoptest::PurchaseEvents later;
    shop->ResumePurchasedItem(&later);
    ASSERT_TRUE(later.WaitOutcomes(1));
    ASSERT_TRUE(shoptest::ShopIdle());
    // One request from the purchase and one from the first resume. A third would mean the settled
    // receipt was still kept and had been sent again.
    EXPECT_EQ(Pay().count(testserver::Payment::kAmazonVerify), 2);
    Exec("DROP TRIGGER no_save");
    shoptest::PurchaseEvents buyAgain;
    Buy(buyAgain);
    EXPECT_EQ(buyAgain.Successes(), 1);
}

// The player is told -100 after the short time-out, but the store's paid answer arrives afterwards
// and must not be lost. It is written as an open receipt, not verified on the spot, and the next
// resume settles it.
TEST_F(AmazonShopTest, LatePaidAnswerStillWritesItsReceipt)
{
    CQVShopBaseRunnable::SetAnswerTimeout(300);
    amazon.Set("purchase", "never");
    shoptest::PurchaseEvents ev;
    Buy(ev);
    ASSERT_EQ(ev.Fails().size(), 1u);
    EXPECT_EQ(ev.Fails()[0], (std::pair<std::string, int>{"Store did not answer, retry later", -100}));
    EXPECT_TRUE(Rows().empty());

    amazon.Act("answerPurchase");
    ASSERT_TRUE(amazon.AwaitIdle());
    EXPECT_EQ(Rows(), (std::vector<Row>{{"", kGold, "amz-price-gold", 0, 999}}));

    shoptest::PurchaseEvents resumed;
    shop->ResumePurchasedItem(&resumed);
    ASSERT_TRUE(resumed.WaitOutcomes(1));
    ASSERT_TRUE(shoptest::ShopIdle());
    EXPECT_EQ(resumed.Successes(), 1);
    EXPECT_EQ(Rows()[0].status, 1);
    EXPECT_EQ(Pay().totalCredits(), 1);
    EXPECT_EQ(ev.Successes() + ev.Fails().size(), 1u);
}

TEST_F(AmazonShopTest, NoPlayerIdIsReportedAtOnce)
{
    shop->SetUserId("0");
    shoptest::PurchaseEvents ev;
    shop->PurchaseItem(kGold, &ev);
    ASSERT_TRUE(ev.WaitOutcomes(1));
    EXPECT_EQ(ev.Fails()[0].second, -300);
    EXPECT_EQ(amazon.Calls("purchase"), 0);
    // Player ids above 32 bits are kept whole.
    shop->SetUserId("4294967297");
    // 4294967297 is 2^32 + 1, so a cut to 32 bits would give 1 and this check would fail.
    EXPECT_EQ(shop->GetPlayerId(), 4294967297LL);
}

} // namespace
