#pragma once
#include "testserver/TableClock.h"
#include "testserver/TableShoe.h"

#include <json/json.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace testserver {

// One table socket as the emulator sees it. Send must not block: it queues the frame.
class ITableConnection
{
public:
    virtual ~ITableConnection() {}
    virtual void Send(const std::string& frame) = 0;
    virtual void Close() {}
};

// What a table request answers: the action's members, or a refusal with the table's error code.
struct TableReply
{
    bool suc = true;
    int errCode = 0;
    std::string errMsg;
    Json::Value body = Json::Value(Json::objectValue);

    static TableReply Error(int code, const std::string& message);
};

typedef std::map<std::string, std::string> TableFields;

// The table server: seats, deals from a seeded shoe, plays the dealer and the bots, numbers every
// transaction of a game from 1 and pushes it to every socket at the table. Thread-safe; time comes
// from the clock it is given.
class TableEmulator
{
public:
    // Error codes of the table.
    enum
    {
        kErrNotDue = 10000,
        kErrGameMismatch = 10001,
        kErrDuplicate = 10002,
        kErrRefused = 10003,
        kErrJoinRefused = 10006,
        kErrOutOfSync = 20000
    };

    struct Options
    {
        std::uint64_t seed = 1;
        long long startDelay = 5;       // seconds from the first bet to the planned start
        std::string wsHost = "127.0.0.1";
        int wsPort = 0;
        long long firstTableId = 7001;
        long long firstGameId = 5000000001LL; // above 32 bits on purpose
    };

    TableEmulator(TableClock& clock, const Options& options);
    ~TableEmulator();

    // Set-up by tests and by the server program.
    void AddRoom(long long roomId, long long minBet, int actionTimeout);
    long long AddUser(const std::string& token, const std::string& name, long long chips, int level = 1);
    // The account of the game server behind a token: created on first sight, its token kept current.
    void EnsureUser(const std::string& token, long long pid, const std::string& name, long long chips, int level);
    int GetLevel(long long pid) const;
    // The experience a player has gathered; a claim raises the level at every 50.
    void SetExp(long long pid, long long exp);
    long long GetExp(long long pid) const;
    long long OpenTable(long long roomId);
    // A bot seated at the table; its moves follow the script ("hit", "stand", "double", "split"), then
    // it hits below 17 and stands. A script that starts with "no-insurance" leaves the next insurance
    // question unanswered; "think" in it: the bot takes over a second of the table's clock over its
    // next move (the server's own time-outs make it then, two of the clock's seconds on), as a
    // player does.
    long long AddBot(long long tableId, const std::string& name, long long chips,
                     const std::vector<std::string>& script = {});
    void ScriptDeck(long long tableId, const std::vector<int>& codes);
    // Every bot at the table thinks over its next move (a "think" first in its script).
    void BotsThink(long long tableId);
    // Every bot at the table holds its next move (a "hold" first in its script) until BotsGo lets
    // it go or its turn's time is up, as a player who takes the time the table gives him.
    void BotsHold(long long tableId);
    // The bot holding its move makes it now, and holds not yet begun are dropped; false when no
    // bot at the table held one.
    bool BotsGo(long long tableId);
    // The cards of pid's next hand at his table, laid out when it is dealt from its bettors in seat
    // order (the cards in the order the table deals them). It waits for a deal in which pid has a
    // stake, takes the place of one planned before and goes when pid leaves the table; what its
    // hand does not draw goes with the hand. False when pid sits at no table.
    typedef std::function<std::vector<int>(const std::vector<long long>& bettors)> HandLayout;
    bool ScriptNextHand(long long pid, HandLayout layout);
    // A bot gets up from its table at once, as a player who closes the app between hands.
    bool LeaveBot(long long pid);
    void SetWsPort(int port);
    // A table only invited players may join: a join by anyone the check refuses is refused
    // ("invitation required"); the game world's invitations (GameWorld::invited) answer it.
    void SetInvitationOnly(long long tableId, std::function<bool(long long pid)> invited);
    // Who a player knows, as the game world says: its friends and the tables it was invited to. A
    // table opened for friends only (t_mode 1) or by invitation (t_mode 2) seats its opener, the
    // opener's friends and players invited to it; anyone else is refused at get_table and join_game.
    void SetSocial(long long pid, std::set<long long> friends, std::set<long long> invitedTables);
    // The shoes' seed from now on: every table's shoe shuffled anew from it, as a server started
    // with it would have them (cards a test put on top are dropped).
    void Reseed(std::uint64_t seed);
    // Makes an opened table a friends-only (1) or private (2) table of openerPid, as its get_table would.
    void SetTableMode(long long tableId, int mode, long long openerPid);

