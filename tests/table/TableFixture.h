#pragma once
// The table controller against the table emulator of the in-process test server: its requests go
// over HTTP through the task pool, its table socket is carried to the emulator in-process, and one
// clock drives the engine, the emulator and the stream's waits.
#include "stream/EmulatorLink.h"
#include "stream/StreamFixture.h"

#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "jvmharness/StandInScript.h"
#include "testserver/GameApi.h"
#include "testserver/TableClock.h"
#include "testserver/TableModule.h"
#include "testserver/TestServer.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tabletest
{

using blackjack::controller::CBJBlackJackController;
using blackjack::controller::IBJBlackJackControllerListener;

inline int Code(int rank, int suit = 1)
{
    return (suit - 1) * 13 + rank;
}

inline bool HasLine(const std::vector<std::string>& lines, const std::string& part)
{
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos)
            return true;
    return false;
}

// The lines one to a row, indented, for a failure message.
inline std::string Join(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += "  " + l + "\n";
    return out;
}

inline int Count(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The statistics of the last update_user_stats the server saw, by type ("bj_play" ...); empty when none.
inline std::map<std::string, Json::Value> LastStatistics(const testserver::GameApi& api)
{
    std::map<std::string, Json::Value> out;
    const std::vector<testserver::GameApi::Seen> seen = api.seen();
    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
    {
        if (it->command != "user/update_user_stats" || !it->fields.count("stats_list"))
            continue;
        Json::Value list;
        Json::Reader().parse(it->fields.at("stats_list"), list);
        for (const Json::Value& entry : list)
            out[entry["type"].asString()] = entry["value"];
        break;
    }
    return out;
}

class RecordingBottomLayer : public blackjack::ui::CBJBottomLayer
{
public:
    int GetSelectedValue() override { return selected; }
    int selected = 9;
};

class RecordingView : public blackjack::ui::CBJInGameView
{
public:
    void HideActionPanel(bool preSelected) override
    {
        log->push_back(preSelected ? "HidePanel pre" : "HidePanel");
    }
    void UpdateEndGameCardValue() override { log->push_back("EndGameCardValue"); }
    blackjack::ui::CBJBottomLayer* GetBottomLayer() override { return &bottom; }
    RecordingBottomLayer bottom;
    std::vector<std::string>* log = nullptr;
};

// Writes every call the controller makes, one line each, with players named by the test.
class RecordingViewController : public blackjack::ui::CBJInGameViewController
{
public:
    typedef blackjack::ui::CBJInGameViewController::PlayerPtr PlayerPtr;
    typedef blackjack::ui::CBJInGameViewController::CardPtr CardPtr;

    RecordingViewController() { view.log = &log; }
    // Attached to the table controller, as the table scene's is.
    explicit RecordingViewController(const Poco::AutoPtr<CBJBlackJackController>& table)
        : blackjack::ui::CBJInGameViewController(table)
    {
        view.log = &log;
    }

    void PreOnEnter(const Poco::AutoPtr<blackjack::storage::CBJRoom>&,
                    const Poco::SharedPtr<blackjack::storage::CBJTable>&) override;
    void JoinGame(const PlayerPtr& p) override { Add("Join " + Name(p)); }
    void ShowSnapshot(const blackjack::storage::CBJGameInfoPtr&) override { Add("Snapshot"); }
    void StartNewGame(const blackjack::storage::CBJGameInfoPtr&) override { Add("StartNewGame"); }
    void ShowInsurancePopup() override;
    void ShowActionPanel(int mask, int hand, bool pre) override;
    blackjack::ui::CBJInGameView* GetInGameView() override { return &view; }
    void NextPlayer(const PlayerPtr& p) override { Add("Next " + Name(p)); }
    void Stand(const PlayerPtr& p, int hand) override
    {
        Add("Stand " + Name(p) + " " + std::to_string(hand));
    }
    void Hit(const PlayerPtr& p, const CardPtr& c, int hand) override
    {
        Add("Hit " + Name(p) + " " + Card(c) + " " + std::to_string(hand));
    }
    void Double(const PlayerPtr& p, const CardPtr& c, int hand) override
    {
        Add("Double " + Name(p) + " " + Card(c) + " " + std::to_string(hand));
    }
    void Split(const PlayerPtr& p, const CardPtr& c, const CardPtr& s, int splitHand, int hand) override;
    void BuyInsurance(const PlayerPtr& p, const long long& amount) override
    {
        Add("Insure " + Name(p) + " " + std::to_string(amount));
    }
    void ShowPlayerResult(const PlayerPtr& p, const long long& chips, int hand, bool won) override
    {
        auto cards = p.isNull() ? Poco::SharedPtr<blackjack::storage::CBJCards>() : p->GetCards(hand);
        if (cards && cards->IsBust())
            Add("Bust " + Name(p) + " " + std::to_string(hand));
        else
            Add("Result " + Name(p) + " " + std::to_string(hand) + " " + std::to_string(chips) +
                (won ? " won" : ""));
    }
    void ShowDealerFaceDownCard(const CardPtr& c) override { Add("DealerShows " + Card(c)); }
    void DealerHit(const Poco::SharedPtr<blackjack::storage::CBJDealer>&, const CardPtr& c) override
    {
        Add("DealerHit " + Card(c));
    }
    void ShowInsuranceResult(const PlayerPtr& p, bool won) override
    {
        Add(std::string(won ? "InsuranceWon " : "InsuranceLost ") + Name(p));
    }
    void EndGame(blackjack::transaction::CBJTransactionManager* manager, const long long& next) override;
    void LeaveGame(const PlayerPtr& p) override { Add("Leave " + Name(p)); }
    void RejoinGame() override { Add("RejoinOffer"); }
    void ShowSetBetPanel() override { Add("SetBetPanel"); }
    void GiveBackBet(const PlayerPtr& p) override
    {
        Add("GiveBack " + Name(p) + " " + std::to_string(p.isNull() ? -1 : p->GetChipStock()));
    }
    void AskForBetAgain() override { Add("AskForBet"); }
    void RemoveRetryClaimRewardRecord(const long long&, const long long&, const long long&,
                                      const long long& gameId) override
    {
        Add("ClaimRecordRemoved " + std::to_string(gameId));
    }
    void EnablePanelMask(bool enable) override
    {
        Add(enable ? "Mask on" : "Mask off");
        blackjack::ui::CBJInGameViewController::EnablePanelMask(enable);
    }
    void Shutdown() override
    {
        Add("ViewShutdown");
        blackjack::ui::CBJInGameViewController::Shutdown();
    }
    void ShowConnectionProblemPopup() override { Add("ConnectionProblem"); }
    void UseGift(const PlayerPtr& p, const long long& itemId, int seconds, int) override
    {
        Add("UseGift " + Name(p) + " " + std::to_string(itemId) + " " + std::to_string(seconds));
    }
    void RemoveGift(const PlayerPtr& p) override { Add("RemoveGift " + Name(p)); }
    // The real one queues a flight that only a running scene finishes, holding back every step
    // queued behind it (the end of the hand among them).
    void SendGifts(const PlayerPtr& sender, const std::vector<long long>& receivers, const long long& itemId,
                   int seconds, int) override
    {
        std::string line = "SendGifts " + Name(sender) + " " + std::to_string(itemId) + " " + std::to_string(seconds);
        for (long long pid : receivers)
        {
            auto it = names.find(pid);
            line += " " + (it == names.end() ? std::to_string(pid) : it->second);
        }
        Add(line);
    }
    void LeaveRoom(bool notEnoughChips, bool) override
    {
        Add(notEnoughChips ? "LeaveRoom chips" : "LeaveRoom");
    }

    std::string Name(const PlayerPtr& p) const;
    static std::string Card(const CardPtr& c);
    void Add(const std::string& line) { log.push_back(line); }
    // The lines that start with one of the prefixes, in order.
    std::vector<std::string> Only(const std::vector<std::string>& prefixes) const;

    std::map<long long, std::string> names;
    std::vector<std::string> log;
    RecordingView view;
    struct Panel
    {
        int mask;
        int hand;
    };
    std::deque<Panel> panels;
    int insurancePrompts = 0;
    std::vector<long long> endGames;
    std::function<void()> onEndGame;
    // The end-of-hand step plays on the frame after it was queued; then the stream moves on.
    void PlayQueuedEnd();
    blackjack::transaction::CBJTransactionManager* endManager = nullptr;
    long long endNext = 0;
};

class RecordingListener : public IBJBlackJackControllerListener
{
public:
    void OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable* action) override
    {
        getTable.push_back(code);
        getTableAction = action != nullptr;
    }
    void OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin* action) override
    {
        join.push_back(code);
        joinAction = action != nullptr;
    }
    std::vector<int> getTable, join;
    bool getTableAction = false, joinAction = false;
};

