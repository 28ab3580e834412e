/*
 * Drives the cross-promotion engine against a service on a local test server and a scripted
 * device, and checks both what is sent and what a delegate receives. The fixture owns the engine,
 * the store file on disk and the clock the engine reads, so a test can restart the app with
 * Start() or move time by assigning now. Requests are asynchronous: a test calls the engine, waits
 * in Settle(), then reads the service's record and the delegate's copies. TearDown dereferences
 * the engine, so a test that drops it has to put one back before it ends.
 */
#include "SocialSupport.h"

#include "QVApp/XSEngine/XSEngineWrap.h"
#include "QVApp/XSEngine/XSEngine_android.h"
#include "QVFramework/device/CQVDeviceUtils.h"
#include "jvmharness/StandInScript.h"
#include "testserver/CrossSellService.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>

using namespace QVFramework;
using testserver::CrossSellService;

namespace {

// Handed to the engine on each Start(). TearDown looks for this exact text in the captured log and
// in the data of the requests the service saw, so a leak fails the test that caused it.
const char* const kSecret = "Xs9SecretKey20Chars0";

// Delegate that keeps each delivery in order of arrival. The lock lets a reply be noted on one
// thread while the test reads on another.
class Campaigns : public XSEngineDelegate
{
public:
    struct Got
    {
        std::string kind;
        std::vector<XSECampaign> campaigns;
        int status;
        bool failed;
    };
    void receiveRewardCampaigns(std::vector<XSECampaign> c, int status, bool failed) override { Note("reward", c, status, failed); }
    void receiveXSCampaigns(std::vector<XSECampaign> c, int status, bool failed) override { Note("list", c, status, failed); }
    // Returns a copy made under the lock. The copy is a temporary, so take an element by value, as
    // "const auto got = d.Taken().back()" does; a reference to an element would dangle after the
    // statement.
    std::vector<Got> Taken()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return got;
    }

private:
    // Tags the delivery with the callback it came through, "reward" or "list", so a test can tell
    // the two kinds apart when one delegate receives both.
    void Note(const char* kind, std::vector<XSECampaign>& c, int status, bool failed)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        got.push_back({kind, c, status, failed});
    }
    std::mutex m_mutex;
    std::vector<Got> got;
};

// Builds a campaign as the service sends it, with text for each member, numbers included, because
// parseCampaign throws on a cam_id that is a JSON number. Campaign("2", "p", "7") arrives at the
// delegate with camName "Game 2" and status 3.
Json::Value Campaign(const std::string& id, const std::string& status = "a", const std::string& amount = "100")
{
    Json::Value c(Json::objectValue);
    c["cam_id"] = id;
    c["cam_name"] = "Game " + id;
    c["tapp_status"] = status;
    c["amount"] = amount;
    c["link"] = "http://store.example.invalid/app/" + id;
    c["ref_id"] = "ref" + id;
    c["ref_code"] = "code" + id;
    return c;
}

Json::Value List(std::initializer_list<Json::Value> items)
{
    Json::Value a(Json::arrayValue);
    for (const auto& i : items)
        a.append(i);
    return a;
}

