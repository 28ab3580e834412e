// Claiming every pending Facebook gift: the stop rule, the sender and id lists and the last
// server message, against the test server's daily claim budget.
#include "ManagersFixture.h"

#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/CFbAcceptAllGiftsTask.h"

#include <atomic>

using namespace QVTemplate;
using namespace managerstest;
using storage::CFbRequestData;
using storage::CFbRequestDataPtr;
using storage::CFbRequestDataVector;
using storage::CFbRequestDataVectorPtr;

namespace {

// Numbers the request ids through the whole process, so a refusal registered for one case can't
// hit a request of a later one.
std::atomic<int> g_requestSerial{0};

struct Request
{
    int sender;         // index of the world's player who sent it, -1: not JSON
    bool refused;       // the server refuses this one with its own message
};

struct AcceptCase
{
    const char* name;
    int budget;                      // claims the player has left today
    std::vector<Request> requests;
    int result;
    std::vector<int> claimed;        // indexes of the requests claimed, in order
    std::vector<int> senders;        // world players in the sender list
    int sent;                        // claims the server saw
    std::string error;               // the last server message
};

void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.name; }

// The result is 0 once at least one gift was claimed and -1 otherwise. A claim that leaves no
// budget ends the run: with a budget of 1, the first request is sent and the other two are not. A
// refusal doesn't end it: with a budget of 0, both requests are sent and refused. In the second
// row the refusals cost nothing, so the claim takes 6 down to 5, and "refused 1" stays as the last
// message because a success doesn't clear it.
const AcceptCase kCases[] = {
    {"the first claim leaves none: the rest stay unclaimed", 1, {{0, false}, {1, false}, {2, false}}, 0, {0}, {0}, 1, ""},
    {"two refusals then a claim with five left", 6, {{0, true}, {1, true}, {2, false}}, 0, {2}, {2}, 3, "refused 1"},
    {"one sender twice is listed once", 10, {{1, false}, {1, false}}, 0, {0, 1}, {1}, 2, ""},
    {"data that is not JSON is still sent, from nobody", 10, {{-1, false}}, -1, {}, {}, 1, "The sender of this gift is unknown."},
    {"no requests, nothing sent", 10, {}, -1, {}, {}, 0, ""},
    {"budget spent before the first", 0, {{0, false}, {1, false}}, -1, {}, {}, 2, "You have collected all the gifts you can today."},
};

// Combines the signed-in server fixture with the table, so each row runs as a test of its own.
class AcceptAllGifts : public ManagersTest, public ::testing::WithParamInterface<AcceptCase>
{
};

