// The cross-sell manager and the more-games task against the test server's cross-promotion
// service, through the shared cross-sell engine.
#include "ManagersFixture.h"

#include "QVApp/XSEngine/XSEngineWrap.h"
#include "QVApp/XSEngine/XSEngine_android.h"
#include "QVFramework/device/CQVDeviceUtils.h"
#include "QVTemplate/manager/CXSManager.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/CGetMoreGameTask.h"
#include "testserver/CrossSellService.h"

#include <cstdio>

using namespace QVTemplate;
using namespace managerstest;
using testserver::CrossSellService;

namespace {

// Upper limit in milliseconds for waiting on the engine's replies, so a reply that never comes
// fails the test and does not hang it.
const long kBoundMs = 15000;

// Builds one campaign as the service sends it, with the numbers as strings too. The other texts
// derive from the id: "21" gives "Game 21", "ref21" and "code21", so a test can tell where a value
// came from.
Json::Value Campaign(const std::string& id, int placeId)
{
    Json::Value c(Json::objectValue);
    c["cam_id"] = id;
    c["cam_name"] = "Game " + id;
    c["tapp_status"] = "a";
    c["amount"] = "100";
    c["link"] = "http://store.example.invalid/app/" + id;
    c["ref_id"] = "ref" + id;
    c["ref_code"] = "code" + id;
    c["place_id"] = std::to_string(placeId);
    return c;
}

// Starting from an array value makes an empty list an empty JSON array; a default Json::Value
// would be null.
Json::Value List(std::initializer_list<Json::Value> items)
{
    Json::Value a(Json::arrayValue);
    for (const auto& i : items)
        a.append(i);
    return a;
}

// Keeps the order of the campaigns, so comparing the names checks the order as well.
std::vector<std::string> Names(const std::vector<XSECampaign>& campaigns)
{
    std::vector<std::string> out;
    for (const XSECampaign& c : campaigns)
        out.push_back(c.camName);
    return out;
}

// The server and the engine live as long as the suite, while the manager is new for each test. The
// engine answers asynchronously, so a test sets the service's list, asks through the manager, and
// calls Settle before it reads the result.
class XsManagerTest : public ManagersTest
{
protected:
    // The order matters: the service is installed before the server starts, and the engine is
    // initialised last, when the server runs and the old store files are gone.
    static void SetUpTestSuite()
    {
        ManagersTest::SetUpTestSuite();
        s_xsServer = new testserver::TestServer();
        s_xs = &s_xsServer->install<CrossSellService>("/xs");
        s_xsServer->start();
        // A fresh engine store: no reward gate left from an earlier run.
        const std::string store = QVFramework::CQVDeviceUtils().GetDirectory(
                                      QVFramework::IQVDeviceUtils::QVDEVICEUTIL_DIR_DOCUMENT,
                                      QVFramework::IQVDeviceUtils::QVDEVICEUTIL_EXTERNAL_NONE) +
                                  "/Documents/app.db";
        // The suffixes are those of SQLite's side files: write-ahead log, shared memory and
        // rollback journal. They go with the database, since a leftover log could bring old data
        // back. The result of remove is ignored because a file may not exist.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::remove((store + suffix).c_str());
        s_engine = new XSEngineWrap();
        s_engine->initWithAppId("felthaven-managers", "managers-test-key", s_xsServer->url("/xs"), "1.0");
    }
    // Outstanding replies are awaited before the server that sends them is deleted.
    static void TearDownTestSuite()
    {
        Settle();
        delete s_xsServer;
        s_xsServer = nullptr;
        ManagersTest::TearDownTestSuite();
    }
    // The new manager starts without campaigns, so what one test received is not seen by the next,
    // although both use the same engine.
    void SetUp() override
    {
        ManagersTest::SetUp();
        xs.reset(new manager::CXSManager());
        xs->SetCoreManagerGroup(group);
        xs->SetXSEngine(s_engine);
    }
    // Settling first lets late replies arrive while the manager still exists. The manager then
    // goes before the base fixture takes down the rest.
    void TearDown() override
    {
        Settle();
        xs.reset();
        ManagersTest::TearDown();
    }
    // A failed ASSERT leaves this function only. After a timeout the test is marked as failed, but
    // the caller goes on, so the teardown steps after it still run.
    static void Settle() { ASSERT_TRUE(XSEngineWrap::_instance->waitForReplies(kBoundMs)); }