class CrossSell : public ::testing::Test
{
protected:
    // The order matters: the device answers are set before an engine exists to ask for them, and
    // the old store is deleted before Start() opens it. Otherwise a successful connect remembered
    // by one test would silence the connect of the next.
    void SetUp() override
    {
        device.Reset();
        // Asked once per process, by whichever engine asks first.
        device.Set("GetDeviceModel", "Pad [X] 7]");
        server.start();
        storePath = CQVDeviceUtils().GetDirectory(IQVDeviceUtils::QVDEVICEUTIL_DIR_DOCUMENT,
                                                  IQVDeviceUtils::QVDEVICEUTIL_EXTERNAL_NONE) + "/Documents/app.db";
        // The suffixed names are the files SQLite keeps beside a database. They go together with
        // the main file, since a leftover log or journal could be applied to the fresh database.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::remove((storePath + suffix).c_str());
        socialtest::ClearCapturedLog();
        Start();
    }
    // Waits for open replies first, so that none is still on its way when the engine is destroyed
    // and the log is complete when it is searched.
    void TearDown() override
    {
        ASSERT_TRUE(engine->waitForReplies(socialtest::kBoundMs));
        engine.reset();
        const std::string log = socialtest::CapturedLog();
        EXPECT_EQ(log.find(kSecret), std::string::npos);
        for (const auto& s : service.seen())
            EXPECT_EQ(s.data.find(kSecret), std::string::npos);
    }
    // A start of the app: a new engine over the same store.
    void Start()
    {
        // The separate reset destroys the old engine before the new one is constructed. With the
        // next line alone the new engine would be built first, and two would briefly share the
        // store.
        engine.reset();
        engine.reset(new XSEngine_android());
        // The engine reads the fixture's now through this pointer each time it asks, so assigning
        // now takes effect at once. The engine must not outlive the fixture.
        engine->setClock([this] { return now; });
        engine->initWithAppId("felthaven-app", kSecret, server.url("/xs"), "1.2.3");
    }
    // A failed ASSERT here leaves only this helper; the calling test records the failure and
    // carries on.
    void Settle() { ASSERT_TRUE(engine->waitForReplies(socialtest::kBoundMs)); }

    jvmharness::StandInScript device{"org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java"};
    testserver::TestServer server;
    // Initialised from server, so it has to be declared after it. The engine is declared later
    // still and is therefore destroyed before the server it talks to.
    CrossSellService& service = server.install<CrossSellService>("/xs");
    std::unique_ptr<XSEngine_android> engine;
    std::string storePath;
    double now = 1767000000.0;
};

// Three starts over one store: the first connect is refused (suc 0), the second succeeds, the
// third is skipped because the success was stored. That makes 2 requests for 3 calls.
TEST_F(CrossSell, ConnectIsSentUntilOneSucceedsThenNeverAgainOnThisInstall)
{
    service.setSuc(0);
    engine->connect({});
    Settle();
    Start();
    service.setSuc(1);
    engine->connect({});
    Settle();
    Start();
    engine->connect({});
    Settle();
    EXPECT_EQ(service.count("/r/connect.php"), 2u);
    EXPECT_NE(socialtest::CapturedLog().find("XSEnigne has success connection. Skip it."), std::string::npos);

    auto seen = service.seen("/r/connect.php");
    ASSERT_FALSE(seen.empty());
    const Json::Value& doc = seen[0].doc;
    EXPECT_TRUE(seen[0].formOk);
    EXPECT_EQ(seen[0].userAgent, "QVTEST");
    EXPECT_EQ(doc["action"].asString(), "connect");
    EXPECT_EQ(doc["sdk"].asString(), "1.7.0");
    EXPECT_EQ(doc["app_id"].asString(), "felthaven-app");
    EXPECT_EQ(doc["app_version"].asString(), "1.2.3");
    ASSERT_TRUE(doc["device_info"].isObject());
    // The model keeps its brackets: the document is built as JSON, not edited as text.
    EXPECT_EQ(doc["device_info"]["model"].asString(), "Pad [X] 7]");
    EXPECT_EQ(doc["device_info"]["sys_name"].asString(), "Android");
    EXPECT_EQ(doc["device_info"]["openudid"].asString(), doc["unique_id"].asString());
    // The values depend on the device, so only their presence as text is checked.
    for (const char* key : {"secureudid", "mac", "mac_sha1", "sys_version", "ori", "udid", "idfa"})
        EXPECT_TRUE(doc["device_info"][key].isString()) << key;
}

