/*
 * Keeps the rooms, players, login tokens and tables of the table server in maps and gives the rest
 * of the emulator its set-up calls and lookups. A room must be added before a table can open in
 * it, and a table must be open before a bot can sit down. The set-up calls take m_mutex and then
 * work through private lookups that expect it to be held already; the mutex is not recursive, so
 * code under the lock must not call a public method that locks. Tables store pids in their seats,
 * not pointers, and a pid or seat of 0 means nobody.
 */
#include "testserver/TableEmulator.h"
#include "testserver/KeepLatest.h"
#include "testserver/TableEmulatorPrivate.h"

#include "testserver/TableRules.h"

#include <Poco/NumberParser.h>

#include <algorithm>
#include <sstream>

namespace testserver {

TableReply TableReply::Error(int code, const std::string& message)
{
    TableReply reply;
    reply.suc = false;
    reply.errCode = code;
    reply.errMsg = message;
    return reply;
}

TableEmulator::TableEmulator(TableClock& clock, const Options& options)
    : m_clock(clock)
    , m_options(options)
    , m_nextTableId(options.firstTableId)
    , m_nextGameId(options.firstGameId)
    , m_shoeSeed(options.seed)
{
}

TableEmulator::~TableEmulator() = default;

// ---------------------------------------------------------------- set-up

void TableEmulator::AddRoom(long long roomId, long long minBet, int actionTimeout)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Adding a room again overwrites its limits, but tables already open keep the values they
    // copied in OpenTableLocked.
    Room& room = m_rooms[roomId];
    room.minBet = minBet;
    room.actionTimeout = actionTimeout;
}

long long TableEmulator::AddUser(const std::string& token, const std::string& name, long long chips, int level)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const long long pid = m_nextPid++;
    Player& p = m_players[pid];
    p.pid = pid;
    p.token = token;
    p.name = name;
    p.chips = chips;
    p.level = level;
    // A token that is already in use moves to the new player; the earlier player stays in
    // m_players but is no longer found by it.
    m_tokens[token] = pid;
    return pid;
}

// Name, chips and level count only when the pid is new. A known player keeps the chips and level
// the table holds for him, and only his token is brought up to date.
void TableEmulator::EnsureUser(const std::string& token, long long pid, const std::string& name, long long chips,
                               int level)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_players.find(pid);
    if (it == m_players.end())
    {
        Player& p = m_players[pid];
        p.pid = pid;
        p.name = name;
        p.chips = chips;
        p.level = level;
        it = m_players.find(pid);
    }
    if (it->second.token != token)
    {
        // The old token leaves the index before the new one enters it, so a player is not found by
        // a token he has replaced.
        m_tokens.erase(it->second.token);
        it->second.token = token;
        m_tokens[token] = pid;
    }
    // Keeps generated pids clear of given ones: after pid 90000000005 the counter stands at
    // 90000000006 or higher, while a small pid leaves it alone.
    if (pid >= m_nextPid)
        m_nextPid = pid + 1;
}

void TableEmulator::SetExp(long long pid, long long exp)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_players.find(pid);
    if (it != m_players.end())
        it->second.exp = exp;
}

int TableEmulator::GetLevel(long long pid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_players.find(pid);
    // 0 marks an unknown player, since a player record starts at level 1.
    return it == m_players.end() ? 0 : it->second.level;
}

long long TableEmulator::GetExp(long long pid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_players.find(pid);
    return it == m_players.end() ? 0 : it->second.exp;
}

long long TableEmulator::OpenTable(long long roomId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return OpenTableLocked(roomId);
}

// Needs m_mutex held. Returns 0 for an unknown room and uses up no table or game id then.
long long TableEmulator::OpenTableLocked(long long roomId)
{
    auto room = m_rooms.find(roomId);
    if (room == m_rooms.end())
        return 0;
    const long long id = m_nextTableId++;
    Table& t = m_tables[id];
    t.id = id;
    t.roomId = roomId;
    t.minBet = room->second.minBet;
    t.actionTimeout = room->second.actionTimeout;
    // The table id is added to the seed so that tables differ: seed 1 and table 7001 give 7002,
    // table 7002 gives 7003. Opening tables in the same order repeats the same seeds.
    t.shoe.reset(new TableShoe(m_shoeSeed + static_cast<std::uint64_t>(id)));
    // The first game exists from the start, so a join made before any deal has a game to be
    // recorded in.
    t.gameId = m_nextGameId++;
    Game& g = t.games[t.gameId];
    g.id = t.gameId;
    Log("table " + std::to_string(id) + " opened in room " + std::to_string(roomId) + " game=" +
        std::to_string(t.gameId));
    return id;
}

long long TableEmulator::AddBot(long long tableId, const std::string& name, long long chips,
                                const std::vector<std::string>& script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Table* t = TableById(tableId);
    if (!t)
        return 0;
    // Takes the lowest free seat; -1 after the loop means the table is full, and then no pid is
    // used up.
    int free = -1;
    for (int i = 0; i < kSeats && free < 0; ++i)
        if (t->seats[i] == 0)
            free = i;
    if (free < 0)
        return 0;
    const long long pid = m_nextPid++;
    Player& p = m_players[pid];
    p.pid = pid;
    p.name = name;
    p.chips = chips;
    p.bot = true;
    p.script.assign(script.begin(), script.end());
    p.tableId = tableId;
    // A bot that arrives after the deal sits out the hand in progress.
    p.waiting = t->dealt;
    p.joinedAt = m_clock.Now();
    t->seats[free] = pid;
    Json::Value txn = Record(*t, pid, NewAction("join"));
    Json::Value txns(Json::arrayValue);
    txns.append(txn);
    PushGameAction(*t, txns);
    return pid;
}

