// The table emulator: the records of the table's actions, the pushes that carry
// them to the seated players, and their sockets.
#include "testserver/TableEmulator.h"
#include "testserver/TableEmulatorPrivate.h"

#include <Poco/NumberParser.h>
#include <sstream>

namespace testserver {

// ---------------------------------------------------------------- records and pushes

Json::Value TableEmulator::NewAction(const std::string& action) const
{
    Json::Value value(Json::objectValue);
    value["action"] = action;
    return value;
}

// An id without a game gets an empty entry here, while the const form below throws. OpenGame
// enters each new gameId before anything is recorded in it.
TableEmulator::Game& TableEmulator::Current(Table& t) { return t.games[t.gameId]; }

const TableEmulator::Game& TableEmulator::Current(const Table& t) const { return t.games.at(t.gameId); }

// Writes to the running game. The form below takes the game as well, because ClaimReward may
// record in one that is already past.
Json::Value TableEmulator::Record(Table& t, long long pid, const Json::Value& action)
{
    return Record(t, Current(t), pid, action);
}

// Numbers an action, stores it in the game and returns it for the caller to push; nothing is sent
// from here.
Json::Value TableEmulator::Record(Table& t, Game& g, long long pid, const Json::Value& action)
{
    const long long gtid = g.nextGtid++;
    // Set before SnList is built, so the record already shows its own number. If nextGtid is 7 and
    // player 12 acts, the record gets gtid 7 and lists 12 with sn 7, and 7 is what CheckSn then
    // expects from him.
    g.sn[pid] = gtid;
    t.lastActPid = pid;
    // ExpireTable measures its grace before the next stage from this time.
    t.lastActTs = m_clock.Now();
    Json::Value txn(Json::objectValue);
    txn["gtid"] = Json::Value(static_cast<Json::Int64>(gtid));
    txn["pid"] = Json::Value(static_cast<Json::Int64>(pid));
    txn["game_action"] = action;
    txn["sn_list"] = SnList(t, g);
    // The game keeps the record whatever the push switches do to it later, so ListGameTxn can
    // still deliver one that was dropped or held.
    g.txns.append(txn);
    std::ostringstream line;
    line << "txn game=" << g.id << " gtid=" << gtid << " pid=" << pid << " action=" << action["action"].asString()
         << " sn=";
    for (const Json::Value& entry : txn["sn_list"])
        line << entry["pid"].asInt64() << ":" << entry["sn"].asInt64() << ",";
    Log(line.str());
    return txn;
}

// The table's own pid 0 comes first, then the occupied seats in order. A player with no record in
// this game is listed with 0, the value CheckSn assumes for him too.
Json::Value TableEmulator::SnList(const Table& t, const Game& g) const
{
    Json::Value list(Json::arrayValue);
    auto add = [&](long long pid) {
        auto it = g.sn.find(pid);
        Json::Value entry(Json::objectValue);
        entry["pid"] = Json::Value(static_cast<Json::Int64>(pid));
        entry["sn"] = Json::Value(static_cast<Json::Int64>(it == g.sn.end() ? 0 : it->second));
        list.append(entry);
    };
    add(0);
    for (long long seat : t.seats)
        if (seat > 0)
            add(seat);
    return list;
}

Json::Value TableEmulator::HandsJson(const Player& p) const
{
    Json::Value hands(Json::arrayValue);
    for (const Hand& h : p.hands)
    {
        Json::Value hand(Json::objectValue);
        hand["cards"] = Json::Value(Json::arrayValue);
        for (int card : h.cards)
            hand["cards"].append(card);
        // After a double this is already the doubled stake, so a reader must not double it again.
        hand["bet"] = Json::Value(static_cast<Json::Int64>(h.bet));
        hand["double"] = h.doubled;
        hands.append(hand);
    }
    return hands;
}

Json::Value TableEmulator::PlayerJson(const Table& t, const Player& p) const
{
    Json::Value player(Json::objectValue);
    player["pid"] = Json::Value(static_cast<Json::Int64>(p.pid));
    player["pname"] = p.name;
    player["chip"] = Json::Value(static_cast<Json::Int64>(p.chips));
    // Negative for a player who has left, as he then has no seat at t.
    player["seat"] = SeatOf(t, p.pid);
    player["wait"] = p.waiting;
    player["insure"] = p.insured;
    player["claimed"] = p.claimed;
    player["hand"] = HandsJson(p);
    return player;
}

// Builds the table as a client may see it. PushGameAction and GetGameStatus send it, and EndGame
// keeps the last one as the game's final status.
Json::Value TableEmulator::StatusJson(const Table& t) const
{
    Json::Value status(Json::objectValue);
    status["stage"] = t.stage;
    status["seat_order"] = Json::Value(Json::arrayValue);
    status["player_list"] = Json::Value(Json::arrayValue);
    status["left_player_list"] = Json::Value(Json::arrayValue);
    for (long long seat : t.seats)
    {
        // Empty seats stay in the list as 0, so the position in seat_order is the seat number;
        // player_list holds only seats with a known player.
        status["seat_order"].append(Json::Value(static_cast<Json::Int64>(seat)));
        auto it = m_players.find(seat);
        if (seat > 0 && it != m_players.end())
            status["player_list"].append(PlayerJson(t, it->second));
    }
    for (long long pid : t.left)
    {
        // The copy made on leaving goes before the live record, which may by now hold a hand from
        // another table. Someone who left before the deal has no copy and is shown from his
        // record.
        auto copy = t.leftAsTheyWent.find(pid);
        auto it = m_players.find(pid);
        if (copy != t.leftAsTheyWent.end())
            status["left_player_list"].append(PlayerJson(t, copy->second));
        else if (it != m_players.end())
            status["left_player_list"].append(PlayerJson(t, it->second));
    }
    Json::Value dealerHand(Json::objectValue);
    dealerHand["cards"] = Json::Value(Json::arrayValue);
    // Between the deal and the dealer's play the hole card is sent as 0. Deal fills both cards
    // before it sets dealt, so index 1 exists here. Before a deal the list is empty.
    if (t.dealt && !t.dealerPlayed)
    {
        dealerHand["cards"].append(0);
        dealerHand["cards"].append(t.dealer[1]);
    }
    else
    {
        for (int card : t.dealer)
            dealerHand["cards"].append(card);
    }
    // The dealer's hand is wrapped in a list, the same shape as a player's hands; append turns the
    // still null value into an array.
    status["dealer"]["hand"].append(dealerHand);
    status["last_act_pid"] = Json::Value(static_cast<Json::Int64>(t.lastActPid));
    status["last_act_ts"] = Json::Value(static_cast<Json::Int64>(t.lastActTs));
    return status;
}

Json::Value TableEmulator::MessageHeader(const Table& t, const std::string& type) const
{
    Json::Value message(Json::objectValue);
    message["msg_type"] = type;
    message["gamble_id"] = kGambleId;
    message["room_id"] = Json::Value(static_cast<Json::Int64>(t.roomId));
    message["table_id"] = Json::Value(static_cast<Json::Int64>(t.id));
    return message;
}

// Sends transactions to the table after passing each through the test switches in a fixed order:
// drop, hold past two frames, hold for reordering, then duplicate and repeat. The first three take
// the transaction out of this frame, so at most one of them applies to it.
void TableEmulator::PushGameTxns(Table& t, const Json::Value& txns, long long gameId)
{
    // Zero means the running game. A claim on an earlier game passes that game's id, so the frame
    // is not labelled with the new one.
    const long long game = gameId ? gameId : t.gameId;
    Json::Value out(Json::arrayValue);
    // Collected apart and added to m_later at the end, so that the frame sent in this call does
    // not count as one of the later frames they wait for.
    std::vector<LaterTxn> added;
    for (const Json::Value& txn : txns)
    {
        const std::string gtid = std::to_string(txn["gtid"].asInt64());
        // The counter goes by transactions, not frames: a push of three with a count of two still
        // sends the third.
        if (m_dropTxns > 0)
        {
            --m_dropTxns;
            Log("drop gtid=" + gtid);
            continue;
        }
        if (m_holdPastFrames > 0)
        {
            --m_holdPastFrames;
            // Two more frames of this table must go out first, and the transaction then travels in
            // a frame of its own.
            added.push_back(LaterTxn{t.id, game, txn, 2, true});
            Log("hold past two frames gtid=" + gtid);
            continue;
        }
        if (m_reorderNext)
        {
            // The held transaction goes out right behind the next one that passes, so gtids 5 and
            // 6 arrive as 6, 5. If nothing follows in this call, it waits for a later push.
            m_reorderNext = false;
            m_heldTxn = txn;
            Log("hold gtid=" + gtid);
            continue;
        }
        out.append(txn);
        if (m_duplicateTxns > 0)
        {
            --m_duplicateTxns;
            out.append(txn);
            Log("duplicate gtid=" + gtid);
        }
        if (m_repeatLater > 0)
        {
            --m_repeatLater;
            added.push_back(LaterTxn{t.id, game, txn, 1, false});
            Log("repeat in a later frame gtid=" + gtid);
        }
        if (!m_heldTxn.isNull())
        {
            out.append(m_heldTxn);
            m_heldTxn = Json::Value();
        }
    }
    // When every transaction was taken out, no frame is sent and the waiting ones are not counted
    // down.
    if (!out.empty())
    {
        // This frame counts for what waits on the table's later frames.
        std::vector<LaterTxn> alone;
        for (auto it = m_later.begin(); it != m_later.end();)
        {
            // The table is compared first, so a frame for one table leaves the counts of the
            // others alone. A count of 2 becomes 1 and stays, then 0 on the second frame and goes
            // out.
            if (it->tableId == t.id && --it->framesLeft <= 0)
            {
                // A frame carries one game's transactions: one of the game before goes out in a
                // frame of its own game.
                if (it->alone || it->gameId != game)
                    alone.push_back(*it);
                else
                    out.append(it->txn);
                it = m_later.erase(it);
            }
            else
                ++it;
        }
        // The frame with the newer transactions goes first, so those sent alone arrive late and
        // out of order.
        SendGameTxnFrame(t, game, out, "game txn");
        for (const LaterTxn& late : alone)
        {
            Json::Value one(Json::arrayValue);
            one.append(late.txn);
            SendGameTxnFrame(t, late.gameId, one, "held back");
        }
    }
    m_later.insert(m_later.end(), added.begin(), added.end());
}

void TableEmulator::SendGameTxnFrame(const Table& t, long long gameId, const Json::Value& txns, const std::string& what)
{
    Json::Value message = MessageHeader(t, "send_game_txn");
    message["game_id"] = Json::Value(static_cast<Json::Int64>(gameId));
    message["game_txn"] = txns;
    SendToTable(t, message, what);
}

// Sends the full status along with the transactions and bypasses the drop and hold switches.
// Callers change the table first, since StatusJson reads it at this moment.
void TableEmulator::PushGameAction(Table& t, const Json::Value& txns)
{
    const Game& g = Current(t);
    Json::Value message = MessageHeader(t, "send_game_action");
    message["game_id"] = Json::Value(static_cast<Json::Int64>(t.gameId));
    message["srv_ts"] = Json::Value(static_cast<Json::Int64>(m_clock.Now()));
    message["start_ts"] = Json::Value(static_cast<Json::Int64>(t.startTs));
    message["turn"] = 0;
    // The newest number given out in this game: with nextGtid at 9 the last record is 8.
    message["last_gtid"] = Json::Value(static_cast<Json::Int64>(g.nextGtid - 1));
    message["game_status"] = StatusJson(t);
    message["game_txn"] = txns;
    SendToTable(t, message, "game action");
}

// The choice goes by the table a socket named in init_ws, not by the seats, so a socket that has
// initialised but whose player has not joined yet gets the pushes too.
void TableEmulator::SendToTable(const Table& t, const Json::Value& message, const std::string& what)
{
    const std::string frame = Write(message);
    int sent = 0;
    for (auto& entry : m_connections)
    {
        if (entry.second.initialised && entry.second.tableId == t.id)
        {
            entry.second.link->Send(frame);
            ++sent;
        }
    }
    std::ostringstream line;
    line << "push " << message["msg_type"].asString() << " game=" << message["game_id"].asInt64() << " gtids=";
    for (const Json::Value& txn : message["game_txn"])
        line << txn["gtid"].asInt64() << ",";
    line << " sockets=" << sent << " (" << what << ")";
    Log(line.str());
}

// Reaches every initialised socket of the player, whichever table it was opened for.
void TableEmulator::SendToPlayer(long long pid, const Json::Value& message, const std::string& what)
{
    const std::string frame = Write(message);
    int sent = 0;
    for (auto& entry : m_connections)
    {
        if (entry.second.initialised && entry.second.pid == pid)
        {
            entry.second.link->Send(frame);
            ++sent;
        }
    }
    std::ostringstream line;
    line << "push " << message["msg_type"].asString() << " to=" << pid << " gtids=";
    // A player message has no game_txn; the lookup in a const value then gives null, and the loop
    // runs zero times.
    for (const Json::Value& txn : message["game_txn"])
        line << txn["gtid"].asInt64() << ",";
    if (message.isMember("player_txn"))
    {
        line << " ptids=";
        for (const Json::Value& txn : message["player_txn"])
            line << txn["ptid"].asInt64() << ",";
    }
    line << " sockets=" << sent << " (" << what << ")";
    Log(line.str());
}

// ---------------------------------------------------------------- socket

long long TableEmulator::ConnectSocket(const std::shared_ptr<ITableConnection>& connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const long long id = m_nextConnection++;
    // The new entry is not initialised, so it gets no pushes before a valid init_ws.
    m_connections[id].link = connection;
    Log("socket " + std::to_string(id) + " open");
    return id;
}

void TableEmulator::OnSocketText(long long connectionId, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_connections.find(connectionId);
    if (it == m_connections.end())
        return;
    Json::Value message;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    // The isObject test must stand before the lookups by name below, because JsonCpp throws when
    // an array or a number is asked for a member.
    if (!Json::parseFromStream(builder, in, &message, &errors) || !message.isObject())
    {
        Log("socket " + std::to_string(connectionId) + " unreadable frame of " + std::to_string(text.size()) +
            " bytes");
        return;
    }
    // Another kind of frame is ignored and the socket stays open, while an init_ws with a bad
    // token or table closes it.
    if (message["msg_type"].asString() != "init_ws" || !message["token"].isString() || !message["tid"].isString())
    {
        Log("socket " + std::to_string(connectionId) + " ignored frame");
        return;
    }
    Player* p = PlayerByToken(message["token"].asString());
    Poco::Int64 tableId = 0;
    // The order matters: tableId is filled by the parse before TableById reads it, and text that
    // is not a number ends the test there.
    if (!p || !Poco::NumberParser::tryParse64(message["tid"].asString(), tableId) || !TableById(tableId))
    {
        // The token is never written to the log.
        Log("socket " + std::to_string(connectionId) + " init_ws refused");
        it->second.link->Close();
        return;
    }
    // A second init_ws on the same socket overwrites these, which moves the socket to the newly
    // named player and table.
    it->second.pid = p->pid;
    it->second.tableId = tableId;
    it->second.initialised = true;
    Json::Value answer(Json::objectValue);
    answer["msg_type"] = "init_ws";
    it->second.link->Send(Write(answer));
    Log("socket " + std::to_string(connectionId) + " init_ws pid=" + std::to_string(p->pid) +
        " table=" + std::to_string(tableId));
}

void TableEmulator::DisconnectSocket(long long connectionId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_connections.erase(connectionId))
        Log("socket " + std::to_string(connectionId) + " closed");
}

} // namespace testserver