    static testserver::TestServer* s_xsServer;
    static CrossSellService* s_xs;
    static Poco::SharedPtr<XSEngineWrap> s_engine;
    std::unique_ptr<manager::CXSManager> xs;
};

testserver::TestServer* XsManagerTest::s_xsServer = nullptr;
CrossSellService* XsManagerTest::s_xs = nullptr;
Poco::SharedPtr<XSEngineWrap> XsManagerTest::s_engine;

TEST_F(XsManagerTest, PopupCampaignsAreKeptPerPlacement)
{
    EXPECT_TRUE(xs->GetXSPopupCampaigns().empty()) << "nothing before an answer";
    // The popup asks for placement 2, which is why the list is stored under 2 and the request is
    // checked for the same number.
    s_xs->setList(2, List({Campaign("21", 2), Campaign("22", 2)}));
    xs->GetXSPopup();
    Settle();
    EXPECT_EQ(Names(xs->GetXSPopupCampaigns()), (std::vector<std::string>{"Game 21", "Game 22"}));
    // The service's log may hold requests of earlier tests, so the last entry is the one to look
    // at.
    auto asked = s_xs->seen("/r/list.php");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().doc.get("place_id", "").asString(), "2");

    struct Case
    {
        const char* name;
        std::vector<XSECampaign> campaigns;
        int status;
        bool failed;
    };
    XSECampaign place1;
    place1.placeId = 1;
    place1.camName = "Other";
    XSECampaign place2;
    place2.placeId = 2;
    place2.camName = "Replacement";
    // Each row spoils one thing in an otherwise acceptable answer: the placement, the failed flag,
    // the status or the content. In all four cases the campaigns kept before must survive.
    const Case keep[] = {
        {"another placement", {place1}, 200, false},
        {"failed", {place2}, 200, true},
        {"not 200", {place2}, 500, false},
        {"empty", {}, 200, false},
    };
    for (const Case& c : keep)
    {
        SCOPED_TRACE(c.name);
        xs->receiveXSCampaigns(c.campaigns, c.status, c.failed);
        EXPECT_EQ(Names(xs->GetXSPopupCampaigns()), (std::vector<std::string>{"Game 21", "Game 22"}));
    }
    // The same campaign with status 200 and no failure is accepted. It replaces the whole list and
    // is not added to it.
    xs->receiveXSCampaigns({place2}, 200, false);
    EXPECT_EQ(Names(xs->GetXSPopupCampaigns()), std::vector<std::string>{"Replacement"});
}

TEST_F(XsManagerTest, EveryRewardCampaignIsRedeemedInOrder)
{
    SignIn();
    s_xs->setRewardList(List({Campaign("7", 0), Campaign("8", 0), Campaign("9", 0)}), false);
    ::testing::internal::CaptureStdout();
    xs->Redeem();
    Settle();
    // Settle covers the engine's reply with the reward list. The redeem requests that follow go to
    // the API server as separate tasks, so they are awaited here by counting them in its log.
    const bool sent = WaitFor([] {
        std::size_t n = 0;
        for (const auto& s : s_api->seen())
            n += s.command == "cross_sell/redeem";
        return n >= 3;
    });
    // The capture ends after the wait, so it holds the output of the redeems, and before the
    // ASSERT, which would otherwise leave the test with stdout still captured.
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(sent);
    std::vector<std::string> refs;
    for (const auto& s : Seen("cross_sell/redeem"))
        refs.push_back(s.fields.at("ref_id") + "/" + s.fields.at("ref_code"));
    // Each redeem is its own task: they leave in list order but may arrive in any order.
    std::sort(refs.begin(), refs.end());
    EXPECT_EQ(refs, (std::vector<std::string>{"ref7/code7", "ref8/code8", "ref9/code9"}));
    // The requests were sorted above and no longer show the order of sending. The positions of the
    // printed lines do: ref7 has to come before ref9.
    const auto first = out.find("RefId: ref7 RefCode: code7");
    const auto last = out.find("RefId: ref9 RefCode: code9");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(last, std::string::npos);
    EXPECT_LT(first, last);
    EXPECT_NE(out.find("The rewards of installing Game 8 is added to your account."), std::string::npos);
    EXPECT_TRUE(handler.server.empty()) << "nobody reads the redeem answers";

    ::testing::internal::CaptureStdout();
    // Both calls carry a campaign, so an ignored status or failed flag would send a fourth redeem.
    // The count checked below stays at 3.
    xs->receiveRewardCampaigns({XSECampaign()}, 500, false);
    xs->receiveRewardCampaigns({XSECampaign()}, 200, true);
    const std::string errors = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(errors.find("CXSManager::receiveRewardCampaigns - Error when requesting reward campaigns."), std::string::npos);
    EXPECT_EQ(Seen("cross_sell/redeem").size(), 3u);
}

