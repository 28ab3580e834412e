/*
 * Runs the game's controller against a test server in the same process, on clocks that move only
 * when a test moves them. A test opens a table, makes the controller, enters and then plays hands,
 * in that order, as each step uses what the one before it set. Waiting is done in ticks: a tick
 * delivers what is pending, moves the clocks on, delivers what that caused and then plays a hand's
 * end the view has queued. The recording view writes the calls it gets as lines of text, which
 * tests compare, and queues the action panels that PlayHand answers. The server lasts for a suite
 * and the clock and the core for the process, so each test takes a new player and starts later on
 * the clock.
 */
#include "TableFixture.h"

#include "app/Config.h"
#include "blackjack/storage/CBJTable.h"
#include "blackjack/task/CBJServerTask.h"
#include "blackjack/transaction/CBJTransactionManager.h"
#include "engine/base/Director.h"
#include "keystore/KeyStore.h"
#include "QVFramework/socket/CQVSocket.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/task/CTaskOperatorImplAndroid.h"
#include "QVTemplate/task/CWorkerContainer.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"

#include <Poco/Path.h>
#include <Poco/Thread.h>
#include <Poco/Timestamp.h>

#include <cmath>
#include <cstdlib>

namespace tabletest {

namespace {

// Looks at the general workers only; work of another task type does not hold up Pump or TearDown.
bool WorkersBusy()
{
    for (auto* worker : QVTemplate::task::CWorkerContainer::GetWorkers(QVTemplate::task::TASK_TYPE_GENERAL))
        if (worker->TaskCount() > 0)
            return true;
    return false;
}

} // namespace

void RecordingViewController::PreOnEnter(const Poco::AutoPtr<blackjack::storage::CBJRoom>&,
                                         const Poco::SharedPtr<blackjack::storage::CBJTable>& table)
{
    // A missing table is logged as -1, so the line is written either way.
    Add("PreOnEnter " + std::to_string(table.isNull() ? -1 : table->GetTableType()));
}

void RecordingViewController::ShowInsurancePopup()
{
    // PlayHand answers when this is above 0 and sets it back to 0, so several prompts before its
    // next look get one answer.
    ++insurancePrompts;
    Add("InsurancePopup");
}

void RecordingViewController::ShowActionPanel(int mask, int hand, bool pre)
{
    Add(std::string(pre ? "PrePanel " : "Panel ") + std::to_string(mask) + " " + std::to_string(hand));
    // Only a real panel waits for a move. A pre-panel is logged but not queued, or PlayHand would
    // spend a move on it before the user's turn.
    if (!pre)
        panels.push_back(Panel{mask, hand});
}

void RecordingViewController::Split(const PlayerPtr& p, const CardPtr& c, const CardPtr& s, int splitHand, int hand)
{
    Add("Split " + Name(p) + " " + Card(c) + " " + Card(s) + " " + std::to_string(splitHand) + " " +
        std::to_string(hand));
}

// Records the end but does not run the base class's handling, which waits for PlayQueuedEnd at the
// close of the tick. The callback runs before the manager is stored, so a PlayQueuedEnd made
// inside it would not play this end. A second end before then replaces the queued one, though
// endGames keeps both.
void RecordingViewController::EndGame(blackjack::transaction::CBJTransactionManager* manager, const long long& next)
{
    Add("EndGame");
    endGames.push_back(next);
    if (onEndGame)
        onEndGame();
    endManager = manager;
    endNext = next;
}

void RecordingViewController::PlayQueuedEnd()
{
    if (!endManager)
        return;
    blackjack::transaction::CBJTransactionManager* manager = endManager;
    // Cleared before the call, so that an end reported while this one is played stays queued
    // instead of being wiped afterwards.
    endManager = nullptr;
    blackjack::ui::CBJInGameViewController::EndGame(manager, endNext);
}

std::string RecordingViewController::Name(const PlayerPtr& p) const
{
    if (p.isNull())
        return "nobody";
    // A player without a short name is logged by id, so a line about an unexpected player can
    // still be traced.
    auto it = names.find(p->GetPlayerId());
    return it == names.end() ? std::to_string(p->GetPlayerId()) : it->second;
}

std::string RecordingViewController::Card(const CardPtr& c)
{
    return c.isNull() ? "none" : std::to_string(c->GetCardActualValue());
}

// Keeps the log's order whatever the order of the prefixes. The break makes a line that fits two
// prefixes, such as "Stand" and "Stand U", appear once.
std::vector<std::string> RecordingViewController::Only(const std::vector<std::string>& prefixes) const
{
    std::vector<std::string> out;
    for (const std::string& line : log)
        for (const std::string& p : prefixes)
            if (line.compare(0, p.size(), p) == 0)
            {
                out.push_back(line);
                break;
            }
    return out;
}

testserver::TestServer* TableControllerTest::s_server = nullptr;
testserver::GameApi* TableControllerTest::s_api = nullptr;
testserver::TableModule* TableControllerTest::s_table = nullptr;
SharedTableClock* TableControllerTest::s_clock = nullptr;
Poco::AutoPtr<QVTemplate::manager::CCoreExt> TableControllerTest::s_core;
jvmharness::StandInScript* TableControllerTest::s_device = nullptr;
std::string* TableControllerTest::s_dir = nullptr;
// Counts on through all suites of the process and is not reset, so no two tables opened by
// OpenTable share a room.
long long TableControllerTest::s_nextRoom = 300;
std::mutex TableControllerTest::s_waitsMutex;
std::vector<long> TableControllerTest::s_waits;

std::vector<long> TableControllerTest::RetryWaits() const
{
    // The lock covers the copy, so the caller can walk through the result while the sleeper is
    // still adding waits.
    std::lock_guard<std::mutex> lock(s_waitsMutex);
    return s_waits;
}

// Runs once for each suite built on this fixture. The directory, device script, clock and core are
// made by the first and found by the later ones; the server is made anew each time.
void TableControllerTest::SetUpTestSuite()
{
    if (!s_dir)
    {
        // mkdtemp writes the chosen name over the X's, so it needs a writable string. If it fails,
        // the plain temporary directory is used.
        std::string pattern = Poco::Path::temp() + "felthaven-table-XXXXXX";
        s_dir = new std::string(mkdtemp(&pattern[0]) ? pattern : Poco::Path::temp());
        keystore::KeyStore::SetDirectory(*s_dir + "/keys");
    }
    if (!s_device)
        s_device = new jvmharness::StandInScript("org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java");
    s_device->Set("GetCacheDirectory", *s_dir + "/cache");
    if (!s_clock)
        s_clock = new SharedTableClock();
    testserver::TableEmulator::Options options;
    options.seed = 11;
    options.startDelay = 5;
    s_server = new testserver::TestServer();
    s_api = &s_server->install<testserver::GameApi>();
    s_table = &s_server->install<testserver::TableModule>(*s_api, *s_clock, options);
    s_server->start();
    Config::s_strApiScheme = "http";
    // Read after start(), as the server has to be listening before its port is known.
    Config::s_strApiHost = "127.0.0.1:" + std::to_string(s_server->port());
    // One core per process, as in the app; its server clock runs on the table's clock.
    if (s_core.isNull())
        s_core = QVTemplate::manager::CCore::GetInstance<QVTemplate::manager::CCoreExt>();
    // The function reads the shared clock at each call, so every later Set reaches the core
    // without a new call here.
    s_core->SetLocalClock([] { return Poco::Timestamp::fromEpochTime(s_clock->Now()); });
}

void TableControllerTest::TearDownTestSuite()
{
    delete s_server;
    s_server = nullptr;
    s_table = nullptr;
}

void TableControllerTest::SetUp()
{
    streamtest::StreamTest::SetUp();
    // Starting 1000 s after the last reading keeps the shared clock from ever running backwards
    // between tests, although elapsed begins at 0 again.
    clockBase = s_clock->Now() + 1000;
    s_clock->Set(clockBase);
    elapsed = 0;
    {
        // The server's threads use the same world, so the player is registered, filled in and
        // given a token under its lock.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        static int s_device = 0;
        testserver::GameApiPlayer& player =
            s_api->world().registerGuest("table-device-" + std::to_string(++s_device));
        player.chips = 10000;
        player.name = "User";
        user = player.pid;
        token = s_api->world().issueToken(player);
    }
    s_api->clearSeen();
    // The core outlives the test, so its stored login has to be replaced before a controller is
    // made, or the last test's player would be used.
    s_core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_TOKEN, token);
    s_core->GetUserDefault()->SetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, user);
    streamClock = new blackjack::transaction::CBJManualTransactionClock(0);
    link = std::make_shared<streamtest::Link>();
    {
        std::lock_guard<std::mutex> lock(s_waitsMutex);
        s_waits.clear();
    }
    // Records each wait instead of sleeping, so retries take no real time and tests can check
    // their lengths through RetryWaits.
    blackjack::task::CBJServerTask::SetSleeper([](long ms) {
        std::lock_guard<std::mutex> lock(s_waitsMutex);
        s_waits.push_back(ms);
    });
}

