// The table emulator: the faults a test can make the server show, and what a
// test can inspect of the table's state.
#include "testserver/TableEmulator.h"

namespace testserver {

// ---------------------------------------------------------------- faults and inspection

void TableEmulator::DropGameTxns(int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The count replaces what is left of an earlier one: asking for 3 while 2 are outstanding
    // leaves 3, not 5, and 0 calls the fault off.
    m_dropTxns = count;
}

void TableEmulator::DuplicateGameTxns(int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_duplicateTxns = count;
}

void TableEmulator::ReorderNextGameTxns()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A flag, not a count, so calling twice before a transaction goes out still plans one swap.
    m_reorderNext = true;
}

void TableEmulator::RepeatNextGameTxnInLaterFrame()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Adds up, unlike the counts that are set outright: two calls plan two repeats.
    ++m_repeatLater;
}

void TableEmulator::HoldNextGameTxnPastTwoFrames()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_holdPastFrames;
}

void TableEmulator::DropPlayerTxns(int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dropPlayerTxns = count;
}

void TableEmulator::WithholdListAnswers(bool withhold)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_withholdLists = withhold;
}

int TableEmulator::CloseSockets(long long tableId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int open = 0;
    for (auto& entry : m_connections)
    {
        if (entry.second.tableId == tableId)
        {
            // Only initialised sockets are counted, though every socket at the table is closed.
            open += entry.second.initialised ? 1 : 0;
            // Cleared here because the entry stays in m_connections: Present stops counting the
            // player at once, and a repeated call does not count the same socket again.
            entry.second.initialised = false;
            // Runs with m_mutex held, so a link must not call a locking method of the emulator
            // from within Close.
            entry.second.link->Close();
            Log("socket " + std::to_string(entry.first) + " closed on command");
        }
    }
    return open;
}

void TableEmulator::OverfillNextJoinReply()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_overfillJoin = true;
}

bool TableEmulator::LeaveBot(long long pid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Player* bot = PlayerById(pid);
    // A pid without the bot flag ends up with no table and is refused, so this cannot remove a
    // user.
    Table* t = bot && bot->bot ? TableById(bot->tableId) : nullptr;
    if (!t || SeatOf(*t, pid) < 0)
        return false;
    // The leave is recorded and pushed while the bot still has its seat, and the seat is cleared
    // last. The push goes through the fault plan, so a planned fault can fall on this transaction.
    Json::Value txns(Json::arrayValue);
    txns.append(Record(*t, pid, NewAction("leave")));
    PushGameTxns(*t, txns);
    RemoveFromSeat(*t, *bot);
    Log("bot left pid=" + std::to_string(pid));
    return true;
}

void TableEmulator::RefuseNext(const std::string& what, int errCode, int count, double retrySec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // One plan is kept for each action name; a new one replaces code, count and retry time
    // together, and plans for other names stay.
    m_refusals[what] = Refusal{errCode, count, retrySec};
}

void TableEmulator::ClearRefusals()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refusals.clear();
    // Planned number moves go too, because they also end in a refused request.
    m_snMoves.clear();
}

void TableEmulator::MoveSnBeforeNext(const std::string& what, int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_snMoves[what] = count;
}

// Runs inside a request, under the lock that request already holds.
void TableEmulator::MoveSnIfPlanned(Table& t, Player& p, const std::string& type)
{
    auto planned = m_snMoves.find(type);
    // A used-up plan stays in the map with a count of 0, so finding the entry does not mean that a
    // move is due.
    if (planned == m_snMoves.end() || planned->second <= 0)
        return;
    --planned->second;
    // The free gift of the catalogue, sent to the others at the table: a transaction of the player
    // that is no decision of his.
    Json::Value action = NewAction("send_gift");
    action["frm_pid"] = Json::Value(static_cast<Json::Int64>(p.pid));
    // Set as an array first, so a player alone at the table sends an empty list and not null. With
    // seats 11, 0, 12, 0, 0 and player 11 the list is just 12.
    action["to_pid"] = Json::Value(Json::arrayValue);
    for (long long seat : t.seats)
        if (seat > 0 && seat != p.pid)
            action["to_pid"].append(Json::Value(static_cast<Json::Int64>(seat)));
    action["iid"] = 6;
    action["dur"] = 1800;
    Json::Value txns(Json::arrayValue);
    // Recording under the player's own pid is what moves his number on; the push then tells the
    // table of it.
    txns.append(Record(t, p.pid, action));
    Log("sn moved before " + type + " pid=" + std::to_string(p.pid));
    PushGameTxns(t, txns);
}