TEST_F(XsManagerTest, MoreGamesTaskHandsTheListToItsHandler)
{
    // The more-games list is placement 1, apart from the popup's placement 2.
    s_xs->setList(1, List({Campaign("11", 1), Campaign("12", 1)}));
    ::testing::internal::CaptureStdout();
    xs->GetCampaignList(task::CAbstractTask::GenerateTaskId(), &handler);
    // The result is kept and asserted after the capture is closed, because a failing ASSERT at
    // this point would leave stdout captured.
    const bool done = DeliverTasks(1);
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(done);
    EXPECT_EQ(handler.tasks[0].code, 0);
    EXPECT_EQ(handler.tasks[0].operation, 36);
    // Poco's cast gives a null pointer when the task is of another type, so the null check also
    // proves the type.
    auto t = handler.tasks[0].task.cast<task::CGetMoreGameTask>();
    ASSERT_FALSE(t.isNull());
    EXPECT_TRUE(t->GetAnswered());
    EXPECT_EQ(Names(t->GetCampaignList()), (std::vector<std::string>{"Game 11", "Game 12"}));
}

TEST_F(XsManagerTest, MoreGamesTaskTimesOutCleanlyAndALateAnswerIsDropped)
{
    s_xs->setList(1, List({Campaign("31", 1)}));
    // The service keeps the request unanswered until the release at the end of the test.
    s_xs->hold("/r/list.php");
    // Counted before the task starts, since earlier tests may have asked for the same path. The
    // waiter looks for one request more than this.
    const std::size_t asked = s_xs->count("/r/list.php");
    Poco::AutoPtr<task::CGetMoreGameTask> t(
        new task::CGetMoreGameTask(task::CAbstractTask::GenerateTaskId(), group, &handler, s_engine));
    // The time is up once the service has the request: it never answers within the wait.
    t->SetWaiter([asked](std::unique_lock<std::mutex>&, std::condition_variable&, const std::function<bool()>&) {
        WaitFor([asked] { return s_xs->count("/r/list.php") > asked; });
    });
    // The flag true makes the new pointer take its own reference. Without it, this pointer and t
    // would both release the single reference t owns.
    s_tasks->AddTask(task::CAbstractTaskPtr(t.get(), true));
    ASSERT_TRUE(DeliverTasks(1));
    // A timeout also ends with code 0, so GetAnswered is what tells it from an answer with an
    // empty list.
    EXPECT_EQ(handler.tasks[0].code, 0);
    EXPECT_EQ(handler.tasks[0].operation, 36);
    EXPECT_FALSE(t->GetAnswered());
    EXPECT_TRUE(t->GetCampaignList().empty());

    // An answer that still finds the task (an engine that kept it) changes nothing.
    XSECampaign late;
    late.camName = "Late";
    // Status 200 and no failure would normally be accepted, so the list stays empty only because
    // the task's time is over.
    t->receiveXSCampaigns({late}, 200, false);
    EXPECT_TRUE(t->GetCampaignList().empty());

    // The popup drops the task; the service answers afterwards and the engine finds nobody.
    handler.tasks.clear();
    t = nullptr;
    // The release comes after the handler's and the test's references are gone, so the answer goes
    // out when neither of them holds the task any more.
    s_xs->release("/r/list.php");
    Settle();
}

} // namespace
