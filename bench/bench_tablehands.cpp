// Render-thread CPU per hand played: the whole table on screen (the table view, its view
// controller and the table controller) seated at a table of the in-process test server's
// emulator with two bots, animations on, the frame clock run as fast as the loop goes. Each hand
// is bet through the view controller, as the bet panel's Set Bet does, and stood on through it
// once the immediate panel offers it, as the panel's button does. The time reported is the CPU of the frames alone (the dispatcher's
// completions, the steps and the drawing); the server's side and the table socket's carrier run
// outside them.
#include "stream/EmulatorLink.h"

#include "QVFramework/socket/CQVSocket.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/task/CTaskOperatorImplAndroid.h"
#include "QVTemplate/task/CWorkerContainer.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/ui/base/RegisterTemplateLoaders.h"
#include "app/Config.h"
#include "app/RegisterLoader.h"
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/storage/EBJDecisionType.h"
#include "blackjack/transaction/CBJTransactionClock.h"
#include "blackjack/transaction/CBJTransactionManager.h"
#include "blackjack/transaction/EBJGameStage.h"
#include "blackjack/ui/CBJBottomLayer.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/panel/CBJActionImmediatelyPanelLayer.h"
#include "engine/base/Assets.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/MenuItemSprite.h"
#include "jvmharness/JvmHarness.h"
#include "jvmharness/StandInScript.h"
#include "keystore/KeyStore.h"
#include "testserver/GameApi.h"
#include "testserver/TableClock.h"
#include "testserver/TableModule.h"
#include "testserver/TestServer.h"

#include <Poco/Path.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using blackjack::controller::CBJBlackJackController;

// Reads the CPU time of the calling thread alone. Sleeping and work on other threads do not count,
// which is why Tick can take the difference around a frame. For example, 2 s and 500,000,000 ns
// give 2.5.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

class Listener : public blackjack::controller::IBJBlackJackControllerListener
{
public:
    void OnGetTable(int, const QVTemplate::storage::CActionGameGetTable*) override {}
    void OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin*) override { joined = code >= 0 ? 1 : -1; }
    // 0 while the answer is outstanding, 1 once the join succeeded and -1 when it was refused.
    // Setup waits for it to leave 0.
    int joined = 0;
};

// True while a general worker still has a task. Pump polls this to learn when requests in flight
// have finished.
bool WorkersBusy()
{
    for (auto* worker : QVTemplate::task::CWorkerContainer::GetWorkers(QVTemplate::task::TASK_TYPE_GENERAL))
        if (worker->TaskCount() > 0)
            return true;
    return false;
}

// Holds the server, the client and the view of one table, together with the simulated time that
// drives them. Pump settles everything that can happen without time passing, Tick moves time by
// one step between two pumps, RunUntil repeats ticks until a condition holds, and PlayHand uses
// that to get through one hand. Setup must have succeeded before the others are used.
struct Table
{
    testserver::TestServer server;
    testserver::GameApi* api = nullptr;
    testserver::TableModule* module = nullptr;
    testserver::TableManualClock clock;
    Poco::AutoPtr<QVTemplate::manager::CCoreExt> core;
    std::unique_ptr<jvmharness::StandInScript> device;
    streamtest::Mailbox mail;
    std::shared_ptr<streamtest::Link> link = std::make_shared<streamtest::Link>();
    Poco::SharedPtr<blackjack::transaction::CBJManualTransactionClock> streamClock{
        new blackjack::transaction::CBJManualTransactionClock(0)};
    Poco::AutoPtr<CBJBlackJackController> controller;
    blackjack::ui::CBJInGameViewControllerPtr viewController;
    // Not owned through this pointer: once Setup has added the view to the scene, the scene keeps
    // it alive.
    blackjack::ui::CBJInGameView* view = nullptr;
    engine::Scene* scene = nullptr;
    Listener listener;
    long long user = 0;
    // The server clock's value in whole seconds at the point where elapsed is 0.
    long long base = 0;
    // Simulated seconds since the start. The time limits in this struct are measured against it,
    // not against real time.
    double elapsed = 0;
    double frameCpu = 0; // seconds of CPU spent inside frames
    long long frames = 0;
    // Stays empty while the table is usable. The benchmark checks it before it plays.
    std::string error;

