// The test server's gift ledger at a table: a purchase flies at the buyer's table, reaches each
// receiver seated there with the ledger's gift id (a bot of the table uses its own at once), and a
// gift put into use shows on the player's seat; only a player's own gifts can be used.
#include "GiftFixture.h"

#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/server/api/CInGameAPI.h"
#include "QVTemplate/server/api/CItemAPI.h"
#include "QVTemplate/storage/model/game/CInGamePlayer.h"
#include "testserver/TableClock.h"
#include "testserver/TableModule.h"
#include "testserver/screens/GiftAnswers.h"

#include <json/json.h>

#include <memory>
#include <mutex>
#include <sstream>

namespace
{

// Plays the client's end of the table socket: the server calls Send and the test reads with Take.
// The mutex is there because the two may run on different threads.
class Socket : public testserver::ITableConnection
{
public:
    void Send(const std::string& frame) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Json::Value v;
        std::string errors;
        std::istringstream in(frame);
        Json::parseFromStream(Json::CharReaderBuilder(), in, &v, &errors);
        m_messages.push_back(v);
    }
    // "game <action> <pid>" for game transactions, "player <action> <pgid>" for player ones.
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        // The messages are const, so a missing member reads as null and is looped over zero times;
        // a frame with one kind of transaction needs no special case. Within a frame the game
        // lines come before the player lines.
        for (const Json::Value& m : m_messages)
        {
            for (const Json::Value& t : m["game_txn"])
                out.push_back("game " + t["game_action"]["action"].asString() + " " +
                              std::to_string(t["pid"].asInt64()));
            for (const Json::Value& t : m["player_txn"])
                out.push_back("player " + t["player_action"]["action"].asString() + " " +
                              std::to_string(t["player_action"]["pgid"].asInt64()));
        }
        m_messages.clear();
        return out;
    }

private:
    std::mutex m_mutex;
    std::vector<Json::Value> m_messages;
};