void TableControllerTest::TearDown()
{
    // The emulator serves the whole suite: what a test planned ends with it.
    Emulator().ClearRefusals();
    Emulator().ClearFaults();
    // The callback captures locals of the test body by reference, and those are gone by now; the
    // Pump calls below must not be followed by a tick that runs it.
    eachTick = nullptr;
    if (!controller.isNull())
    {
        // Holds its own reference, so the manager is still there for the wait below whatever
        // StopTransactionManager does with the controller's.
        Poco::AutoPtr<blackjack::transaction::CBJTransactionManager> manager = controller->GetTranMgr();
        controller->StopTransactionManager();
        Pump();
        // The loop has to be out before the controller is let go, or it could still be running
        // while the next test sets up.
        EXPECT_TRUE(manager->GetGameScheduler()->WaitLoopLeft(5000));
        controller = nullptr;
    }
    // Finished requests leave completions for the dispatcher, and those can start requests again,
    // so both are emptied in turn until neither has work. What stayed behind would run in the next
    // test.
    for (int i = 0; i < 1000 && (WorkersBusy() || QVTemplate::task::GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0); ++i)
        Pump(), Drain();
    // Taken away only after the workers are done, since a request still retrying would otherwise
    // really sleep.
    blackjack::task::CBJServerTask::SetSleeper(nullptr);
    streamtest::StreamTest::TearDown();
}