// The gate is measured on the fixture's clock: 72 hours are 259200 seconds, so a request 259199
// seconds after the stop stays unsent and one at 259201 goes out. A closed gate still answers the
// delegate, with status 200, no failure and an empty list.
TEST_F(CrossSell, StopFlagClosesRewardsForSeventyTwoHoursAndAClickReopensThem)
{
    Campaigns d;
    service.setRewardList(List({Campaign("1"), Campaign("2")}), true);
    engine->rewardCampaingnsWithDelegate(&d);
    Settle();
    ASSERT_EQ(d.Taken().size(), 1u);
    EXPECT_EQ(d.Taken()[0].campaigns.size(), 2u);
    EXPECT_FALSE(d.Taken()[0].failed);

    struct Step
    {
        double after; // seconds after the stop
        bool sent;
    } steps[] = {{3600, false}, {259199, false}, {259201, true}};
    // The steps are offsets from this moment, not from each other, because now is overwritten in
    // each round.
    const double stoppedAt = now;
    service.setRewardList(List({Campaign("3")}), false);
    // Starts at 1 for the request that brought the stop flag. Only the last step adds to it, so
    // the loop ends with 2.
    std::size_t sent = 1;
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.after);
        now = stoppedAt + s.after;
        const std::size_t before = d.Taken().size();
        engine->rewardCampaingnsWithDelegate(&d);
        Settle();
        sent += s.sent ? 1 : 0;
        EXPECT_EQ(service.count("/r/claim.php"), sent);
        ASSERT_EQ(d.Taken().size(), before + 1);
        const auto got = d.Taken().back();
        EXPECT_EQ(got.status, 200);
        EXPECT_FALSE(got.failed);
        EXPECT_EQ(got.campaigns.size(), s.sent ? 1u : 0u);
    }

    // Closed again, then a click opens the gate at once.
    service.setRewardList(List({}), true);
    // Still let through, since the last reply carried no stop flag; it is request 3, and its reply
    // closes the gate. The call after Settle() is therefore not sent and the count stays at 3
    // until the click.
    engine->rewardCampaingnsWithDelegate(&d);
    Settle();
    engine->rewardCampaingnsWithDelegate(&d);
    EXPECT_EQ(service.count("/r/claim.php"), 3u);
    engine->clickCampaign("http://store.example.invalid/app/3");
    engine->rewardCampaingnsWithDelegate(&d);
    Settle();
    EXPECT_EQ(service.count("/r/claim.php"), 4u);
    EXPECT_EQ(device.Calls("OpenUrl"), 1);
    EXPECT_EQ(service.seen("/r/claim.php")[0].doc["action"].asString(), "claim");
}