// A clock the emulator reads from its own threads; the test sets it from the engine's time.
using SharedTableClock = testserver::TableManualClock;

class TableControllerTest : public streamtest::StreamTest
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A fresh room with one table; bots sit down before the user.
    void OpenTable(const std::vector<std::vector<std::string>>& botScripts);
    void MakeController(bool withView = true);
    // Enters the room and waits for the join; false when the user never got a seat.
    bool EnterAndJoin(int mode = 0);
    // A fresh table with one bot who stands, the deck of a plain hand (the user holds 5+6, the
    // dealer 10+8, nobody needs to draw), the controller entered and joined.
    bool SitDownToAPlainHand();

    // Everything but time: frames both ways, requests in flight, the stream's loops.
    void Pump();
    // The requests on the workers have been answered; nothing reaches the render thread.
    void AwaitRequestsInFlight();
    // One render frame of 0.3 s: the engine, the emulator and the stream's clock move together.
    void Tick();
    // Ticks until done() or until `seconds` of table time have passed; true when done.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    void RunFor(double seconds);

    // Answers each own turn with the next move of the list ("hit", "stand", "double", "split")
    // until the hand has ended and the next game runs.
    bool PlayHand(std::deque<std::string> moves, int insurance = -1, long long bet = 500);
    // Told before each own move of PlayHand, with the move's index, and before its insurance answer.
    std::function<void(int)> beforeMove;
    std::function<void()> beforeInsurance;
    // The stream asks for missing transactions the way the app does (the core's in-game manager,
    // over HTTP to the test server) instead of straight from the emulator.
    bool appQuery = false;
    // The table socket MakeController gives the table (empty: one carried to the emulator).
    std::function<QVFramework::IQVSocket*()> tableSocket;
    // Each frame also lets the table server act on its own time-outs.
    bool serverTimeouts = false;
    // The app is in the background: time passes for the server and the stream's workers, but the
    // engine draws no frame, so nothing reaches the render thread.
    bool appAway = false;
    // Told at the start of every frame (a fault made at a rate, for instance).
    std::function<void()> eachTick;
    long long GameId() const;
    // The user's hands by card value: "5,6,10" for one, "8,3|8,9" after a split.
    std::string OwnHands() const;

    static testserver::TestServer* s_server;
    static testserver::GameApi* s_api;
    static testserver::TableModule* s_table;
    static SharedTableClock* s_clock;
    static Poco::AutoPtr<QVTemplate::manager::CCoreExt> s_core;
    static jvmharness::StandInScript* s_device;
    static std::string* s_dir;
    static long long s_nextRoom;

    testserver::TableEmulator& Emulator() const { return s_table->emulator(); }

    long long user = 0;
    std::string token;
    long long room = 0;
    long long tableId = 0;
    std::vector<long long> bots;
    double elapsed = 0;
    long long clockBase = 0;
    streamtest::Mailbox mail;
    std::shared_ptr<streamtest::Link> link;
    Poco::SharedPtr<blackjack::transaction::CBJManualTransactionClock> streamClock;
    Poco::AutoPtr<RecordingViewController> view;
    Poco::AutoPtr<CBJBlackJackController> controller;
    RecordingListener listener;
    // The retry delays the table's tasks asked for; they wait on nothing in a test.
    std::vector<long> RetryWaits() const;
    static std::mutex s_waitsMutex;
    static std::vector<long> s_waits;
};

} // namespace tabletest