TEST_P(AcceptAllGifts, ClaimsUntilNoneRemain)
{
    const AcceptCase& c = GetParam();
    SignIn();
    s_managers->setDailyClaims(c.budget);
    // The server's record may already hold claims from earlier tests, so the checks below look
    // only at what was added after this point.
    const std::size_t claimsBefore = s_managers->claims().size();

    CFbRequestDataVectorPtr requests(new CFbRequestDataVector);
    std::vector<std::string> ids;
    for (const Request& r : c.requests)
    {
        CFbRequestDataPtr data(new CFbRequestData);
        const std::string id = "fbreq-" + std::to_string(++g_requestSerial);
        ids.push_back(id);
        data->SetRequestId(id);
        if (r.sender >= 0)
        {
            // The sender is given twice: the "fb-" id ends up in the task's sender list, while the
            // fpid in the JSON is what the server receives as the giver.
            data->SetSenderId("fb-" + std::to_string(r.sender));
            data->SetData("{\n   \"fpid\" : " + std::to_string(s_world->npc(r.sender)) + ",\n   \"iid\" : 4\n}\n");
        }
        else
        {
            data->SetSenderId("fb-x");
            data->SetData("not json");
        }
        // The id is already in the list, so size() - 1 is the index of this request: the second
        // one is refused with "refused 1".
        if (r.refused)
            s_managers->refuseRequest(id, "refused " + std::to_string(ids.size() - 1));
        requests->push_back(data);
    }

    // Through the task manager, as the Facebook manager queues it.
    Poco::AutoPtr<task::CFbAcceptAllGiftsTask> t(
        new task::CFbAcceptAllGiftsTask(task::CAbstractTask::GenerateTaskId(), group, &handler, requests));
    ::testing::internal::CaptureStdout();
    // The true makes this second pointer take a reference of its own, so t stays valid after the
    // task manager drops the task. The output capture is already on, since a worker may print
    // before AddTask returns.
    s_tasks->AddTask(task::CAbstractTaskPtr(t.get(), true));
    const bool delivered = DeliverTasks(1);
    // Fetched before the assertion, so that a failed delivery doesn't leave the capture running.
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(delivered);
    EXPECT_EQ(handler.tasks[0].operation, 59);
    EXPECT_EQ(handler.tasks[0].code, c.result);
    EXPECT_EQ(handler.tasks[0].task.get(), t.get());

    std::vector<std::string> claimedIds;
    for (int i : c.claimed)
        claimedIds.push_back(ids[i]);
    EXPECT_EQ(t->GetRequesstIdList(), claimedIds);
    // Senders are listed once each, in contrast to the ids: two gifts from player 1 give two ids
    // but one sender.
    std::vector<std::string> senders;
    for (int i : c.senders)
        senders.push_back("fb-" + std::to_string(i));
    EXPECT_EQ(t->GetFbSenderList(), senders);
    EXPECT_EQ(t->GetErrMsg(), c.error);

    // The sorted list is the task's own copies in the caller's order, marked where claimed; the
    // caller's records stay as they were, for the caller to mark on its own thread.
    auto sorted = t->GetSortedRequestDataVector();
    ASSERT_EQ(sorted->size(), requests->size());
    for (std::size_t i = 0; i < sorted->size(); ++i)
    {
        // Different objects with equal ids in equal positions: the list was copied, not shared or
        // reordered.
        EXPECT_NE((*sorted)[i].get(), (*requests)[i].get());
        EXPECT_EQ((*sorted)[i]->GetRequestId(), (*requests)[i]->GetRequestId());
        const bool claimed = std::find(c.claimed.begin(), c.claimed.end(), static_cast<int>(i)) != c.claimed.end();
        EXPECT_EQ((*sorted)[i]->GetIsRequested(), claimed) << i;
        // The name is filled in for claimed copies alone, and item id 4 becomes "Gift 4".
        EXPECT_EQ((*sorted)[i]->GetGiftName(), claimed ? "Gift 4" : "") << i;
        EXPECT_FALSE((*requests)[i]->GetIsRequested()) << i;
        EXPECT_EQ((*requests)[i]->GetGiftName(), "") << i;
    }

    auto claims = s_managers->claims();
    ASSERT_EQ(claims.size() - claimsBefore, static_cast<std::size_t>(c.sent));
    for (std::size_t i = claimsBefore; i < claims.size(); ++i)
    {
        // Requests go out in list order and a stop cuts off the tail, so the nth new claim belongs
        // to the nth request.
        const Request& r = c.requests[i - claimsBefore];
        EXPECT_EQ(claims[i].requestId, ids[i - claimsBefore]);
        // Without readable JSON, both giver and item reach the server as 0.
        EXPECT_EQ(claims[i].fromPid, r.sender >= 0 ? s_world->npc(r.sender) : 0);
        EXPECT_EQ(claims[i].iid, r.sender >= 0 ? 4 : 0);
    }
    for (const std::string& id : claimedIds)
        EXPECT_NE(out.find("Task: strRequestId: " + id), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, AcceptAllGifts, ::testing::ValuesIn(kCases));

TEST_F(ManagersTest, AcceptAllGiftsSurvivesATransportFailure)
{
    SignIn();
    testserver::GameApi::Misbehaviour broken;
    // One answer to a claim comes back as something other than JSON. It hits the first request,
    // and the second gets a normal reply.
    broken.kind = testserver::GameApi::Misbehaviour::kNonJson;
    broken.command = "item/claim_gift";
    s_api->misbehave(broken);
    CFbRequestDataVectorPtr requests(new CFbRequestDataVector);
    for (int i = 0; i < 2; ++i)
    {
        CFbRequestDataPtr data(new CFbRequestData);
        data->SetRequestId("fbreq-broken-" + std::to_string(++g_requestSerial));
        data->SetSenderId("fb-0");
        data->SetData("{\"fpid\": " + std::to_string(s_world->npc(0)) + ", \"iid\": 2}");
        requests->push_back(data);
    }
    Poco::AutoPtr<task::CFbAcceptAllGiftsTask> t(
        new task::CFbAcceptAllGiftsTask(task::CAbstractTask::GenerateTaskId(), group, nullptr, requests));
    ::testing::internal::CaptureStdout();
    // Run() is called directly on the test's thread with a null handler, so the result is its
    // return value and nothing has to be delivered.
    const int result = t->Run();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0) << "the second request is still claimed";
    // The failed request is missing from the list, but its failure neither ends the run nor turns
    // the result into -1.
    EXPECT_EQ(t->GetRequesstIdList(), std::vector<std::string>{requests->back()->GetRequestId()});
    EXPECT_FALSE(requests->front()->GetIsRequested());
}

} // namespace