    testserver::TableEmulator& Emulator() { return module->emulator(); }
    blackjack::storage::CBJGameInfoPtr Info() { return controller->GetGameInfo(); }

    // Everything but time: the table socket's frames both ways, requests in flight, the stream.
    bool Pump()
    {
        Poco::AutoPtr<blackjack::transaction::CBJTransactionManager> manager = controller->GetTranMgr();
        // Each round waits for the stream's loops, delivers the mail and waits for the workers.
        // Delivered mail can set off new work, so only a round without mail counts as settled.
        // After 1,000 rounds that still carried mail it gives up.
        for (int round = 0; round < 1000; ++round)
        {
            // Counts the scheduler loops that are listening, which is the number the clock must
            // see idle. With the game, own player and table loops listening and no other player,
            // that is 3.
            int loops = 0;
            loops += manager->GetGameScheduler()->GetIsListeningGameTranQueue() ? 1 : 0;
            loops += manager->GetOwnPlayerScheduler()->GetIsListeningGameTranQueue() ? 1 : 0;
            loops += manager->GetTableScheduler()->GetIsListeningGameTranQueue() ? 1 : 0;
            // There may be no scheduler for another player, hence the null test before it is
            // counted.
            auto other = manager->GetOtherPlayerScheduler(manager->GetOtherPlayerId());
            loops += (!other.isNull() && other->GetIsListeningGameTranQueue()) ? 1 : 0;
            if (!streamClock->AwaitIdle(loops))
                return false;
            const bool mailed = mail.RunAll();
            for (int spins = 0; WorkersBusy(); ++spins)
            {
                // With sleeps of 50 microseconds, 200,000 spins come to at least 10 seconds of
                // real time before a stuck request makes the pump fail.
                if (spins > 200000)
                    return false;
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            if (!mailed)
                return true;
        }
        return false;
    }

    // One dispatcher tick of frames; the server's clock and the stream's move with it.
    bool Tick()
    {
        // Settles what is still open from the previous step, so that no message is overtaken by
        // the clock.
        if (!Pump())
            return false;
        const double step = QVTemplate::task::GLDispatcher::kTickInterval;
        elapsed += step;
        // The server's clock holds whole seconds, so the fraction is kept in elapsed and cut off
        // only here. With steps of 0.3 s, elapsed reaches 0.9 after three ticks and the clock
        // still shows base; the fourth gives 1.2 and base + 1.
        clock.Set(base + static_cast<long long>(std::floor(elapsed)));
        streamClock->Advance(static_cast<long long>(step * 1000));
        // One advance may draw several frames, so the number is taken from the director's own
        // counter and not assumed to be one.
        const uint64_t before = engine::Director::getInstance()->getFrameCount();
        // The CPU clock is read immediately around the advance. Both pumps lie outside it, so mail
        // and waiting do not enter the result.
        const double cpu = ThreadCpuSeconds();
        engine::Director::getInstance()->advance(step);
        frameCpu += ThreadCpuSeconds() - cpu;
        frames += static_cast<long long>(engine::Director::getInstance()->getFrameCount() - before);
        return Pump();
    }

    // The condition is tested before each tick and once more at the end, so a state reached by the
    // last tick still counts. A failed tick ends the wait at once with false.
    bool RunUntil(const std::function<bool()>& done, double seconds)
    {
        const double end = elapsed + seconds;
        while (elapsed < end)
        {
            if (done())
                return true;
            if (!Tick())
                return false;
        }
        return done();
    }

    bool Setup()
    {
        if (!jvmharness::Boot(error))
            return false;
        // mkdtemp replaces the six X characters in place, so it needs a writable string. If it
        // fails, the plain temporary directory is used.
        std::string pattern = Poco::Path::temp() + "felthaven-bench-table-XXXXXX";
        const std::string dir = mkdtemp(&pattern[0]) ? pattern : Poco::Path::temp();
        keystore::KeyStore::SetDirectory(dir + "/keys");
        device.reset(new jvmharness::StandInScript("org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java"));
        device->Set("GetCacheDirectory", dir + "/cache");
        testserver::TableEmulator::Options options;
        options.seed = 11;
        options.startDelay = 5;
        api = &server.install<testserver::GameApi>();
        module = &server.install<testserver::TableModule>(*api, clock, options);
        // The server has to be running before its port is read for the host setting below.
        server.start();
        Config::s_strApiScheme = "http";
        Config::s_strApiHost = "127.0.0.1:" + std::to_string(server.port());
        core = QVTemplate::manager::CCore::GetInstance<QVTemplate::manager::CCoreExt>();
        // The client reads its time from the same manual clock as the server, so both move
        // together in Tick and not with real time.
        core->SetLocalClock([this] { return Poco::Timestamp::fromEpochTime(clock.Now()); });
        base = clock.Now() + 1000;
        clock.Set(base);

        std::string token;
        {
            // The world is shared with the server's threads, so the player is created and changed
            // under its lock. The block ends before any request is made, so that the server can
            // take the lock itself.
            std::lock_guard<std::recursive_mutex> lock(api->world().mutex());
            testserver::GameApiPlayer& player = api->world().registerGuest("bench-table-device");
            player.chips = 100000000;
            player.name = "User";
            user = player.pid;
            token = api->world().issueToken(player);
        }
        // The token and player id go straight into the stored settings, so the client starts out
        // signed in as this guest.
        core->GetUserDefault()->SetString(QVFramework::eUSERDEFAULT_TOKEN, token);
        core->GetUserDefault()->SetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, user);

        engine::Director* director = engine::Director::getInstance();
        director->reset();
        // At 60 frames a second, a tick of 0.3 s spans 18 frames.
        director->setAnimationInterval(1.0 / 60.0);
        QVTemplate::task::GLDispatcher::sharedGLDispatcher()->Initialize();
        engine::Assets::setRoot(FELTHAVEN_SOURCE_DIR "/assets");
        QVTemplate::controller::CPopupQueueController::ResetInstance();
        QVTemplate::controller::CPopupQueueController::GetInstance();
        QVTemplate::ui::RegisterTemplateLoaders();
        RegisterLoader();
        director->runWithScene(engine::Scene::create());
        director->advance(0);

        const long long room = 900;
        Emulator().AddRoom(room, 100, 10);
        const long long tableId = Emulator().OpenTable(room);
        // Both bots have "stand" as their script.
        Emulator().AddBot(tableId, "Bot 1", 1000000, {"stand"});
        Emulator().AddBot(tableId, "Bot 2", 1000000, {"stand"});

        CBJBlackJackController::Options tableOptions;
        tableOptions.transactions.messageManager = core->GetMessageManager();
        tableOptions.transactions.clock = streamClock;
        tableOptions.transactions.query = new streamtest::EmulatorQuery(Emulator(), token);
        // The factory captures this shared copy, so the link lives as long as the factory does.
        // The Table itself is captured as a plain pointer and has to outlive the controller's use
        // of it.
        std::shared_ptr<streamtest::Link> l = link;
        tableOptions.transactions.socketFactory = [this, l] {
            return new QVFramework::CQVSocket(1, false, new streamtest::EmulatorBridge(Emulator(), mail, l));
        };
        controller = new CBJBlackJackController(tableOptions);
        viewController = blackjack::ui::CBJInGameViewControllerPtr(new blackjack::ui::CBJInGameViewController(controller));
        Poco::AutoPtr<blackjack::storage::CBJRoom> bjRoom(new blackjack::storage::CBJRoom());
        bjRoom->SetRoomId(room);
        // PlayHand bets the same 100, so its bets meet this minimum.
        bjRoom->SetMinBet(100);
        // Prepared off screen and shown once seated, as the road into a table does.
        scene = engine::Scene::create();
        // The director takes the scene only after seating, many ticks later, so it is held by hand
        // until then.
        scene->retain();
        view = new blackjack::ui::CBJInGameView();
        if (!view->Init(viewController, bjRoom))
        {
            error = "the table view did not load";
            return false;
        }
        scene->addChild(view);
        // Gives up the reference from creating the view, since the scene now holds its own.
        view->release();
        viewController->SetInGameView(view);
        controller->EnterGame(bjRoom, 0, &listener, 0);
        // Waits up to 30 simulated seconds for both the answer and a seated player. The second
        // test catches a refusal, which also makes joined differ from 0.
        if (!RunUntil([&] { return listener.joined != 0 && !Info()->GetCurrentPlayer().isNull(); }, 30) ||
            listener.joined < 0)
        {
            error = "never seated";
            return false;
        }
        director->replaceScene(scene);
        director->advance(0);
        return true;
    }