// One bot for each script: {} opens a table without bots, {{}} one with a single bot whose script
// is empty. Call it before MakeController, which names the bots from this list.
void TableControllerTest::OpenTable(const std::vector<std::vector<std::string>>& botScripts)
{
    room = s_nextRoom++;
    Emulator().AddRoom(room, 100, 10);
    tableId = Emulator().OpenTable(room);
    bots.clear();
    for (size_t i = 0; i < botScripts.size(); ++i)
        bots.push_back(Emulator().AddBot(tableId, "Bot " + std::to_string(i + 1), 5000, botScripts[i]));
}

void TableControllerTest::MakeController(bool withView)
{
    CBJBlackJackController::Options options;
    options.transactions.messageManager = s_core->GetMessageManager();
    options.transactions.clock = streamClock;
    // With appQuery set the option is left as it is, so the controller does not get the emulator's
    // query.
    if (!appQuery)
        options.transactions.query = new streamtest::EmulatorQuery(Emulator(), token);
    // The factory keeps this link for all its sockets, so giving the fixture another link later
    // does not change a controller already made.
    std::shared_ptr<streamtest::Link> l = link;
    options.transactions.socketFactory = tableSocket ? tableSocket : [this, l] {
        return new QVFramework::CQVSocket(1, false, new streamtest::EmulatorBridge(Emulator(), mail, l));
    };
    controller = new CBJBlackJackController(options);
    if (withView)
    {
        view = new RecordingViewController();
        view->names[user] = "U";
        // The log's names are B1, B2 and so on in the order of OpenTable's scripts. They are set
        // before the view is attached, so no line is logged with a bare id first.
        for (size_t i = 0; i < bots.size(); ++i)
            view->names[bots[i]] = "B" + std::to_string(i + 1);
        view->names[0] = "dealer";
        controller->SetViewController(view);
    }
}