// Numbers are read from the front of the text and stop at the first character that does not fit:
// "9x" gives 9, "abc" gives 0, and the amount "12.5" gives 12 because only its whole part is
// taken. The status letters a, p and i become 2, 3 and 4; an unknown or missing one becomes 0.
TEST_F(CrossSell, CampaignMembersConvertFromText)
{
    struct Case
    {
        const char* json;
        int camId, status;
        double amount;
    } cases[] = {
        {R"({"cam_id":"12","tapp_status":"a","amount":"7"})", 12, 2, 7.0},
        {R"({"cam_id":"abc","tapp_status":"p","amount":"7"})", 0, 3, 7.0},
        {R"({"cam_id":"9x","tapp_status":"i","amount":"12.5"})", 9, 4, 12.0},
        {R"({"tapp_status":"z"})", 0, 0, 0.0},
        {R"({})", 0, 0, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        Json::Value v;
        ASSERT_TRUE(Json::Reader().parse(c.json, v));
        XSECampaign got = XSEngine_android::parseCampaign(v);
        EXPECT_EQ(got.camId, c.camId);
        EXPECT_EQ(got.status, c.status);
        EXPECT_DOUBLE_EQ(got.amount, c.amount);
    }
    // A number is refused with an exception rather than converted, which is what empties a whole
    // list in the next test.
    Json::Value number;
    ASSERT_TRUE(Json::Reader().parse(R"({"cam_id":12})", number));
    EXPECT_THROW(XSEngine_android::parseCampaign(number), std::runtime_error);
}

// Separates three outcomes that a delegate could confuse. A list that cannot be parsed arrives
// empty but not failed, a refusal by the service (suc 0) arrives empty and failed although the
// HTTP status is 200, and an HTTP error passes its own status on.
TEST_F(CrossSell, ListRepliesReachTheDelegateAsThePlacementsCampaigns)
{
    Json::Value bad = Campaign("5");
    bad["cam_id"] = 12; // a number where text is expected
    struct Case
    {
        const char* name;
        Json::Value list;
        int suc;
        std::size_t size;
        bool failed;
    } cases[] = {
        {"two campaigns", List({Campaign("1"), Campaign("2", "p", "7")}), 1, 2, false},
        {"a member that is not text empties the list", List({Campaign("1"), bad}), 1, 0, false},
        {"service refuses", List({Campaign("1")}), 0, 0, true},
    };
    Campaigns d;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        service.setList(1, c.list);
        service.setSuc(c.suc);
        engine->getXSCampaignListWithPlaceId(1, true, &d);
        Settle();
        const auto got = d.Taken().back();
        EXPECT_EQ(got.kind, "list");
        EXPECT_EQ(got.status, 200);
        EXPECT_EQ(got.campaigns.size(), c.size);
        EXPECT_EQ(got.failed, c.failed);
    }
    auto seen = service.seen("/r/list.php");
    ASSERT_EQ(seen.size(), std::size(cases));
    EXPECT_EQ(seen[0].doc["place_id"].asString(), "1");
    EXPECT_EQ(seen[0].doc["show_installed"].asString(), "1");
    EXPECT_EQ(d.Taken()[0].campaigns[1].camName, "Game 2");
    EXPECT_EQ(d.Taken()[0].campaigns[1].status, 3);
    EXPECT_NE(socialtest::CapturedLog().find("ERR during parsing return campaigns."), std::string::npos);

    // Replaces the service's answer for this path with an error page, so the body is not JSON
    // either.
    server.reply("/xs/r/list.php", testserver::Reply::text("<html>down</html>", 502));
    engine->getXSCampaignListWithPlaceId(2, false, &d);
    Settle();
    EXPECT_EQ(d.Taken().back().status, 502);
    EXPECT_TRUE(d.Taken().back().failed);
}

TEST_F(CrossSell, ALateAnswerAfterTheDelegateHasGoneIsDropped)
{
    service.setList(1, List({Campaign("1")}));
    service.hold("/r/list.php");
    Campaigns* gone = new Campaigns();
    engine->getXSCampaignListWithPlaceId(1, false, gone);
    // Makes sure the request has reached the server before the delegate goes, so the reply is
    // really outstanding. Timespan counts microseconds, hence the factor 1000 on the milliseconds.
    ASSERT_TRUE(server.waitForHits("/xs/r/list.php", 1, Poco::Timespan(socialtest::kBoundMs * 1000)));
    // Must come before the delete: the engine holds a bare pointer and would otherwise call into
    // freed memory once the held reply is released.
    engine->removeDelegate(gone); // the waiting task gave up
    delete gone;
    service.release("/r/list.php");
    Settle(); // the reply has been handled, with nobody to call

    // A placement list followed at once by a reward request: both replies go to the latest delegate.
    Campaigns first, latest;
    service.setRewardList(List({Campaign("8")}), false);
    engine->getXSCampaignListWithPlaceId(1, false, &first);
    // There is one delegate slot for both kinds of request, so this call takes over the list reply
    // that was asked for with first.
    engine->rewardCampaingnsWithDelegate(&latest);
    Settle();
    EXPECT_TRUE(first.Taken().empty());
    ASSERT_EQ(latest.Taken().size(), 2u);
    EXPECT_EQ(latest.Taken()[0].kind, "list");
    EXPECT_EQ(latest.Taken()[1].kind, "reward");

    // Removing another delegate leaves the slot alone.
    engine->removeDelegate(&first);
    engine->getXSCampaignListWithPlaceId(1, false, &latest);
    Settle();
    EXPECT_EQ(latest.Taken().size(), 3u);
}