    // One request of the game protocol: controller, action, the sender's login token and the form fields.
    TableReply Handle(const std::string& controller, const std::string& action, const std::string& token,
                      const TableFields& fields);
    static bool IsTableAction(const std::string& controller, const std::string& action);

    // A gift from one player to another, as the game server hands it on: the receiver's next player
    // transaction ("recv_gift"), pushed to the receiver's sockets. Returns its ptid (0: no receiver).
    long long GiveGift(long long fromPid, long long toPid, long long itemId, int duration, long long pgid = 0);

    // Gifts bought through the game server while at a table (screens/TableEmulatorGifts.cpp).
    // The table's balance of a player it knows follows a purchase made outside its own commands.
    void AdjustChips(long long pid, long long delta);
    bool HasPlayer(long long pid) const;
    // The table's bots bet as a player's first bet of a hand makes them: the hand starts after the
    // start delay though no user bets in it. False when it takes no bets now or one is in already.
    bool BotsBet(long long tableId);
    // Where the player sits: false when at no table.
    bool SeatedAt(long long pid, long long& tableId, long long& roomId, int& mode) const;
    bool IsTableBot(long long pid) const; // a bot of the table itself, not a user's virtual player
    // Whether who may act for pid: itself or the virtual player it asked for.
    bool MayActFor(long long who, long long pid) const;
    // The sender's table sees the gift fly: a "send_gift" game transaction (frm_pid, to_pid, iid,
    // dur); its gtid, 0 when the sender sits at no table.
    long long SendGiftAtTable(long long fromPid, const std::vector<long long>& toPids, long long itemId, int duration);
    // The gift shows on the player's seat: a "use_gift" game transaction (iid, dur) for the whole
    // table; its gtid, 0 when the player sits at no table.
    long long UseGiftAtTable(long long pid, long long itemId, int duration);

    // The table socket.
    long long ConnectSocket(const std::shared_ptr<ITableConnection>& connection);
    void OnSocketText(long long connectionId, const std::string& text);
    void DisconnectSocket(long long connectionId);

    // Faults, on command. Each applies to the next game transactions pushed.
    void DropGameTxns(int count);
    void DuplicateGameTxns(int count);
    void ReorderNextGameTxns();        // the next transaction goes out after the one that follows it
    // Across frames: the next game transaction goes out again in the frame after its own; the next
    // one is held back until two more frames have gone out, then sent in a frame of its own.
    void RepeatNextGameTxnInLaterFrame();
    void HoldNextGameTxnPastTwoFrames();
    // The next `count` player transactions are not pushed (list_player_txn still answers them).
    void DropPlayerTxns(int count);
    void WithholdListAnswers(bool withhold);
    // Closes every socket at the table, as a dropped connection mid-hand; how many were open.
    int CloseSockets(long long tableId);
    // The next `count` requests of this action (or "perform_act" action type, such as "bj_hit") are refused;
    // a retry time above 0 goes out as the refusal's "retry_sec".
    void RefuseNext(const std::string& what, int errCode, int count = 1, double retrySec = 0);
    // The next `count` requests of this perform_act action type find the player's sequence number
    // moved on just before they are read (a gift he sends at the table, pushed like any transaction),
    // so they are refused out of sync with a number whose transaction exists.
    void MoveSnBeforeNext(const std::string& what, int count = 1);
    // Every refusal still planned is forgotten.
    void ClearRefusals();
    // Every transaction fault still planned is forgotten, what waits for a later frame is dropped, and
    // the listings answer again.
    void ClearFaults();
    // The next join reply lists one seat more than a table has.
    void OverfillNextJoinReply();

    // The table server's own time-outs, by its clock. A player who does not answer the insurance or
    // make his move is answered for (declined, stood) once his time and a grace are up; a stage that
    // nobody moves on is moved on (the dealer's play, then the end); at an end reached this way the
    // players whose socket is gone leave the table, their results kept for a later claim. The
    // server program calls it every second; a test calls it when it wants the server to act.
    void Expire();
    static const long long kServerGrace = 5;
    static const long long kEndDelay = 20;

    // Inspection.
    std::vector<std::string> Trace() const;
    Json::Value Snapshot() const;
    long long GetChips(long long pid) const;
    long long GetGameId(long long tableId) const;
    int GetStage(long long tableId) const;
    long long GetStartTs(long long tableId) const;
    long long GetTurnPid(long long tableId) const;
    Json::Value GetGameTxns(long long tableId, long long gameId) const;

private:
    // Puts STEP first in the script of every bot at the table.
    void BotsFirst(long long tableId, const char* step);
    struct Hand
    {
        std::vector<int> cards;
        long long bet = 0;
        bool doubled = false;
        bool split = false;
        bool stood = false;
    };

