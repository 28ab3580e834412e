// The app killed (SIGKILL) at the three moments that hold chips on the server: the bet, the deal,
// and between hands. The app is the demo binary, a child process, against the test server in this
// process; while it is dead the test moves the table's clock on, so the server plays the hand out
// on its own time-outs at once instead of in real seconds. Started again on the same device files,
// the app settles what it left and comes back to the table seated, with the table's players.
#include "QVTemplate/utils/CStringUtil.h"
#include "app/Config.h"
#include "testserver/AppServices.h"
#include "testserver/GameApi.h"
#include "testserver/Payment.h"
#include "testserver/TableModule.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Real time while the app runs (it plays on its own frame clock), moved on at will while it is dead,
// or held still (no time-out of the table's passes) until let go, going on from where it stood.
class DrivenClock : public testserver::TableClock
{
public:
    long long Now() const override
    {
        return m_held.load() ? m_heldAt.load() : static_cast<long long>(std::time(nullptr)) + m_offset.load();
    }
    void Advance(long long seconds) { m_offset.fetch_add(seconds); }
    void Hold()
    {
        m_heldAt.store(Now());
        m_held.store(true);
    }
    void LetGo()
    {
        m_offset.store(m_heldAt.load() - static_cast<long long>(std::time(nullptr)));
        m_held.store(false);
    }

private:
    std::atomic<long long> m_offset{0};
    std::atomic<bool> m_held{false};
    std::atomic<long long> m_heldAt{0};
};

const char* const kStartRoad = "wait-scene CLoadingSceneAbstract\n"
                               "wait-either LoginContentLayer CMainMenuSceneAbstract\n"
                               "unless-scene CMainMenuSceneAbstract\n"
                               "tap GuestBtn\n"
                               "wait-visible MessageLabel\n"
                               "tap CloseBtn\n"
                               "end\n"
                               "wait-scene CMainMenuSceneAbstract\n"
                               "close-popups 3 DailyBonusPopup.ccbi|NewsPopup.ccbi|Connection Interupted\n";
// Room 2 (minimum bet 1000), where the server's bot sits.
const char* const kSitDown = "enter-table 2\n"
                             "wait-scene CBJInGameScene\n"
                             "wait-visible PlayerBgSpriteStart\n";
const char* const kBet = "wait-visible OkBtn\n"
                         "frames 40\n"
                         "tap OkBtn\n"
                         "frames 40\n"
                         "tap SetBetButton\n";
// Long enough for any kill to come first.
const char* const kStay = "frames 1000000\n";
// The store's first chip pack touched, from the lobby; the road goes on at the payment's answer.
const char* const kBuyPack = "tap OpenShopZone\n"
                             "wait-visible ChipsTabBtn\n"
                             "frames 40\n"
                             "tap NormalItemLabel\n";
const char* const kPaid = "wait-text MessageLabel Payment successful, thank you for your purchase.\n"
                          "frames 40\n"
                          "tap OkBtn\n"
                          "close-popups 3 StorePopup.ccbi\n";
const char* const kNotPaid = "wait-text MessageLabel Payment failed, please try again.\n";

class App
{
public:
    App(const std::string& server, const std::string& dir, const std::string& script, bool keep, int run)
    {
        const std::string scriptFile = dir + "/script-" + std::to_string(run) + ".txt";
        std::ofstream(scriptFile) << script;
        m_log = dir + "/run-" + std::to_string(run) + ".log";
        std::vector<std::string> args = {FELTHAVEN_DEMO_BIN, "--server", server, "--fast",
                                         "--cache-dir", dir + "/device", "--script", scriptFile};
        if (keep)
            args.push_back("--keep-cache");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        const int log = ::open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        m_pid = ::fork();
        if (m_pid == 0)
        {
            // Only what the app needs: none of this process's sockets (the server's side of the
            // app's own connections among them) may live on in the child.
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
            for (int fd = 3; fd < 4096; ++fd)
                ::close(fd);
            ::execve(argv[0], argv.data(), environ);
            ::_exit(127);
        }
        ::close(log);
    }
    ~App() { Kill(); }