    // Gives the button only when it could really be pressed: the bottom layer and the panel exist,
    // the panel is visible and the button is enabled. In all other cases it is null, which
    // PlayHand reads as "not our turn yet".
    engine::Node* StandButton()
    {
        blackjack::ui::CBJBottomLayer* bottom = view->GetBottomLayer();
        blackjack::ui::CBJActionImmediatelyPanelLayer* panel = bottom ? bottom->GetImmediatePanel() : nullptr;
        if (!panel || !panel->isVisible() || !panel->GetStandButton() || !panel->GetStandButton()->isEnabled())
            return nullptr;
        return panel->GetStandButton();
    }

    // One hand from its betting stage to the next game's: false when it never got there.
    bool PlayHand()
    {
        // Remembered before betting, because the hand counts as over only when the game id has
        // changed and the new game is taking bets. The betting stage alone would already be true
        // at the start.
        const long long game = Info()->GetGameId();
        viewController->OnBetAction(100);
        // The condition below runs before each tick and the panel may still be showing after the
        // decision, so this flag keeps the stand from being sent twice.
        bool stood = false;
        // The condition both acts and tests: it stands when the panel allows it, then checks for
        // the next game. It has 300 simulated seconds to get there.
        return RunUntil(
            [&] {
                // The panel's own answer (a popup of the table, the gift suggestion after a win,
                // may lie over the panel and take a touch).
                if (!stood && StandButton())
                {
                    viewController->OnAction(blackjack::storage::EBJDecisionType_Stand,
                                             view->GetBottomLayer()->GetHandIndex());
                    stood = true;
                }
                return Info()->GetGameId() != game &&
                       Info()->GetGameStage() == blackjack::transaction::EBJGameStage_Betting;
            },
            300);
    }
};