TEST_F(CrossSell, CampaignPageClaimDoneAndClicks)
{
    const std::string url = engine->getXSCampaignUrl(2);
    const std::string base = server.url("/xs") + "/r/xscampaigns.php?app_id=felthaven-app&openudid=";
    EXPECT_EQ(url.rfind(base, 0), 0u) << url;
    // The suffix "&place_id=2" is 11 characters long. The device id between prefix and suffix is
    // left unchecked.
    EXPECT_EQ(url.substr(url.size() - 11), "&place_id=2");

    engine->receiveCampaign(5, "rid-5", "rcode-5");
    Settle();
    auto seen = service.seen("/r/claimDone.php");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].doc["action"].asString(), "claim_done");
    EXPECT_EQ(seen[0].doc["cam_id"].asString(), "5");
    EXPECT_EQ(seen[0].doc["rid"].asString(), "rid-5");
    EXPECT_EQ(seen[0].doc["rcode"].asString(), "rcode-5");

    XSECampaign c;
    c.link = "market://details?id=com.example.other";
    engine->clickCampaign(c, true);
    // The count of 1 below covers both clicks, so it shows that the market link was opened and
    // this one was not.
    engine->clickCampaign("javascript:alert(1)"); // never opened
    EXPECT_EQ(device.Calls("OpenUrl"), 1);
    EXPECT_EQ(device.LastArgs("OpenUrl"), std::vector<std::string>{"market://details?id=com.example.other"});
    EXPECT_EQ(XSEngine_android::string_replace("a[b]c[", "[", ""), "ab]c");
    // Replaced text is not scanned again: each of the three letters becomes two, giving six, where
    // a rescan would never end. An empty search text leaves the input as it is.
    EXPECT_EQ(XSEngine_android::string_replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(XSEngine_android::string_replace("abc", "", "x"), "abc");
}

// Before initWithAppId the facade does nothing and returns an empty address. The first call
// creates the shared engine, and a second one from another wrapper changes nothing, which the
// app_id seen by the service confirms.
TEST_F(CrossSell, TheFacadeDrivesTheSharedEngineOnceItIsStarted)
{
    engine.reset(); // one engine at a time over the store
    XSEngineWrap wrap;
    wrap.connect({}); // nothing before the start
    EXPECT_EQ(wrap.getXSCampaignUrl(1), "");
    wrap.initWithAppId("felthaven-app", kSecret, server.url("/xs"), "1.2.3");
    ASSERT_NE(XSEngineWrap::_instance, nullptr);
    EXPECT_EQ(XSEngineWrap::_instance, XSEngine_android::shareEngine());
    XSEngineWrap again;
    again.initWithAppId("other", "", "http://127.0.0.1:1", "9");
    EXPECT_EQ(XSEngineWrap::_instance, XSEngine_android::shareEngine()); // created once

    Campaigns d;
    service.setList(2, List({Campaign("4")}));
    wrap.connect({});
    wrap.getXSCampaignListWithPlaceId(2, false, &d);
    // Settle() cannot be used here, because the fixture's own engine is null during this test.
    ASSERT_TRUE(XSEngine_android::shareEngine()->waitForReplies(socialtest::kBoundMs));
    wrap.removeDelegate(&d);
    EXPECT_EQ(service.count("/r/connect.php"), 1u);
    ASSERT_EQ(d.Taken().size(), 1u);
    EXPECT_EQ(d.Taken()[0].campaigns[0].camId, 4);
    EXPECT_EQ(service.seen("/r/list.php")[0].doc["app_id"].asString(), "felthaven-app");

    delete XSEngine_android::shareEngine(); // the app keeps it for the process; the test does not
    EXPECT_EQ(XSEngine_android::shareEngine(), nullptr);
    // Deleting the engine clears the pointer behind shareEngine(), but this second one has to be
    // cleared by hand or it would dangle into later tests.
    XSEngineWrap::_instance = nullptr;
    Start(); // for TearDown
}

} // namespace
