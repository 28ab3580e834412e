/*
 * Checks how the table tasks post to the server, when they retry and what they report. Scripted
 * wraps a real task and replaces the communicators it creates, so each post takes its answer from
 * a shared Script and notes its action there. Completion reports go through the message manager to
 * Reports, and the tests read them after Drain has run the GL queue. The parameterized test calls
 * Post directly, while the others go through Run.
 */
#include "StreamFixture.h"

#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/task/CBJAutoStandTask.h"
#include "blackjack/task/CBJSelfPostingTask.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/server/CQVServerDataAction.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/IServerHandler.h"

#include <deque>
#include <memory>

namespace streamtest {
namespace {

using QVTemplate::server::CQVServerCommunicator;
using QVTemplate::server::CQVServerData;

struct Answer
{
    // False stands for a transport failure, in which the request never got a proper reply; suc is
    // the server's own verdict on a request that did.
    bool http;
    bool suc;
};

// Answers each post from a script shared by every communicator of a task.
struct Script
{
    // Consumed from the front, one per post. Once it is empty every further post is accepted, so a
    // test lists answers only up to the last one that matters.
    std::deque<Answer> answers;
    std::vector<std::string> posted; // action of each attempt
};

class ScriptedCommunicator : public CQVServerCommunicator
{
public:
    explicit ScriptedCommunicator(std::shared_ptr<Script> script) : m_script(script) {}
    void Post() override
    {
        Answer a = m_script->answers.empty() ? Answer{true, true} : m_script->answers.front();
        if (!m_script->answers.empty())
            m_script->answers.pop_front();
        const auto& action = GetServerData()->GetAction();
        // Recorded for failed attempts too, so the size of posted is the number of attempts.
        m_script->posted.push_back(action.isNull() ? "" : action->GetAction());
        // Zero means the transport worked; 1 makes the task see a transport failure whatever suc
        // says.
        GetOutputParam().m_iResultCode = a.http ? 0 : 1;
        GetServerData()->SetSuc(a.suc);
    }

private:
    std::shared_ptr<Script> m_script;
};

class PlainAction : public QVTemplate::server::CQVServerDataAction
{
public:
    PlainAction() : CQVServerDataAction("game", "perform_act") {}
    bool ProcessResponse(Json::Value&) override { return true; }
    void PopulateRequest(Json::Value&) override {}
};

// Derives from the task under test, so its real logic runs and only the creation of communicators
// changes. The script comes first and the remaining arguments go on to the task's constructor.
template <class Task> class Scripted : public Task
{
public:
    template <class... A> Scripted(std::shared_ptr<Script> script, A&&... args)
        : Task(std::forward<A>(args)...), m_script(script)
    {
    }

protected:
    Poco::AutoPtr<CQVServerCommunicator> NewCommunicator() override { return new ScriptedCommunicator(m_script); }

private:
    std::shared_ptr<Script> m_script;
};

class Reports : public QVTemplate::task::IServerHandler
{
public:
    void OnTaskCompleted(int, int, QVTemplate::task::CAbstractTaskPtr) override {}
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<CQVServerCommunicator>,
                           Poco::AutoPtr<CQVServerData>) override
    {
        // Operation first, then code: operation 3006 ending with code -1 becomes "3006:-1".
        got.push_back(std::to_string(operation) + ":" + std::to_string(code));
    }
    std::vector<std::string> got;
};

class TableTaskTest : public StreamTest
{
protected:
    void SetUp() override
    {
        StreamTest::SetUp();
        messages = new QVTemplate::manager::CMessageManager();
        group = new QVTemplate::storage::CCoreManagerGroup();
        group->SetMessageManager(messages);
        // Registers the address of a fixture member, so it has to be unregistered before the
        // fixture is destroyed.
        messages->RegServerHandler(&reports);
        state = new blackjack::storage::CBJGameInfo();
        // This id and the player id below are above 4294967295, so cutting either to 32 bits would
        // change its value.
        state->SetGameId(5000000001LL);
        state->SetCurrentPlayerId(4300000000LL);
        script = std::make_shared<Script>();
    }
    void TearDown() override
    {
        // Drained while the handler is still registered, so late reports reach a live object.
        Drain();
        messages->UnRegServerHandler(&reports);
        StreamTest::TearDown();
    }
    Poco::SharedPtr<QVTemplate::manager::CMessageManager> messages;
    Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group;
    Poco::SharedPtr<blackjack::storage::CBJGameInfo> state;
    std::shared_ptr<Script> script;
    Reports reports;
};

struct PostCase
{
    const char* name;
    std::vector<Answer> answers;
    int code;
    // Total posts, the first one included.
    size_t attempts;
    int retryCountAfter;
};

class SelfPostTest : public TableTaskTest, public ::testing::WithParamInterface<PostCase>
{
};

TEST_P(SelfPostTest, RetriesTransportFailuresOnly)
{
    const PostCase& c = GetParam();
    script->answers.assign(c.answers.begin(), c.answers.end());
    Poco::AutoPtr<Scripted<blackjack::task::CBJAutoStandTask>> task(
        new Scripted<blackjack::task::CBJAutoStandTask>(script, 1, group, &reports, 0, state));
    Poco::AutoPtr<CQVServerData> data(new CQVServerData());
    // Higher than the three attempts a task makes, so the exhausted case shows that the attempt
    // limit ends the loop and not this count.
    data->SetRetryCount(5);
    data->SetAction(new PlainAction());
    Poco::AutoPtr<CQVServerCommunicator> comm(new ScriptedCommunicator(script));
    comm->SetServerData(data);
    EXPECT_EQ(c.code, task->Post(comm));
    EXPECT_EQ(c.attempts, script->posted.size());
    EXPECT_EQ(c.retryCountAfter, data->GetRetryCount());
}

// Each transport failure takes one from the retry count, and a refusal takes none: three failures
// leave 5 - 3 = 2, one failure then success leaves 4, and a refusal returns -1 after one post with
// 5 left.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelfPostTest,
    ::testing::Values(PostCase{"accepted_at_once", {{true, true}}, 0, 1, 5},
                      PostCase{"refusal_is_not_retried", {{true, false}}, -1, 1, 5},
                      PostCase{"three_transport_failures_exhaust", {{false, true}, {false, true}, {false, true}}, -19323, 3, 2},
                      PostCase{"second_attempt_succeeds", {{false, true}, {true, true}}, 0, 2, 4}),
    [](const ::testing::TestParamInfo<PostCase>& info) { return std::string(info.param.name); });