// Runs a second server beside the one of the base fixture. The buyer, the bot and the table exist
// on this one, while the inherited pid and helpers such as Waiting and ServerChips still refer to
// the base server. That is why WaitingPgids and AccountChips are written anew here.
class GiftLedgerAtTable : public gifttest::GiftTest
{
protected:
    static void SetUpTestSuite()
    {
        // This static method hides the base one, so the base suite has to be set up by an explicit
        // call.
        GiftTest::SetUpTestSuite();
        s_clock = new testserver::TableManualClock();
        s_tableServer = new testserver::TestServer();
        // The order matters: the world and the table module are built on the API, the gift answers
        // need the world and the table's emulator, and the server starts once everything is
        // installed.
        s_tableApi = &s_tableServer->install<testserver::GameApi>();
        s_tableWorld = &s_tableServer->install<testserver::GameWorld>(*s_tableApi);
        s_table = &s_tableServer->install<testserver::TableModule>(*s_tableApi, *s_clock);
        testserver::InstallGiftAnswers(*s_tableApi, *s_tableWorld, &s_table->emulator());
        s_tableServer->start();
    }
    static void TearDownTestSuite()
    {
        // The server goes before the clock, since its table module was given a reference to that
        // clock.
        delete s_tableServer;
        s_tableServer = nullptr;
        delete s_clock;
        s_clock = nullptr;
        GiftTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        GiftTest::SetUp();
        testserver::TableEmulator& table = s_table->emulator();
        {
            std::lock_guard<std::recursive_mutex> lock(s_tableApi->world().mutex());
            static int s_device = 0;
            testserver::GameApiPlayer& p =
                s_tableApi->world().registerGuest("ledger-table-" + std::to_string(++s_device));
            p.chips = 20000;
            p.name = "Buyer";
            buyer = p.pid;
            token = s_tableApi->world().issueToken(p);
            // The world gives a new player a gift of its own; clearing it leaves the buyer with an
            // empty ledger.
            s_tableWorld->social(buyer).gifts.clear();
        }
        // Requests posted by the client now go out as the buyer and not as the user the base
        // fixture signed in.
        s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_TOKEN, token);
        table.AddRoom(1, 100, 10);
        // The same 20,000 chips as on the account, so both balances start equal.
        table.EnsureUser(token, buyer, "Buyer", 20000, 1);
        // The room must exist before a table can be opened in it, and the table before the bot and
        // the buyer can sit down.
        tableId = table.OpenTable(1);
        bot = table.AddBot(tableId, "Bot", 5000);
        testserver::TableFields join = {{"gamble_id", "2"}, {"room_id", "1"}, {"table_id", std::to_string(tableId)}};
        ASSERT_TRUE(table.Handle("game", "join_game", token, join).suc);
        socket = std::make_shared<Socket>();
        const long long connection = table.ConnectSocket(socket);
        Json::Value init(Json::objectValue);
        init["msg_type"] = "init_ws";
        init["token"] = token;
        init["tid"] = std::to_string(tableId);
        // This message ties the open connection to the buyer and the table; the pushes the tests
        // read arrive through it.
        table.OnSocketText(connection, Json::FastWriter().write(init));
        // Drops what joining and connecting produced, so each test starts with an empty record.
        socket->Take();
    }

    // Uses the real table and its current game, since the server checks these requests against a
    // live table.
    Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> Identity(long long player)
    {
        Poco::SharedPtr<QVTemplate::storage::CInGamePlayer> seated(new QVTemplate::storage::CInGamePlayer());
        seated->SetPlayerId(player);
        return new QVTemplate::storage::CInGameIdentity(2, 1, tableId, s_table->emulator().GetGameId(tableId), seated);
    }
    // Posts the communicator to the table's server and answers its reply.
    static Poco::AutoPtr<QVTemplate::server::CQVServerData> Post(QVTemplate::server::CQVServerCommunicatorPtr c)
    {
        // Sends the request to the table's server instead of the base fixture's. The reply is read
        // right after Post, which returns once the exchange is over.
        c->SetHost("127.0.0.1:" + std::to_string(s_tableServer->port()));
        c->SetRequestTimeout(10);
        c->Post();
        return c->GetServerData();
    }
    // The player's unused gifts from the buyer (the world seeds each new player one of its own).
    std::vector<long long> WaitingPgids(long long who) const
    {
        std::lock_guard<std::recursive_mutex> lock(s_tableApi->world().mutex());
        std::vector<long long> out;
        for (const auto& g : s_tableWorld->social(who).gifts)
            if (g.fromPid == buyer)
                out.push_back(g.pgid);
        return out;
    }
    // The account's balance, as opposed to the emulator's GetChips, which is the balance at the
    // table. The tests compare the two to show that they move together.
    static long long AccountChips(long long who)
    {
        std::lock_guard<std::recursive_mutex> lock(s_tableApi->world().mutex());
        return s_tableApi->world().findByPid(who)->chips;
    }

    static testserver::TableManualClock* s_clock;
    static testserver::TestServer* s_tableServer;
    static testserver::GameApi* s_tableApi;
    static testserver::GameWorld* s_tableWorld;
    static testserver::TableModule* s_table;
    long long buyer = 0;
    long long bot = 0;
    long long tableId = 0;
    std::string token;
    std::shared_ptr<Socket> socket;
};

testserver::TableManualClock* GiftLedgerAtTable::s_clock = nullptr;
testserver::TestServer* GiftLedgerAtTable::s_tableServer = nullptr;
testserver::GameApi* GiftLedgerAtTable::s_tableApi = nullptr;
testserver::GameWorld* GiftLedgerAtTable::s_tableWorld = nullptr;
testserver::TableModule* GiftLedgerAtTable::s_table = nullptr;