Table* Shared()
{
    // Created on the first call and not deleted, so setting up is paid for once. A failed set-up
    // is kept too, and its error text is given a default so that it cannot pass for success.
    static Table* table = [] {
        Table* t = new Table();
        if (!t->Setup() && t->error.empty())
            t->error = "set-up failed";
        return t;
    }();
    return table;
}

void BM_TableRenderCpuPerHand(benchmark::State& state)
{
    Table* table = Shared();
    if (!table->error.empty())
    {
        state.SkipWithError(table->error.c_str());
        return;
    }
    // A hand has to start in the betting stage, and the table may be between stages after seating.
    // This wait comes before the loop, so its frames are not counted.
    if (!table->RunUntil([&] { return table->Info()->GetGameStage() == blackjack::transaction::EBJGameStage_Betting; },
                         60))
    {
        state.SkipWithError("the table never took bets");
        return;
    }
    long long hands = 0, frames = 0;
    double tableSeconds = 0;
    for (auto _ : state)
    {
        // The table's totals run on for its whole life, so each hand is measured as the difference
        // from these values.
        const double cpu = table->frameCpu;
        const long long framesBefore = table->frames;
        const double elapsed = table->elapsed;
        if (!table->PlayHand())
        {
            state.SkipWithError("a hand never ended");
            return;
        }
        // Reports CPU seconds as the iteration's time, so the real time a hand takes does not show
        // in the result.
        state.SetIterationTime(table->frameCpu - cpu);
        frames += table->frames - framesBefore;
        // Simulated table time, which shows how long a hand lasts for a player at normal speed.
        tableSeconds += table->elapsed - elapsed;
        ++hands;
    }
    // Avoids dividing by zero when no hand was finished.
    if (hands > 0)
    {
        state.counters["frames_per_hand"] = static_cast<double>(frames) / static_cast<double>(hands);
        state.counters["table_s_per_hand"] = tableSeconds / static_cast<double>(hands);
    }
}
// Fixed at eight hands per run; otherwise the library would choose the number itself from the
// measured time.
BENCHMARK(BM_TableRenderCpuPerHand)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

} // namespace