void TableEmulator::ClearFaults()
{
    // Covers faults in transactions and listings only. Planned refusals and number moves need
    // ClearRefusals, and an overfilled join reply stays planned.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dropTxns = 0;
    m_duplicateTxns = 0;
    m_reorderNext = false;
    // A transaction held back for a swap is discarded here, not sent late.
    m_heldTxn = Json::Value();
    m_repeatLater = 0;
    m_holdPastFrames = 0;
    m_later.clear();
    m_dropPlayerTxns = 0;
    m_withholdLists = false;
}

std::vector<std::string> TableEmulator::Trace() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_trace;
}

Json::Value TableEmulator::Snapshot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The "tables" and "players" members come into being with their first append, so an emulator
    // without tables has no "tables" member at all.
    Json::Value snapshot(Json::objectValue);
    for (const auto& entry : m_tables)
    {
        const Table& t = entry.second;
        Json::Value table = StatusJson(t);
        table["table_id"] = Json::Value(static_cast<Json::Int64>(t.id));
        table["game_id"] = Json::Value(static_cast<Json::Int64>(t.gameId));
        table["start_ts"] = Json::Value(static_cast<Json::Int64>(t.startTs));
        snapshot["tables"].append(table);
    }
    for (const auto& entry : m_players)
    {
        Json::Value player(Json::objectValue);
        player["pid"] = Json::Value(static_cast<Json::Int64>(entry.first));
        player["chip"] = Json::Value(static_cast<Json::Int64>(entry.second.chips));
        player["level"] = entry.second.level;
        player["table_id"] = Json::Value(static_cast<Json::Int64>(entry.second.tableId));
        snapshot["players"].append(player);
    }
    return snapshot;
}

// The three outputs are written only when the result is true; otherwise they keep the caller's
// values.
bool TableEmulator::SeatedAt(long long pid, long long& tableId, long long& roomId, int& mode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto p = m_players.find(pid);
    if (p == m_players.end())
        return false;
    auto t = m_tables.find(p->second.tableId);
    if (t == m_tables.end() || SeatOf(t->second, pid) < 0)
        return false;
    tableId = t->second.id;
    roomId = t->second.roomId;
    mode = t->second.mode;
    return true;
}

long long TableEmulator::GetChips(long long pid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_players.find(pid);
    return it == m_players.end() ? 0 : it->second.chips;
}

long long TableEmulator::GetGameId(long long tableId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_tables.find(tableId);
    return it == m_tables.end() ? 0 : it->second.gameId;
}

int TableEmulator::GetStage(long long tableId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_tables.find(tableId);
    // -1 stands for an unknown table because 0 is a real stage, the one a new table starts in.
    return it == m_tables.end() ? -1 : it->second.stage;
}

long long TableEmulator::GetStartTs(long long tableId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_tables.find(tableId);
    return it == m_tables.end() ? 0 : it->second.startTs;
}

long long TableEmulator::GetTurnPid(long long tableId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_tables.find(tableId);
    // turnSeat is -1 while it is nobody's turn, so it must be checked before it is used as an
    // index.
    if (it == m_tables.end() || it->second.turnSeat < 0)
        return 0;
    return it->second.seats[it->second.turnSeat];
}

Json::Value TableEmulator::GetGameTxns(long long tableId, long long gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_tables.find(tableId);
    if (it == m_tables.end())
        return Json::Value(Json::arrayValue);
    auto game = it->second.games.find(gameId);
    // An unknown table or game gives an empty array, so callers can loop over the result
    // unchecked. The list is a copy, and transactions recorded later do not show up in it.
    return game == it->second.games.end() ? Json::Value(Json::arrayValue) : game->second.txns;
}

} // namespace testserver
