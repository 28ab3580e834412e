// Where the road into a seat crosses the table's own events: a join reply that comes late, a table
// socket that never opens, and an app back in a hand it left.
#include "TableFixture.h"

#include "QVFramework/socket/CQVSocket.h"

#include <atomic>
#include <memory>

namespace tabletest {
namespace {

// A table socket whose every attempt to connect fails, as a table server nobody can reach.
class UnreachableBridge : public ::IQVSocketImpl
{
public:
    UnreachableBridge(streamtest::Mailbox& mail, std::shared_ptr<std::atomic<int>> attempts)
        : m_mail(mail), m_attempts(attempts), m_handler(std::make_shared<QVFramework::IQVSocketImplHandler*>(nullptr))
    {
    }
    ~UnreachableBridge() override { *m_handler = nullptr; }
    void connect(const std::string&) override
    {
        ++*m_attempts;
        auto handler = m_handler;
        m_mail.Post([handler] {
            if (*handler)
                (*handler)->OnFailWithError(1);
        });
    }
    void send(const std::string&) override {}
    void close() override {}
    void registerCallBack(QVFramework::IQVSocketImplHandler* handler) override { *m_handler = handler; }

private:
    streamtest::Mailbox& m_mail;
    std::shared_ptr<std::atomic<int>> m_attempts;
    std::shared_ptr<QVFramework::IQVSocketImplHandler*> m_handler;
};

class TableJoinRaceTest : public TableControllerTest
{
protected:
    void TearDown() override
    {
        if (m_join)
            s_api->addAction("game", "join_game", m_join);
        TableControllerTest::TearDown();
    }

    testserver::TableFields JoinFields() const
    {
        return {{"gamble_id", "2"}, {"room_id", std::to_string(room)}, {"table_id", std::to_string(tableId)}};
    }

    // The next join_game the app sends is answered with this reply, as if the server had given it
    // a while ago and the network were only now bringing it; later ones go to the table again.
    void AnswerNextJoinWith(const testserver::TableReply& reply)
    {
        m_join = s_api->actionHandler("game", "join_game");
        testserver::GameApi::ActionHandler table = m_join;
        auto used = std::make_shared<std::atomic<bool>>(false);
        s_api->addAction("game", "join_game", [table, reply, used](testserver::GameApiCall& call) {
            if (used->exchange(true))
            {
                table(call);
                return;
            }
            for (const std::string& key : reply.body.getMemberNames())
                call.reply()[key] = reply.body[key];
        });
    }

    int Refused(const std::string& what) const { return CountStarting(Emulator().Trace(), "refuse " + what); }
    static int CountStarting(const std::vector<std::string>& lines, const std::string& start)
    {
        int n = 0;
        for (const std::string& line : lines)
            n += line.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }

private:
    testserver::GameApi::ActionHandler m_join;
};

// The table socket drops and comes back; the server answers the repeat join while a hand is on, but
// the reply is slow and the stream brings that hand's end and the next game first. The table stays
// in the game it is in: the next hand is bet, played and claimed once.
TEST_F(TableJoinRaceTest, ARepeatJoinAnsweredForAnEarlierHandLeavesTheTableInTheCurrentGame)
{
    ASSERT_TRUE(SitDownToAPlainHand()) << Join(Emulator().Trace());
    const long long first = GameId();
    const testserver::TableReply late = Emulator().Handle("game", "join_game", token, JoinFields());
    ASSERT_TRUE(late.suc);
    ASSERT_EQ(first, late.body["game_id"].asInt64()) << "the seat's answer names the hand on";
    ASSERT_TRUE(PlayHand({"stand"})) << Join(view->log) << Join(Emulator().Trace());
    const long long second = GameId();
    ASSERT_NE(first, second);

    AnswerNextJoinWith(late);
    const size_t joins = s_api->seen().size();
    Emulator().CloseSockets(tableId);
    ASSERT_TRUE(RunUntil(
        [&] {
            const std::vector<testserver::GameApi::Seen> seen = s_api->seen();
            for (size_t i = joins; i < seen.size(); ++i)
                if (seen[i].command == "game/join_game")
                    return true;
            return false;
        },
        10))
        << Join(Emulator().Trace());
    RunFor(2);
    EXPECT_EQ(second, GameId()) << "the table is not taken back to the hand that ended";

    ASSERT_TRUE(PlayHand({"stand"})) << Join(view->log) << Join(Emulator().Trace());
    const std::vector<std::string> trace = Emulator().Trace();
    EXPECT_EQ(0, Refused("perform_act")) << Join(trace);
    EXPECT_EQ(1, CountStarting(trace, "claim pid=" + std::to_string(user) + " game=" + std::to_string(second)))
        << Join(trace);
    EXPECT_EQ(0, CountStarting(trace, "refuse claim_reward")) << Join(trace);
    EXPECT_EQ(1, Count(view->log, "Snapshot")) << "the table is not laid out anew" << Join(view->log);
}

// The table is granted but its socket never opens: after the socket's own retries the screen that
// sent the user hears the entry failed, once, so it can let go of the table it prepared; nothing more
// is tried, and the next pick seats the user.
TEST_F(TableJoinRaceTest, ATableSocketThatNeverOpensFailsTheEntryOnce)
{
    OpenTable({{"stand"}});
    auto attempts = std::make_shared<std::atomic<int>>(0);
    streamtest::Mailbox& mailbox = mail;
    tableSocket = [&mailbox, attempts] {
        auto* socket = new QVFramework::CQVSocket(1, false, new UnreachableBridge(mailbox, attempts));
        socket->SetSleeper([](unsigned int) {}); // its waits between attempts are not the test's
        return socket;
    };
    MakeController();
    Poco::AutoPtr<blackjack::storage::CBJRoom> bjRoom(new blackjack::storage::CBJRoom());
    bjRoom->SetRoomId(room);
    controller->EnterGame(bjRoom, 0, &listener, 0);
    ASSERT_TRUE(RunUntil([&] { return !listener.join.empty(); }, 10)) << Join(view->log);
    RunFor(10);
    EXPECT_EQ(std::vector<int>{0}, listener.getTable);
    ASSERT_EQ(1u, listener.join.size());
    EXPECT_LT(listener.join[0], 0) << "a failure";
    EXPECT_FALSE(listener.joinAction) << "no join was sent, so there is no reply to hand over";
    EXPECT_EQ(1 + QVFramework::CQVSocket::kDefaultRetryMax, attempts->load()) << "the socket's retries, no more";
    for (const testserver::GameApi::Seen& seen : s_api->seen())
        EXPECT_NE("game/join_game", seen.command);
    EXPECT_FALSE(controller->GetTranMgr()->IsListeningGameTransaction());
    EXPECT_EQ(0, Count(view->log, "LeaveRoom")) << "nothing of the table was shown" << Join(view->log);

    // The next pick, a new table scene of its own.
    controller->StopTransactionManager();
    Pump();
    controller = nullptr;
    tableSocket = nullptr;
    listener = RecordingListener();
    MakeController();
    EXPECT_TRUE(EnterAndJoin(0)) << Join(Emulator().Trace());
}

} // namespace
} // namespace tabletest