bool TableControllerTest::EnterAndJoin(int mode)
{
    Poco::AutoPtr<blackjack::storage::CBJRoom> bjRoom(new blackjack::storage::CBJRoom());
    bjRoom->SetRoomId(room);
    bjRoom->SetMinBet(100); // the emulator's rooms
    // A friends-only or private table is the user's own; the opened one becomes it.
    if (mode > 0)
        Emulator().SetTableMode(tableId, mode, user);
    controller->EnterGame(bjRoom, mode, &listener, 0);
    // Joined once the stream has seated the user too: only then are his sequence numbers known.
    return RunUntil(
        [&] {
            // The join reply alone is not enough: the controller must also be on the hand the
            // server is playing, or a move could name another game.
            return !listener.join.empty() && Emulator().GetGameId(tableId) == GameId() &&
                   !controller->GetGameInfo()->GetCurrentPlayer().isNull();
        },
        10);
}

// The scripted deck and the bot that stands leave the user's moves as the only choice in the hand,
// so it runs the same way each time.
bool TableControllerTest::SitDownToAPlainHand()
{
    OpenTable({{"stand"}});
    Emulator().ScriptDeck(tableId, {Code(10), Code(5), Code(10, 2), Code(7), Code(6), Code(8), Code(4), Code(2),
                                    Code(3)});
    MakeController();
    return EnterAndJoin(0);
}

// Delivers everything that can happen without time passing. Mail can give the stream's loops new
// work, so rounds go on until one finds no mail; 1000 rounds with mail fail the test.
void TableControllerTest::Pump()
{
    auto manager = controller.isNull() ? Poco::AutoPtr<blackjack::transaction::CBJTransactionManager>()
                                       : controller->GetTranMgr();
    for (int round = 0; round < 1000; ++round)
    {
        // Counted afresh in each round, because delivered mail can start or end a loop, and
        // AwaitIdle has to wait for exactly those that listen now.
        int loops = 0;
        if (!manager.isNull())
        {
            loops += manager->GetGameScheduler()->GetIsListeningGameTranQueue() ? 1 : 0;
            loops += manager->GetOwnPlayerScheduler()->GetIsListeningGameTranQueue() ? 1 : 0;
            loops += manager->GetTableScheduler()->GetIsListeningGameTranQueue() ? 1 : 0;
            auto other = manager->GetOtherPlayerScheduler(manager->GetOtherPlayerId());
            loops += (!other.isNull() && other->GetIsListeningGameTranQueue()) ? 1 : 0;
        }
        // A failed ASSERT leaves only this method; the tick that called it goes on.
        ASSERT_TRUE(streamClock->AwaitIdle(loops));
        const bool mailed = mail.RunAll();
        AwaitRequestsInFlight();
        if (!mailed)
            return;
    }
    FAIL() << "the table socket never went quiet";
}

void TableControllerTest::AwaitRequestsInFlight()
{
    // A request in flight finishes on a worker within moments; its completion then waits for the
    // next frame like everything else.
    Poco::Timestamp waited;
    while (WorkersBusy())
    {
        // This limit is real time, 10 s in microseconds, unlike the seconds of RunUntil, which
        // pass only through ticks.
        ASSERT_LT(waited.elapsed(), 10 * Poco::Timestamp::resolution()) << "a request never finished";
        Poco::Thread::yield();
    }
}