    bool Started() const { return m_pid > 0; }
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    // The exit code once it has ended by itself, -1 when it had to be killed after `seconds`.
    int Wait(double seconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (m_pid > 0 && std::chrono::steady_clock::now() < until)
        {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Kill();
        return -1;
    }
    bool Running()
    {
        int status = 0;
        return m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == 0;
    }
    std::string Transcript() const
    {
        std::ifstream in(m_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    pid_t m_pid = -1;
    std::string m_log;
};

struct KillCase
{
    const char* moment;
    const char* script; // after the start-up road and the seat
};

class KillTest : public ::testing::TestWithParam<KillCase>
{
protected:
    void SetUp() override
    {
        testserver::TableEmulator::Options table;
        table.startDelay = 2; // as the main job's fast tables
        services = testserver::AppServices::Install(server, clock, table);
        services.table->StartOwnTimeouts();
        server.start();
        dir = std::filesystem::temp_directory_path().string() + "/felthaven-kill-" + std::to_string(::getpid()) +
              "-" + std::to_string(s_run++);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::lock_guard<std::recursive_mutex> lock(services.api->world().mutex());
        for (const auto& p : services.api->world().players())
            before.insert(p.first);
    }
    void TearDown() override
    {
        server.stop();
        if (!HasFailure())
            std::filesystem::remove_all(dir);
    }

    testserver::TableEmulator& Table() { return services.table->emulator(); }
    // The guest account the app registered.
    long long User()
    {
        std::lock_guard<std::recursive_mutex> lock(services.api->world().mutex());
        for (const auto& p : services.api->world().players())
            if (!before.count(p.first))
                return p.first;
        return 0;
    }
    std::vector<std::string> TraceOf(const std::string& start)
    {
        std::vector<std::string> out;
        for (const std::string& line : Table().Trace())
            if (line.find(start) != std::string::npos)
                out.push_back(line);
        return out;
    }
    bool Traced(const std::string& part) { return !TraceOf(part).empty(); }
    std::string Trace()
    {
        std::string out;
        for (const std::string& line : Table().Trace())
            out += "  " + line + "\n";
        return out;
    }
    static bool Until(App& app, const std::function<bool()>& done, double seconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until)
        {
            if (done())
                return true;
            if (!app.Running())
                return done();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The table's own time-outs, driven: the hand plays out and the next one opens.
    bool ServerFinishes(long long tableId, long long game)
    {
        for (int second = 0; second < 200 && Table().GetGameId(tableId) == game; ++second)
        {
            clock.Advance(1);
            Table().Expire();
        }
        return Table().GetGameId(tableId) != game;
    }
    // What the server worked out for the user's hand of that game (0: nothing won, -1: no result).
    long long ResultChips(long long user, long long game)
    {
        const std::vector<std::string> lines =
            TraceOf("result pid=" + std::to_string(user) + " game=" + std::to_string(game) + " ");
        if (lines.empty())
            return -1;
        const std::string& l = lines.back();
        const size_t at = l.find("chip=");
        return std::atoll(l.c_str() + at + 5);
    }

    static int s_run;
    DrivenClock clock;
    testserver::TestServer server;
    testserver::AppServices services;
    std::string dir;
    std::set<long long> before;
};

int KillTest::s_run = 0;

TEST_P(KillTest, NoStakeOrWinIsLostAndTheTableComesBackWithItsPlayers)
{
    const KillCase& c = GetParam();
    const std::string url = server.url("");
    App first(url, dir, std::string(kStartRoad) + kSitDown + c.script + kStay, false, 1);
    ASSERT_TRUE(first.Started());
    long long user = 0, tableId = 0, roomId = 0;
    int mode = 0;
    ASSERT_TRUE(Until(first, [&] { return (user = User()) != 0 && Table().SeatedAt(user, tableId, roomId, mode); }, 60))
        << first.Transcript();
    // The user and the bot each hold 10 and 9 against the dealer's 10 and 8: the stake's hand wins,
    // so a lost claim shows as chips missing.
    Table().ScriptDeck(tableId, {10, 10, 23, 9, 9, 8});
    const long long chipsAtTheTable = services.table->LedgerChips(user);
    const std::string who = "pid=" + std::to_string(user);
    const std::string moment = c.moment;
    long long game = Table().GetGameId(tableId);
    // The game the stake went into, as the server recorded the bet.
    auto betGame = [&] {
        const std::vector<std::string> bets = TraceOf(who + " action=set_bet");
        return bets.empty() ? 0LL : std::atoll(bets.front().c_str() + bets.front().find("game=") + 5);
    };
    if (moment == "bet")
    {
        // The server has the stake; the deal is seconds away.
        ASSERT_TRUE(Until(first, [&] { return betGame() != 0; }, 60)) << first.Transcript() << Trace();
        game = betGame();
    }
    else if (moment == "deal")
    {
        ASSERT_TRUE(Until(first, [&] { return betGame() != 0 && Traced("deal game=" + std::to_string(betGame())); }, 60))
            << first.Transcript() << Trace();
        game = betGame();
    }
    else
    {
        // A hand played, claimed and over; the next one has opened and holds nothing of his.
        ASSERT_TRUE(Until(first,
                          [&] {
                              const long long played = betGame();
                              return played != 0 && Traced("claim " + who + " game=" + std::to_string(played)) &&
                                     Table().GetGameId(tableId) != played;
                          },
                          90))
            << first.Transcript() << Trace();
        game = betGame();
    }
    first.Kill();
    const long long stakeGame = moment == "between hands" ? 0 : game;
    // Killed between hands: everything was settled at the table already, nothing is owed.
    long long owed = 0;
    if (stakeGame != 0)
    {
        ASSERT_TRUE(ServerFinishes(tableId, stakeGame)) << Trace();
        owed = ResultChips(user, stakeGame);
        ASSERT_EQ(2000, owed) << "the stake's hand was played out and won" << Trace();
    }

    App again(url, dir, std::string(kStartRoad) + kSitDown + "frames 30\n", true, 2);
    ASSERT_TRUE(again.Started());
    const int rc = again.Wait(90);
    EXPECT_EQ(0, rc) << "back at the table, seated" << again.Transcript() << Trace();

    // No stake and no win lost: the stake was taken once, the win (if any) paid once.
    const long long expected = chipsAtTheTable - (stakeGame != 0 ? 1000 : 0) + owed;
    if (moment == "between hands")
    {
        // The hand before the kill was settled at the table; nothing more is owed.
        EXPECT_EQ(0u, TraceOf("claim " + who + " game=" + std::to_string(game + 1)).size());
    }
    else
    {
        EXPECT_EQ(owed > 0 ? 1u : 0u, TraceOf("claim " + who + " game=" + std::to_string(stakeGame)).size())
            << Trace();
        EXPECT_EQ(expected, services.table->LedgerChips(user)) << Trace();
    }
    EXPECT_EQ(services.table->LedgerChips(user), Table().GetChips(user)) << "one ledger";
    // Seated, with the table's players.
    long long backAt = 0;
    ASSERT_TRUE(Table().SeatedAt(user, backAt, roomId, mode)) << Trace();
    const Json::Value snapshot = Table().Snapshot();
    int players = 0;
    for (const Json::Value& t : snapshot["tables"])
        if (t["table_id"].asInt64() == backAt)
            for (const Json::Value& seat : t["seat_order"])
                players += seat.asInt64() > 0 ? 1 : 0;
    EXPECT_GE(players, 2) << "the user and the table's bot";
}

// Killed once the server has taken the bet, and started again before the table deals: the lobby's
// recovery leaves the table and the server gives the stake back. The chips the lobby holds and its
// profile bar shows, and those of the next hand at the table, are the server's.
TEST_F(KillTest, AStakeGivenBackAtTheNextLaunchIsTheFigureTheLobbyAndTheTableShow)
{
    const std::string url = server.url("");
    // The lobby reads the account before the recovery's leave gives the stake back, as it does
    // whenever its request is answered first: the recovery's leave waits for that answer.
    struct Order
    {
        std::mutex mutex;
        std::condition_variable lobbyAnswered;
        bool answered = false;
    };
    const std::shared_ptr<Order> order = std::make_shared<Order>();
    const testserver::Handler api = server.routeOf(testserver::GameApi::kPath);
    server.route(testserver::GameApi::kPath, [order, api](testserver::Exchange& ex) {
        const std::string& body = ex.request().body;
        if (body.find("leave_game") != std::string::npos)
        {
            std::unique_lock<std::mutex> lock(order->mutex);
            order->lobbyAnswered.wait_for(lock, std::chrono::seconds(30), [&] { return order->answered; });
        }
        api(ex);
        if (body.find("news_list") != std::string::npos)
        {
            std::lock_guard<std::mutex> lock(order->mutex);
            order->answered = true;
            order->lobbyAnswered.notify_all();
        }
    });
    App first(url, dir, std::string(kStartRoad) + kSitDown + kBet + kStay, false, 1);
    ASSERT_TRUE(first.Started());
    long long user = 0, tableId = 0, roomId = 0;
    int mode = 0;
    ASSERT_TRUE(Until(first, [&] { return (user = User()) != 0 && Table().SeatedAt(user, tableId, roomId, mode); }, 60))
        << first.Transcript();
    {
        std::lock_guard<std::mutex> lock(order->mutex);
        order->answered = false; // the first run's lobby is not the one that counts
    }
    // No deal until the app is back and has left.
    clock.Hold();
    const long long chipsAtTheTable = services.table->LedgerChips(user);
    const std::string who = "pid=" + std::to_string(user);
    ASSERT_TRUE(Until(first, [&] { return Traced(who + " action=set_bet"); }, 60)) << first.Transcript() << Trace();
    first.Kill();
    ASSERT_EQ(chipsAtTheTable - 1000, services.table->LedgerChips(user)) << "the server holds the stake" << Trace();
    ASSERT_EQ(0, Table().GetStage(tableId)) << "not dealt" << Trace();

    // The lobby's profile bar as it writes the figure.
    const std::string shown = QVTemplate::utils::CStringUtil::FormatNumber(
        chipsAtTheTable, QVTemplate::utils::eFORMAT_NUMBER_ABBREVIATED, 1, 10, Config::s_iChipBase);
    App again(url, dir,
              std::string(kStartRoad) + "ledger\n" + "wait-text ChipLabel " + shown + "\n" + kSitDown + kBet +
                  "play-hand\n",
              true, 2);
    ASSERT_TRUE(again.Started());
    ASSERT_TRUE(Until(again, [&] { return Traced("stake returned " + who); }, 90)) << again.Transcript() << Trace();
    clock.LetGo();
    EXPECT_EQ(0, again.Wait(120)) << "the lobby and the hand at the table show the server's chips" << again.Transcript()
                                  << Trace();
    EXPECT_EQ(1u, TraceOf("stake returned " + who).size()) << Trace();
}

// A chip pack bought; a second paid in the store while the server could not be reached; the app
// killed and started again: the store still holds the unsettled purchase, which the store's resume
// settles, and the next pack is an order of its own. Each order is paid once.
TEST_F(KillTest, PurchasesOnBothSidesOfTheKillAreOrdersOfTheirOwnEachPaidOnce)
{
    testserver::Payment& pay = *services.payment;
    testserver::Payment::Outcome answered; // the first verification goes through
    testserver::Payment::Outcome unreachable;
    unreachable.kind = testserver::Payment::Outcome::kDrop;
    unreachable.times = 2; // the request and its retry
    pay.script(testserver::Payment::kGoogleVerify, answered);
    pay.script(testserver::Payment::kGoogleVerify, unreachable);
    const std::string url = server.url("");
    App first(url, dir, std::string(kStartRoad) + kBuyPack + kPaid + kBuyPack + kNotPaid + kStay, false, 1);
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(Until(first, [&] { return pay.count(testserver::Payment::kGoogleVerify) >= 3; }, 90))
        << first.Transcript();
    first.Kill();
    EXPECT_EQ(1, pay.totalCredits());

    App again(url, dir, std::string(kStartRoad) + kBuyPack + kPaid + "frames 60\n", true, 2);
    ASSERT_TRUE(again.Started());
    EXPECT_EQ(0, again.Wait(90)) << again.Transcript();

    std::map<std::string, int> verified; // order id -> verifications
    for (const testserver::Payment::Seen& seen : pay.seen())
    {
        if (seen.command != testserver::Payment::kGoogleVerify)
            continue;
        Json::Value purchase;
        ASSERT_TRUE(Json::Reader().parse(seen.fields.at("data"), purchase));
        ++verified[purchase["orderId"].asString()];
    }
    EXPECT_EQ(3u, verified.size()) << "three orders, none of them a number handed out before";
    EXPECT_EQ(3, pay.totalCredits()) << "each paid once";
}

INSTANTIATE_TEST_SUITE_P(Moments, KillTest,
                         ::testing::Values(KillCase{"bet", kBet}, KillCase{"deal", kBet},
                                           KillCase{"between hands", "wait-visible OkBtn\nframes 40\ntap OkBtn\nframes 40\ntap SetBetButton\nplay-hand\n"}),
                         [](const ::testing::TestParamInfo<KillCase>& info) {
                             std::string name = info.param.moment;
                             for (char& ch : name)
                                 ch = ch == ' ' ? '_' : ch;
                             return name;
                         });

} // namespace