    struct Player
    {
        long long pid = 0;
        std::string token;
        std::string name;
        long long chips = 0;
        int level = 1;
        long long exp = 0;
        bool bot = false;
        long long ownerPid = 0; // for a virtual player: the user who asked for it
        std::set<long long> friends;       // as the game world last said
        std::set<long long> invitedTables; // tables this player was invited to
        std::deque<std::string> script;
        long long tableId = 0;
        bool waiting = true;     // sits out the current hand
        std::vector<Hand> hands;
        bool insured = false;
        long long insuranceStake = 0;
        bool insuranceAnswered = false;
        bool claimed = false;
        bool leaveAfterGame = false;
        long long joinedAt = 0;
        long long lastAction = 0;
        Json::Value playerTxns = Json::Value(Json::arrayValue);
        long long nextPtid = 1;
    };

    struct Claim
    {
        long long chips = 0;
        int exp = 0;
        bool win = false;
        bool claimed = false;
    };

    struct Game
    {
        long long id = 0;
        long long nextGtid = 1;
        Json::Value txns = Json::Value(Json::arrayValue);
        std::map<long long, long long> sn; // pid -> gtid of its latest transaction; 0 table-wide
        std::map<long long, Claim> claims;
        Json::Value finalStatus;
    };

    struct Table
    {
        long long id = 0;
        long long roomId = 0;
        int mode = 0;          // 0 open, 1 friends only, 2 by invitation
        long long openerPid = 0; // who opened a friends-only or private table
        long long minBet = 100;
        int actionTimeout = 10;
        long long seats[5] = {0, 0, 0, 0, 0};
        long long gameId = 0;
        int stage = 0;
        bool dealt = false;
        bool dealerPlayed = false;
        bool insuranceWins = false;
        long long startTs = 0;
        long long stageTs = 0; // when the current stage began
        std::vector<int> dealer;
        int turnSeat = -1;
        int turnHand = 0;
        long long turnTs = 0;
        long long botThinksUntil = 0; // the bot whose turn it is moves at this time of the clock
        long long handScriptPid = 0;  // whose next hand handScript lays out (ScriptNextHand)
        HandLayout handScript;
        std::vector<long long> left;       // players who left during this game
        std::map<long long, Player> leftAsTheyWent; // a dealt hand's leavers, as they left it
        std::unique_ptr<TableShoe> shoe;
        std::map<long long, Game> games;
        long long lastActPid = 0;
        long long lastActTs = 0;
    };

    struct Connection
    {
        std::shared_ptr<ITableConnection> link;
        long long pid = 0;
        long long tableId = 0;
        bool initialised = false;
    };

    struct Refusal
    {
        int code = 0;
        int count = 0;
        double retrySec = 0;
    };

    // All below run under m_mutex.
    long long OpenTableLocked(long long roomId);
    TableReply HandleLocked(const std::string& controller, const std::string& action, const std::string& token,
                            const TableFields& fields);
    TableReply GetTable(Player& who, const TableFields& f);
    TableReply JoinGame(Player& who, const TableFields& f);
    TableReply LeaveGame(Player& who, const TableFields& f, bool afterGame);
    TableReply StartGame(Player& who, const TableFields& f);
    TableReply PerformAct(Player& who, const TableFields& f);
    TableReply ClaimReward(Player& who, const TableFields& f);
    TableReply GetGameStatus(Player& who, const TableFields& f);
    TableReply ListGameTxn(Player& who, const TableFields& f);
    TableReply ListPlayerTxn(Player& who, const TableFields& f);

    TableReply SetBet(Table& t, Player& p, const TableFields& f);
    // Each bot without a bet bets the minimum into txns; the start is planned.
    void BetBots(Table& t, Json::Value& txns);
    TableReply Hit(Table& t, Player& p, int hand);
    TableReply Stand(Table& t, Player& p, int hand);
    TableReply Double(Table& t, Player& p, int hand);
    TableReply Split(Table& t, Player& p, int hand);
    TableReply Insure(Table& t, Player& p, bool buy);
    TableReply NextStage(Table& t, int stage);
    TableReply PlayerIdle(Table& t, Player& who, Player& target, const std::string& further, bool buy);

