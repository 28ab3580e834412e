/*
 * Drives the shop layer from product records to server verdicts: JSON turned into products, one
 * shop object per kind, and the list, payload and verify calls sent to a local test server. A
 * reply scripted on the payment path stands in for the payment peer. Once the script is cleared,
 * the peer answers again and records the form fields it receives, which the tests then compare.
 * Token, user id and similar values are set on a shop object shared by the whole process, so a
 * test sets what it depends on. Log checks search captured lines, so leftovers from earlier calls
 * can match.
 */
#include "ShopTestSupport.h"

#include "QVFramework/shop/CQVProductHelper.h"
#include "QVFramework/shop/CQVShopFactory.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVFramework/shop/googleplay/CQVShop_AndroidGooglePlay.h"
#include "android/ConsoleLog.h"

#include "testserver/Reply.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace QVFramework;
using shoptest::Pay;
using shoptest::Server;

namespace {

// Expects well-formed text. The parse result and the error text are not reported, so bad input
// shows up only when a caller compares the returned value.
Json::Value ParseJson(const std::string& text)
{
    Json::Value v;
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    std::string errors;
    r->parse(text.data(), text.data() + text.size(), &v, &errors);
    return v;
}

// Matches a substring in any line captured so far, not just in those of the last call. Clear the
// capture first when an earlier step could have logged the same text.
bool Logged(const std::string& text)
{
    for (const std::string& line : android::LogCapture::Lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(ShopProducts, RecordBecomesProductAndKeepsEveryMember)
{
    Json::Value record = ParseJson(R"({"ref_id":"101","id":"bj.chips.small","name":"Small chips","price":"$0.99",
        "unit":"USD","type":0,"amount":{"gold":0,"chip":100000,"ticket":0},"new_amount":{"gold":0,"chip":120000,"ticket":0},
        "tag":"best","desc":"d","is_csm":1})");
    CQVProductPtr p = CQVProductHelper::NewQVProduct(record);
    // The record carries ref_id as the string "101", and the product must still give the integer
    // 101.
    EXPECT_EQ(p->GetItemId(), 101);
    EXPECT_EQ(p->GetProductId(), "bj.chips.small");
    EXPECT_EQ(p->GetDisplayName(), "Small chips");
    EXPECT_EQ(p->GetDisplayPrice(), "$0.99");
    EXPECT_EQ(p->GetDisplayUnit(), "USD");
    // Currency and description stay empty although the record has "unit" and "desc": the unit is
    // expected in GetDisplayUnit instead.
    EXPECT_EQ(p->GetCurrency(), "");
    EXPECT_EQ(p->GetDisplayDescription(), "");
    // Both sides are compared as parsed values, so spacing and member order do not matter, while a
    // dropped member such as new_amount or is_csm would fail.
    EXPECT_EQ(ParseJson(p->GetJSONResponseFromGameSvr()), record);

    // Here ref_id is a number and price is absent. The missing price must read as an empty string.
    Json::Value noPrice = ParseJson(R"({"ref_id":7,"id":"x"})");
    EXPECT_EQ(CQVProductHelper::NewQVProduct(noPrice)->GetDisplayPrice(), "");

    Json::Value list = ParseJson(R"([{"id":"a"},{"id":"b"}])");
    CQVProductListPtr products = CQVProductHelper::ConvertJsonObjectToVector(list);
    ASSERT_EQ(products->size(), 2u);
    EXPECT_EQ((*products)[1]->GetProductId(), "b");

    // A default-constructed Json::Value is null. The conversion must still hand back a list
    // object, an empty one, so a caller can iterate without a null check.
    Json::Value null;
    CQVProductListPtr empty = CQVProductHelper::ConvertJsonObjectToVector(null);
    ASSERT_FALSE(empty.isNull());
    EXPECT_TRUE(empty->empty());
    EXPECT_TRUE(Logged("CQVProductHelper::ConvertJsonObjectToVector; ignore because jsonProductList is null"));
}

TEST(ShopFactory, OneShopPerKindEvenWhenAskedFromManyThreads)
{
    // The test environment has already asked for both shops, so the threads below check that
    // concurrent lookups agree, not that a first creation can be raced.
    IQVShop* first = CQVShopFactory::GetInstance(CQVShopFactory::QVSHOP_GOOGLEPLAY);
    std::vector<IQVShop*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes its own element and the vector is never resized, so no lock is needed.
    // The index is captured by value because the loop changes it while threads run.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = CQVShopFactory::GetInstance(CQVShopFactory::QVSHOP_GOOGLEPLAY); });
    // Joining comes before reading: it makes the threads' writes visible here.
    for (auto& t : threads)
        t.join();
    for (IQVShop* s : seen)
        EXPECT_EQ(s, first);
    EXPECT_NE(CQVShopFactory::GetInstance(CQVShopFactory::QVSHOP_AMAZON), first);
    // The value 3 stands for no known shop kind. The factory answers with null and a log line, not
    // with a default shop.
    EXPECT_EQ(CQVShopFactory::GetInstance(static_cast<CQVShopFactory::EQVShop>(3)), nullptr);
    EXPECT_TRUE(Logged("Cannot Get Instance"));
}

TEST(ShopServerApi, VerifyRepliesMapToResultCodes)
{
    // One row per reply. A failed request gives -100 and a reply without a usable verdict gives
    // -101. Otherwise vstatus decides when it is present, even against suc: suc 0 with vstatus 1
    // is still 0. A vstatus of -1, or suc 0 without vstatus, gives -301, and the other vstatus
    // values tried, 0 and 2, give -300.
    struct Case
    {
        bool jobOk;
        const char* body;
        // The last row uses 4294967297, which is 2^32 + 1. Cut to 32 bits it would become 1 and
        // pass as a success, so the range has to be checked before conversion. In the same way,
        // 1.99 must not be truncated to 1.
        int code;
    } cases[] = {
        {false, "", -100},
        {true, "<html>502</html>", -101},
        {true, R"({"suc":-1})", -101},
        {true, R"({"suc":-3})", -101},
        {true, R"({"suc":1})", -101}, // a success without its verdict: retry later, never settle
        {true, R"({"suc":1,"vstatus":1})", 0},
        {true, R"({"suc":0,"vstatus":1})", 0},
        {true, R"({"suc":0})", -301},
        {true, R"({"suc":1,"vstatus":-1})", -301},
        {true, R"({"suc":1,"vstatus":2})", -300},
        {true, R"({"suc":1,"vstatus":0})", -300},
        {true, R"({"suc":1.0,"vstatus":1.0})", 0}, // whole numbers written as reals
        // Numbers that are not whole ints are no verdict: retry later, never settle.
        {true, R"({"suc":1.5,"vstatus":1})", -101},
        {true, R"({"suc":1.99,"vstatus":1.7})", -101},
        {true, R"({"suc":1,"vstatus":1.5})", -101},
        {true, R"({"suc":1e300,"vstatus":1})", -101},
        {true, R"({"suc":1,"vstatus":1e300})", -101},
        {true, R"({"suc":1,"vstatus":-1e300})", -101},
        {true, R"({"suc":4294967297,"vstatus":1})", -101},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQVShopServerApiUtils::MapVerifyReply(c.jobOk, c.body), c.code) << c.body;
}

TEST(ShopServerApi, ProductListReplies)
{
    struct Case
    {
        const char* reply;
        // Null means the list could not be had. An empty array is a valid answer from a shop with
        // nothing to sell, and callers can tell the two apart.
        bool isNull;
        const char* log;
    } cases[] = {
        {R"({"suc":1,"getinfo":{"iap_product_list":[]}})", false, "ListProduct; success"},
        {R"({"suc":1,"getinfo":{}})", true, "ListProduct; iap_product_list not found"},
        {R"({"suc":1})", true, "ListProduct; getinfo is null"},
        {R"({"suc":0,"getinfo":{"iap_product_list":[]}})", true, "ListProduct; response suc != 1; iResSuc=0"},
        {"not json", true, "ListProduct; parse json fail"},
        {R"({"suc":1.5,"getinfo":{"iap_product_list":[]}})", true, "ListProduct; suc is not an integer"},
    };
    for (const Case& c : cases)
    {
        // Without this, a line logged for an earlier row could satisfy the log check of a later
        // one.
        android::LogCapture::Clear();
        Server().reply(testserver::Payment::kPath, testserver::Reply::json(c.reply));
        Json::Value v = CQVShopServerApiUtils().ListProduct();
        EXPECT_EQ(v.isNull(), c.isNull) << c.reply;
        if (!c.isNull)
        {
            EXPECT_TRUE(v.isArray() && v.empty()) << c.reply;
        }
        EXPECT_TRUE(Logged(c.log)) << c.reply;
    }
    // Gives the path back to the payment peer, which the calls below need for real lists.
    Server().clearScript(testserver::Payment::kPath);

    // From the payment peer: each kind asks for its own list, without a token.
    Pay().reset();
    EXPECT_EQ(CQVShopServerApiUtils().ListProduct().size(), 3u);
    Json::Value amazon = CQVShopServerApiUtils().ListProduct(CQVShopFactory::QVSHOP_AMAZON);
    ASSERT_EQ(amazon.size(), 3u);
    EXPECT_EQ(amazon[0]["id"].asString(), "amz.bj.chips.small");
    // The reset above emptied the record, so exactly the two list requests are expected, in call
    // order.
    const auto seen = Pay().seen();
    ASSERT_EQ(seen.size(), 2u);
    // Comparing the whole map also proves absence: a token or any other extra field would fail
    // here.
    EXPECT_EQ(seen[0].fields, (std::map<std::string, std::string>{{"getinfo", R"({"iap_product_list":[]})"}}));
    EXPECT_EQ(seen[1].fields.at("getinfo"), R"({"amazon_iap_product_list":[]})");
    EXPECT_TRUE(seen[0].formOk) << seen[0].formError;
}

TEST(ShopServerApi, PayloadAndVerifyForms)
{
    Pay().reset();
    IQVShop* shop = CQVShopFactory::GetInstance(CQVShopFactory::QVSHOP_GOOGLEPLAY);
    shop->SetToken("tok-SECRET-login");
    // This is 2^32 + 1, so an id passed through a 32-bit integer would reach the server as 1. The
    // forms below expect it unchanged.
    shop->SetUserId("4294967297");
    shop->SetOpenUdid("udid-1");
    shop->SetUserAgent("BJ/1.0 (Google Test; Android 4.0.3)");

    struct Case
    {
        // Mode 5 is sent as "1", the same as mode 1, while 0 is sent as "0": the form carries a
        // flag, not the number that was set.
        int mode;
        const char* sent;
    } modes[] = {{5, "1"}, {1, "1"}, {0, "0"}};
    for (const Case& c : modes)
    {
        shop->SetMode(c.mode);
        EXPECT_NE(CQVShopServerApiUtils().GeneratePayload("bj.chips.small").find("payload-SECRET"), std::string::npos);
        // The calls run one after another on this thread, so the last recorded request is the one
        // just made.
        const auto last = Pay().seen().back();
        EXPECT_EQ(last.fields, (std::map<std::string, std::string>{{"action", "gen_payload"},
                                                                   {"controller", "gpayment"},
                                                                   {"mode", c.sent},
                                                                   {"pid", "bj.chips.small"},
                                                                   {"token", "tok-SECRET-login"}}));
        EXPECT_EQ(last.userAgent, "BJ/1.0 (Google Test; Android 4.0.3)");
    }
    // A payload reply without a usable payload, or with a malformed "suc", gives none.
    for (const char* reply : {R"({"suc":1})", R"({"suc":1,"payload":{"a":1}})", R"({"suc":1,"payload":[1]})",
                              R"({"suc":1.5,"payload":"p"})", R"({"suc":1e300,"payload":"p"})"})
    {
        Server().reply(testserver::Payment::kPath, testserver::Reply::json(reply));
        EXPECT_EQ(CQVShopServerApiUtils().GeneratePayload("bj.chips.small"), "") << reply;
    }
    Server().clearScript(testserver::Payment::kPath);

    EXPECT_EQ(CQVShopServerApiUtils().Verify_GooglePlay("data-SECRET", "sig-SECRET"), 0);
    EXPECT_EQ(Pay().seen().back().fields,
              (std::map<std::string, std::string>{{"action", "verify"},
                                                  {"controller", "gpayment"},
                                                  {"data", "data-SECRET"},
                                                  {"open_udid", "udid-1"},
                                                  {"sig", "sig-SECRET"},
                                                  {"token", "tok-SECRET-login"},
                                                  {"user_id", "4294967297"}}));
    // The Amazon form is expected to carry the token, user id and udid that were set on the Google
    // Play shop above.
    EXPECT_EQ(CQVShopServerApiUtils().Verify_AmazonIAP("req-SECRET", "amz.bj.gold.pack", "ptok-SECRET", "amz-SECRET",
                                                       "$9.99"),
              0);
    EXPECT_EQ(Pay().seen().back().fields,
              (std::map<std::string, std::string>{{"action", "verify"},
                                                  {"amazon_id", "amz-SECRET"},
                                                  {"controller", "amazon_payment"},
                                                  {"open_udid", "udid-1"},
                                                  {"p_token", "ptok-SECRET"},
                                                  {"price", "$9.99"},
                                                  {"product_id", "amz.bj.gold.pack"},
                                                  {"request_id", "req-SECRET"},
                                                  {"token", "tok-SECRET-login"},
                                                  {"user_id", "4294967297"}}));
    // Verifying again does not credit again.
    EXPECT_EQ(CQVShopServerApiUtils().Verify_GooglePlay("data-SECRET", "sig-SECRET"), 0);
    EXPECT_EQ(Pay().credits("data-SECRET"), 1);
    // Three verifies have succeeded, but the repeated one adds nothing: one Google Play credit
    // plus one Amazon credit.
    EXPECT_EQ(Pay().totalCredits(), 2);

    // A dropped connection (and its retry) is a failed request.
    testserver::Payment::Outcome drop;
    drop.kind = testserver::Payment::Outcome::kDrop;
    // Two drops cover the first attempt and its retry. With one, the retry could reach the peer
    // and the call would not fail.
    drop.times = 2;
    Pay().script(testserver::Payment::kGoogleVerify, drop);
    EXPECT_EQ(CQVShopServerApiUtils().Verify_GooglePlay("data2-SECRET", "sig-SECRET"), -100);
    // The shop outlives this test, so the mode is left at 0 for whatever runs next.
    shop->SetMode(0);
    EXPECT_TRUE(shoptest::SecretLines().empty());
}

// The server pays an order once: the same receipt verified again is the same purchase (a resume
// racing the purchase), another receipt naming a paid order (a store that handed the order id out
// again) is refused and not credited.
TEST(ShopServerApi, AnotherReceiptForAPaidOrderIsRefusedAndNotCredited)
{
    Pay().reset();
    IQVShop* shop = CQVShopFactory::GetInstance(CQVShopFactory::QVSHOP_GOOGLEPLAY);
    shop->SetToken("tok-SECRET-login");
    shop->SetUserId("4294967297");
    shop->SetOpenUdid("udid-1");
    // Builds the receipt text from its parts: order A and payload B give
    // {"orderId":"A","productId":"bj.chips.small","developerPayload":"B"}. Changing just the
    // payload therefore makes a different receipt for the same order. The arguments go in
    // unescaped, so they must not contain quotes or backslashes.
    auto google = [](const std::string& order, const std::string& payload) {
        return CQVShopServerApiUtils().Verify_GooglePlay(R"({"orderId":")" + order +
                                                             R"(","productId":"bj.chips.small","developerPayload":")" +
                                                             payload + R"("})",
                                                         "sig-SECRET");
    };
    // The request id plays the part of the order here, and the token is what makes one receipt
    // differ from another.
    auto amazon = [](const std::string& request, const std::string& token) {
        return CQVShopServerApiUtils().Verify_AmazonIAP(request, "amz.bj.gold.pack", token, "amz-SECRET", "$9.99");
    };
    // The rows depend on their order, since the total runs on from row to row: a repeat or a
    // refusal leaves it unchanged, a new order raises it by one.
    const struct
    {
        const char* label;
        std::function<int()> verify;
        int code;
        int total; // purchases credited so far
    } steps[] = {
        {"a Google Play order", [&] { return google("GPA.SECRET-1", "payload-SECRET-1"); }, 0, 1},
        {"the same receipt again", [&] { return google("GPA.SECRET-1", "payload-SECRET-1"); }, 0, 1},
        {"another receipt for that order", [&] { return google("GPA.SECRET-1", "payload-SECRET-2"); }, -300, 1},
        {"another order", [&] { return google("GPA.SECRET-2", "payload-SECRET-2"); }, 0, 2},
        {"an Amazon request", [&] { return amazon("amzreq-SECRET-1", "amztok-SECRET-1"); }, 0, 3},
        {"the same Amazon receipt", [&] { return amazon("amzreq-SECRET-1", "amztok-SECRET-1"); }, 0, 3},
        {"another token for that request", [&] { return amazon("amzreq-SECRET-1", "amztok-SECRET-9"); }, -300, 3},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.label);
        EXPECT_EQ(step.verify(), step.code);
        EXPECT_EQ(Pay().totalCredits(), step.total);
    }
    // Credits are looked up by request id: three verifies named this one, and one was credited.
    EXPECT_EQ(Pay().credits("amzreq-SECRET-1"), 1);
}