TEST_F(TableTaskTest, AutoStandThenLeaveWithoutAVirtualPlayer)
{
    Poco::AutoPtr<Scripted<blackjack::task::CBJAutoStandTask>> task(
        new Scripted<blackjack::task::CBJAutoStandTask>(script, 1, group, &reports, 0, state));
    EXPECT_EQ(0, task->Run());
    // The script is empty, so both posts are accepted and the leave follows the stand.
    EXPECT_EQ((std::vector<std::string>{"perform_act", "leave_after_game"}), script->posted);
    Drain();
    EXPECT_EQ((std::vector<std::string>{"3006:0", "3002:0"}), reports.got);
}

TEST_F(TableTaskTest, RefusedAutoStandSendsNoLeave)
{
    script->answers = {{true, false}};
    Poco::AutoPtr<Scripted<blackjack::task::CBJAutoStandTask>> task(
        new Scripted<blackjack::task::CBJAutoStandTask>(script, 1, group, &reports, 0, state));
    EXPECT_EQ(-1, task->Run());
    EXPECT_EQ(1u, script->posted.size());
    Drain();
    // The refusal is reported under the stand's operation, and no report for the leave follows.
    EXPECT_EQ((std::vector<std::string>{"3006:-1"}), reports.got);
}

TEST_F(TableTaskTest, ClaimSendsIdleNoticesFirstAndReportsOnlyTheClaim)
{
    script->answers = {{true, false}, {true, true}, {true, true}}; // a failed notice does not stop the claim
    // The list {11, 12} matches the two perform_act posts expected before the claim. The first is
    // refused, yet Run still returns 0 because the result comes from the claim.
    Poco::AutoPtr<Scripted<blackjack::task::CBJClaimRewardTask>> task(new Scripted<blackjack::task::CBJClaimRewardTask>(
        script, 1, group, &reports, true, 1000, 3, 4300000000LL, 12, std::vector<long long>{11, 12}, state));
    EXPECT_EQ(0, task->Run());
    EXPECT_EQ((std::vector<std::string>{"perform_act", "perform_act", "claim_reward"}), script->posted);
    Drain();
    // The notices leave no report, neither the refused one nor the accepted one.
    EXPECT_EQ((std::vector<std::string>{"3013:0"}), reports.got);
}

} // namespace
} // namespace streamtest