void TableEmulator::ScriptDeck(long long tableId, const std::vector<int>& codes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Table* t = TableById(tableId);
    if (t)
        t->shoe->Script(codes);
}

// Takes m_mutex itself, unlike most private helpers, so the caller must not hold it. Steps pile
// up: two holds before "hit" give "hold", "hold", "hit", and each BotsGo removes one of them per
// bot.
void TableEmulator::BotsFirst(long long tableId, const char* step)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Table* t = TableById(tableId))
        for (long long seat : t->seats)
            if (Player* p = PlayerById(seat))
                if (p->bot)
                    p->script.push_front(step);
}

void TableEmulator::BotsThink(long long tableId)
{
    BotsFirst(tableId, "think");
}

void TableEmulator::BotsHold(long long tableId)
{
    BotsFirst(tableId, "hold");
}

// Deals with two states of a hold: one still at the front of a script is removed, and one already
// running as the table's thinking time is cut short. Either makes the result true.
bool TableEmulator::BotsGo(long long tableId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Table* t = TableById(tableId);
    if (!t)
        return false;
    bool held = false;
    for (long long seat : t->seats)
        if (Player* p = PlayerById(seat))
            if (p->bot && !p->script.empty() && p->script.front() == "hold")
            {
                p->script.pop_front();
                held = true;
            }
    const long long now = m_clock.Now();
    if (t->botThinksUntil > now)
    {
        // Ending the wait at the present moment makes the move due: at clock 100, a bot thinking
        // until 102 is set to 100 before RunBots runs.
        t->botThinksUntil = now;
        RunBots(*t);
        held = true;
    }
    return held;
}

bool TableEmulator::ScriptNextHand(long long pid, HandLayout layout)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Player* p = PlayerById(pid);
    Table* t = p ? TableById(p->tableId) : nullptr;
    // The table id in the player's record is not enough; he must also hold a seat there.
    if (!t || SeatOf(*t, pid) < 0)
        return false;
    // A table has room for one planned hand, so a plan for another player at the same table
    // replaces this one.
    t->handScriptPid = pid;
    t->handScript = std::move(layout);
    return true;
}

void TableEmulator::SetWsPort(int port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_options.wsPort = port;
}

// ---------------------------------------------------------------- lookups

TableEmulator::Player* TableEmulator::PlayerByToken(const std::string& token)
{
    auto it = m_tokens.find(token);
    return it == m_tokens.end() ? nullptr : PlayerById(it->second);
}

TableEmulator::Player* TableEmulator::PlayerById(long long pid)
{
    // Lets callers pass a seat's content directly, since an empty seat holds 0.
    if (pid <= 0)
        return nullptr;
    auto it = m_players.find(pid);
    return it == m_players.end() ? nullptr : &it->second;
}

TableEmulator::Table* TableEmulator::TableById(long long id)
{
    auto it = m_tables.find(id);
    return it == m_tables.end() ? nullptr : &it->second;
}

TableEmulator::Table* TableEmulator::TableOf(const Player& p) { return p.tableId ? TableById(p.tableId) : nullptr; }

int TableEmulator::SeatOf(const Table& t, long long pid) const
{
    // Without this check pid 0 would match the first empty seat.
    if (pid <= 0)
        return -1;
    for (int i = 0; i < kSeats; ++i)
        if (t.seats[i] == pid)
            return i;
    return -1;
}

bool TableEmulator::IsPlaying(const Table& t, const Player& p) const
{
    // The test for an empty list must come before hands[0] is read. The stake on the first hand
    // decides, whatever the other hands hold.
    return SeatOf(t, p.pid) >= 0 && !p.waiting && !p.hands.empty() && p.hands[0].bet > 0;
}

bool TableEmulator::PlayedIn(const Table& t, const Player& p) const
{
    const Player* played = &p;
    if (SeatOf(t, p.pid) < 0)
    {
        // Gone from the table: the hand he left here counts, not his record, which may hold the
        // hand of a table he has sat at since; one gone before the deal left none.
        auto copy = t.leftAsTheyWent.find(p.pid);
        if (copy == t.leftAsTheyWent.end())
            return false;
        played = &copy->second;
    }
    return !played->waiting && !played->hands.empty() && played->hands[0].bet > 0;
}

bool TableEmulator::Present(const Table& t, const Player& p) const
{
    // A virtual player is there while the user who seated it is.
    const long long pid = p.ownerPid ? p.ownerPid : p.pid;
    // One initialised socket at this table is enough; a socket that is only connected, or is at
    // another table, does not count.
    for (const auto& entry : m_connections)
        if (entry.second.initialised && entry.second.pid == pid && entry.second.tableId == t.id)
            return true;
    return false;
}

bool TableEmulator::ActsFor(const Player& who, const Player& target) const
{
    // Works one way only: an owner acts for his virtual player, but the virtual player does not
    // act for its owner.
    return who.pid == target.pid || target.ownerPid == who.pid;
}

void TableEmulator::Log(const std::string& line)
{
    MakeRoom(m_trace);
    m_trace.push_back(line);
}

std::string TableEmulator::Write(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// A field that is missing or is not wholly a number gives the fallback, so "12" yields 12 and
// "12x" the fallback. Callers that must tell absence from a bad value need HasField.
long long TableEmulator::Field64(const TableFields& f, const std::string& key, long long fallback)
{
    auto it = f.find(key);
    Poco::Int64 value = 0;
    if (it == f.end() || !Poco::NumberParser::tryParse64(it->second, value))
        return fallback;
    return value;
}

bool TableEmulator::HasField(const TableFields& f, const std::string& key) { return f.count(key) > 0; }

} // namespace testserver