TEST_F(GiftLedgerAtTable, AGiftForTheTableFliesReachesEachSeatAndShowsWhenUsed)
{
    QVTemplate::server::CItemAPI items;
    // Beer: 1,000 chips, for the buyer and the table's bot.
    auto bought = Post(items.SendGiftAction(26, 2, {buyer, bot}, Identity(buyer), false));
    ASSERT_TRUE(bought->GetSuc()) << bought->GetErrMsg();
    // Two receivers at 1,000 chips each: 20,000 less 2,000.
    EXPECT_EQ(AccountChips(buyer), 18000);
    EXPECT_EQ(s_table->emulator().GetChips(buyer), 18000) << "the table's balance follows";
    // The id is read from the ledger because the push has to carry the same one for the client to
    // use the gift later.
    const std::vector<long long> pgids = WaitingPgids(buyer);
    ASSERT_EQ(pgids.size(), 1u);
    EXPECT_TRUE(WaitingPgids(bot).empty()) << "the bot used its gift at once";
    const std::string b = std::to_string(buyer);
    const std::string r = std::to_string(bot);
    // The buyer's socket gets the receipt of the buyer's own gift only; the bot's gift appears
    // solely as being used.
    EXPECT_EQ(socket->Take(), (std::vector<std::string>{"game send_gift " + b,
                                                        "player recv_gift " + std::to_string(pgids[0]),
                                                        "game use_gift " + r}));

    // The buyer's client uses the gift it received: it shows on the buyer's seat.
    Poco::SharedPtr<QVTemplate::storage::CUserGift> gift(new QVTemplate::storage::CUserGift());
    // The ledger id is all that is set, so it alone says which gift to use.
    gift->SetPgid(static_cast<int>(pgids[0]));
    auto used = Post(items.UseGift(39, buyer, gift, Identity(buyer), false));
    ASSERT_TRUE(used->GetSuc()) << used->GetErrMsg();
    EXPECT_TRUE(WaitingPgids(buyer).empty());
    EXPECT_EQ(socket->Take(), std::vector<std::string>{"game use_gift " + b});

    // Used once only, and only by its owner.
    auto again = Post(items.UseGift(39, buyer, gift, Identity(buyer), false));
    // The first use took the gift out of the ledger, so the same id is no longer found.
    EXPECT_FALSE(again->GetSuc());
    EXPECT_EQ(again->GetErrMsg(), "Unknown gift");
    auto forBot = Post(items.UseGift(39, bot, gift, Identity(bot), false));
    EXPECT_FALSE(forBot->GetSuc());
    // The gift is already used up, yet the answer is not "Unknown gift": whose gift it is gets
    // checked before the gift is looked up.
    EXPECT_EQ(forBot->GetErrMsg(), "Not your gift");
    EXPECT_TRUE(socket->Take().empty());
}

TEST_F(GiftLedgerAtTable, APurchaseTheBuyerCannotPayChangesNothingAtTheTable)
{
    QVTemplate::server::CItemAPI items;
    // Champagne: 50,000 chips, twice.
    auto refused = Post(items.SendGiftAction(26, 5, {buyer, bot}, Identity(buyer), false));
    // The two gifts come to 100,000 chips against a balance of 20,000. The purchase is refused as
    // a whole, with no charge, no ledger entry and no push.
    EXPECT_FALSE(refused->GetSuc());
    EXPECT_EQ(refused->GetErrMsg(), "Insufficient Chip");
    EXPECT_EQ(AccountChips(buyer), 20000);
    EXPECT_EQ(s_table->emulator().GetChips(buyer), 20000);
    EXPECT_TRUE(WaitingPgids(buyer).empty());
    EXPECT_TRUE(socket->Take().empty());
}

} // namespace

namespace
{

// One ledger per account: chips paid or spent outside the table (a mini-game's prize, a bonus)
// are still there after the next table command, on the account and at the table.
TEST_F(GiftLedgerAtTable, APayoutOutsideTheTableSurvivesTheNextTableCommand)
{
    {
        // The lock ends with this block. Held across the request below, it would keep the server
        // from reaching its accounts while this thread waits for the reply.
        std::lock_guard<std::recursive_mutex> lock(s_tableApi->world().mutex());
        s_tableApi->world().findByPid(buyer)->chips += 700; // as a mini-game claim pays
    }
    QVTemplate::server::CInGameAPI game;
    auto status = Post(game.GetGameStatus(41, Identity(buyer), true));
    ASSERT_TRUE(status->GetSuc()) << status->GetErrMsg();
    // 20,000 plus the 700 paid to the account alone. A table that wrote back its own older balance
    // would bring this down to 20,000 again.
    EXPECT_EQ(AccountChips(buyer), 20700);
    // The table was not told of the payout, so it has to take the new balance from the account.
    EXPECT_EQ(s_table->emulator().GetChips(buyer), 20700);
}

} // namespace