// Moves time on by one frame. The order matters: what was already pending is delivered at the old
// time, and what the new time brings is delivered before the tick ends.
void TableControllerTest::Tick()
{
    if (eachTick)
        eachTick();
    Pump();
    const double step = QVTemplate::task::GLDispatcher::kTickInterval;
    elapsed += step;
    // The table's clock counts whole seconds, so at 2.7 s it still reads base + 2, while the
    // stream's clock moves in milliseconds with every tick.
    s_clock->Set(clockBase + static_cast<long long>(std::floor(elapsed)));
    streamClock->Advance(static_cast<long long>(step * 1000));
    // While the app is away its frames stop, but the server's and the stream's time run on.
    if (!appAway)
        engine::Director::getInstance()->advance(step);
    // After the clock has moved, so a time-out due at the new second is made in this tick and the
    // Pump below delivers it.
    if (serverTimeouts)
        Emulator().Expire();
    Pump();
    // Last, so the frames of this tick have been delivered before the end of the hand is played.
    if (!view.isNull())
        view->PlayQueuedEnd();
}

// Tests the condition before each tick and once after the last, so one that holds at the start
// costs no time and one met by the last tick still counts.
bool TableControllerTest::RunUntil(const std::function<bool()>& done, double seconds)
{
    const double end = elapsed + seconds;
    while (elapsed < end)
    {
        if (done())
            return true;
        Tick();
    }
    return done();
}

void TableControllerTest::RunFor(double seconds)
{
    RunUntil([] { return false; }, seconds);
}

long long TableControllerTest::GameId() const { return controller->GetGameInfo()->GetGameId(); }

// Writes cards with commas and hands with bars, so 10 and 6 in one hand and 9 in the next give
// "10,6|9". Without a seated user it is empty.
std::string TableControllerTest::OwnHands() const
{
    std::string hands;
    auto own = controller->GetGameInfo()->GetCurrentPlayer();
    for (int h = 0; own && h < own->GetNumOfHands(); ++h)
    {
        hands += h ? "|" : "";
        auto cards = own->GetCards(h);
        for (int i = 0; i < cards->GetSizeOfDeck(); ++i)
            hands += (i ? "," : "") + std::to_string(cards->GetCard(i)->GetCardActualValue());
    }
    return hands;
}

// Bets, then answers prompts and panels as ticks bring them, one move for each panel. Spare moves
// are dropped; a panel without a move stays queued, and the hand then needs another way to end. A
// negative insurance leaves the prompt unanswered, 1 buys and any other value declines.
bool TableControllerTest::PlayHand(std::deque<std::string> moves, int insurance, long long bet)
{
    // Taken before the bet, so only an end shown after this point counts.
    const size_t ends = view->endGames.size();
    const long long game = GameId();
    int made = 0;
    controller->SetBet(bet, false);
    return RunUntil(
        [&] {
            if (view->insurancePrompts > 0 && insurance >= 0)
            {
                view->insurancePrompts = 0;
                if (beforeInsurance)
                    beforeInsurance();
                controller->Insurance(insurance == 1, false);
            }
            while (!view->panels.empty() && !moves.empty())
            {
                // Copied and removed before the move is made, since the move can bring up the next
                // panel and add to the queue.
                const RecordingViewController::Panel panel = view->panels.front();
                view->panels.pop_front();
                const std::string move = moves.front();
                moves.pop_front();
                if (beforeMove)
                    beforeMove(made);
                ++made;
                if (move == "hit")
                    controller->Hit(panel.hand, false);
                else if (move == "stand")
                    controller->Stand(panel.hand, false);
                else if (move == "double")
                    controller->Double(panel.hand, false);
                else if (move == "split")
                    controller->Split(panel.hand, false);
                else if (move == "timeout") // the view's turn timer ran out
                    controller->PlayerActionTimeout(controller->GetGameInfo()->GetCurrentPlayer());
            }
            // Both are needed: the view may show the end before the next hand's id is known, and
            // the next PlayHand has to start from the new id.
            return view->endGames.size() > ends && GameId() != game;
        },
        90);
}

} // namespace tabletest