    Player* PlayerByToken(const std::string& token);
    Player* PlayerById(long long pid);
    Table* TableById(long long id);
    Table* TableOf(const Player& p);
    // Whether pid may sit at t: always at an open table; at another, as SetSocial says.
    bool MayJoinLocked(const Table& t, long long pid) const;
    int SeatOf(const Table& t, long long pid) const;
    bool IsPlaying(const Table& t, const Player& p) const;
    // Whether the player's reward for the table's current hand is claimed.
    bool HasClaimed(const Table& t, const Player& p) const;
    // Ends a played-out hand at once when no one but bots and virtual players sits at the table.
    void EndIfNobodyIsLeft(Table& t);
    // Bet in this game and still holds its hands, seated or left during it.
    bool PlayedIn(const Table& t, const Player& p) const;
    // A socket of the player (of its owner, for a virtual player) is open and initialised at the table.
    bool Present(const Table& t, const Player& p) const;
    void ExpireTable(Table& t);
    bool ActsFor(const Player& who, const Player& target) const;
    TableReply CheckSn(const Table& t, const Player& p, const TableFields& f) const;
    // A number move planned for this action type happens now.
    void MoveSnIfPlanned(Table& t, Player& p, const std::string& type);
    TableReply MoveReply(const Table& t, const Player& p, long long gtid) const;

    void Deal(Table& t);
    void BeginTurns(Table& t);
    void AdvanceTurn(Table& t);
    void RunBots(Table& t);
    void PlayDealer(Table& t);
    void SettleClaims(Table& t);
    void EndGame(Table& t);
    void OpenGame(Table& t);
    void RemoveFromSeat(Table& t, Player& p);

    Json::Value NewAction(const std::string& action) const;
    // Records one transaction of the current game and returns it (not yet pushed).
    Json::Value Record(Table& t, long long pid, const Json::Value& action);
    Json::Value Record(Table& t, Game& g, long long pid, const Json::Value& action);
    Json::Value SnList(const Table& t, const Game& g) const;
    Game& Current(Table& t);
    const Game& Current(const Table& t) const;
    Json::Value PlayerJson(const Table& t, const Player& p) const;
    Json::Value StatusJson(const Table& t) const;
    Json::Value HandsJson(const Player& p) const;
    Json::Value MessageHeader(const Table& t, const std::string& type) const;
    // Pushes, through the fault plan, to every initialised socket at the table.
    void PushGameTxns(Table& t, const Json::Value& txns, long long gameId = 0);
    void PushGameAction(Table& t, const Json::Value& txns);
    void SendToTable(const Table& t, const Json::Value& message, const std::string& what);
    void SendToPlayer(long long pid, const Json::Value& message, const std::string& what);
    void SendGameTxnFrame(const Table& t, long long gameId, const Json::Value& txns, const std::string& what);
    Json::Value PlayerMessage(Player& p, const Json::Value& txns);
    void Log(const std::string& line);

    static std::string Write(const Json::Value& value);
    static long long Field64(const TableFields& f, const std::string& key, long long fallback);
    static bool HasField(const TableFields& f, const std::string& key);

    TableClock& m_clock;
    Options m_options;
    mutable std::mutex m_mutex;
    std::map<long long, Player> m_players;
    std::map<std::string, long long> m_tokens;
    struct Room
    {
        long long minBet = 100;
        int actionTimeout = 10;
    };
    std::map<long long, Room> m_rooms;
    std::map<long long, Table> m_tables;
    std::map<long long, std::function<bool(long long)>> m_invitationOnly;
    std::map<long long, Connection> m_connections;
    long long m_nextPid = 90000000001LL; // above 32 bits on purpose
    long long m_nextTableId;
    long long m_nextGameId;
    long long m_nextConnection = 1;
    std::uint64_t m_shoeSeed;

    int m_dropTxns = 0;
    int m_duplicateTxns = 0;
    bool m_reorderNext = false;
    Json::Value m_heldTxn;
    int m_repeatLater = 0;
    int m_holdPastFrames = 0;
    struct LaterTxn
    {
        long long tableId = 0;
        long long gameId = 0;
        Json::Value txn;
        int framesLeft = 0; // frames of the table still to go out first
        bool alone = false; // sent in a frame of its own, else inside the frame that makes it due
    };
    std::vector<LaterTxn> m_later;
    int m_dropPlayerTxns = 0;
    long long m_nextPgid = 1;
    bool m_withholdLists = false;
    std::map<std::string, Refusal> m_refusals;
    std::map<std::string, int> m_snMoves;
    bool m_overfillJoin = false;

    std::vector<std::string> m_trace;
};

} // namespace testserver
