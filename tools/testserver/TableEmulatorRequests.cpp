// The table emulator: the table's requests as the server answers them, one
// handler for each controller and action.
#include "testserver/TableEmulator.h"
#include "testserver/TableEmulatorPrivate.h"
#include "testserver/TableRules.h"

#include <Poco/NumberParser.h>

#include <algorithm>

namespace testserver {

// ---------------------------------------------------------------- requests

bool TableEmulator::IsTableAction(const std::string& controller, const std::string& action)
{
    // HandleLocked needs a branch for each game action named here; without one the request would
    // end as an unknown action.
    static const std::set<std::string> kGame = {"get_table",      "join_game",     "leave_game",    "leave_after_game",
                                                "start_game",     "perform_act",   "claim_reward",  "get_game_status",
                                                "list_game_txn",  "list_player_txn", "list_table_txn"};
    if (controller == "game")
        return kGame.count(action) > 0;
    return controller == "user" && action == "update_user_stats";
}

// The one way in for requests: it holds the lock for the whole request, stamps successes and
// refusals alike with the server's time, and logs the refusals. Handlers can therefore return
// early without doing either.
TableReply TableEmulator::Handle(const std::string& controller, const std::string& action, const std::string& token,
                                 const TableFields& fields)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    TableReply reply = HandleLocked(controller, action, token, fields);
    reply.body["srv_ts"] = Json::Value(static_cast<Json::Int64>(m_clock.Now()));
    if (!reply.suc)
        Log("refuse " + action + (fields.count("action_type") ? "/" + fields.at("action_type") : std::string()) +
            " code=" + std::to_string(reply.errCode) + " (" + reply.errMsg + ")");
    return reply;
}

// Refusals ordered by a test come first, then the token, then the handler. An ordered refusal thus
// changes nothing at the table and is given even for an unknown token.
TableReply TableEmulator::HandleLocked(const std::string& controller, const std::string& action,
                                       const std::string& token, const TableFields& fields)
{
    // The moves share the action perform_act, so they are told apart by action_type: a refusal can
    // be set for bj_hit while bj_stand still works.
    const std::string what = action == "perform_act" && fields.count("action_type") ? fields.at("action_type") : action;
    auto refusal = m_refusals.find(what);
    if (refusal != m_refusals.end() && refusal->second.count > 0)
    {
        // Counts down with each use, and at zero the requests go through again.
        --refusal->second.count;
        TableReply reply = TableReply::Error(refusal->second.code, "refused on command");
        if (refusal->second.retrySec > 0)
            reply.body["retry_sec"] = refusal->second.retrySec;
        // Given the same fields as a real refusal from CheckSn, with a current number one above
        // the one sent: 7 comes back as sn 7 and cur_sn 8. Without an sn the pair is -1 and 0.
        if (refusal->second.code == kErrOutOfSync)
        {
            reply.body["sn"] = Json::Value(static_cast<Json::Int64>(Field64(fields, "sn", -1)));
            reply.body["cur_sn"] = Json::Value(static_cast<Json::Int64>(Field64(fields, "sn", -1) + 1));
            reply.body["out_of_sync"] = true;
        }
        return reply;
    }

    Player* who = PlayerByToken(token);
    if (!who)
        return TableReply::Error(kErrRefused, "unknown player");
    // The statistics are logged by size and not kept.
    if (controller == "user")
    {
        Log("stats pid=" + std::to_string(who->pid) + " size=" +
            std::to_string(fields.count("stats_list") ? fields.at("stats_list").size() : 0));
        return TableReply();
    }
    if (action == "get_table")
        return GetTable(*who, fields);
    if (action == "join_game")
        return JoinGame(*who, fields);
    if (action == "leave_game")
        return LeaveGame(*who, fields, false);
    if (action == "leave_after_game")
        return LeaveGame(*who, fields, true);
    if (action == "start_game")
        return StartGame(*who, fields);
    if (action == "perform_act")
        return PerformAct(*who, fields);
    if (action == "claim_reward")
        return ClaimReward(*who, fields);
    if (action == "get_game_status")
        return GetGameStatus(*who, fields);
    if (action == "list_game_txn")
        return ListGameTxn(*who, fields);
    if (action == "list_player_txn")
        return ListPlayerTxn(*who, fields);
    // Answered as a success with nothing in it, before any table is looked up.
    if (action == "list_table_txn")
        return TableReply();
    return TableReply::Error(kErrRefused, "unknown action");
}

// Finds a table for the player or opens one, and returns where to connect. It does not seat him;
// that takes a join_game. A named table, a request with a mode and an open request are handled
// separately below.
TableReply TableEmulator::GetTable(Player& who, const TableFields& f)
{
    const long long roomId = Field64(f, "room_id", 0);
    auto room = m_rooms.find(roomId);
    if (room == m_rooms.end())
        return TableReply::Error(kErrRefused, "no such room");
    const long long wanted = Field64(f, "table_id", 0);
    const int mode = static_cast<int>(Field64(f, "t_mode", 0));
    Table* chosen = nullptr;
    if (wanted > 0)
    {
        chosen = TableById(wanted);
        // The table must also be in the room asked for, so an id from another room is answered as
        // if it did not exist.
        if (!chosen || chosen->roomId != roomId)
            return TableReply::Error(kErrRefused, "no such table");
        // Someone already seated is let back in without the test, so a changed mode or friends
        // list does not shut him out on a reconnect.
        if (SeatOf(*chosen, who.pid) < 0 && !MayJoinLocked(*chosen, who.pid))
            return TableReply::Error(kErrRefused, chosen->mode == 1 ? "friends only" : "private table");
    }
    else if (mode > 0)
    {
        // A table of one's own for friends or invited players, never a stranger's table.
        Table* own = TableOf(who);
        // His own table goes first, so asking again leads back to his seat. It has to match the
        // mode as well, unlike in the open search below.
        if (own && own->roomId == roomId && own->mode == mode)
            chosen = own;
        for (auto it = m_tables.begin(); !chosen && it != m_tables.end(); ++it)
        {
            Table& t = it->second;
            if (t.roomId != roomId || t.mode != mode || !MayJoinLocked(t, who.pid))
                continue;
            // A table counts only if it has a free seat. The first match in the order of m_tables
            // is taken, and both loops stop on it.
            for (int i = 0; i < kSeats && !chosen; ++i)
                if (t.seats[i] == 0)
                    chosen = &t;
        }
    }
    else
    {
        Table* own = TableOf(who);
        // His present table in the room is returned whatever its mode.
        if (own && own->roomId == roomId)
            chosen = own;
        for (auto it = m_tables.begin(); !chosen && it != m_tables.end(); ++it)
        {
            // Tables with a mode are left out, so a player who asks for no mode is not sent to a
            // friends' or private table.
            if (it->second.roomId != roomId || it->second.mode != 0)
                continue;
            for (int i = 0; i < kSeats && !chosen; ++i)
                if (it->second.seats[i] == 0)
                    chosen = &it->second;
        }
    }
    if (!chosen)
    {
        // With nothing suitable a new table is opened. When a mode was asked for, the player
        // becomes its opener, the one whose friends MayJoinLocked admits.
        chosen = TableById(OpenTableLocked(roomId));
        if (mode > 0)
        {
            chosen->mode = mode;
            chosen->openerPid = who.pid;
        }
    }
    TableReply reply;
    reply.body["room_id"] = Json::Value(static_cast<Json::Int64>(roomId));
    reply.body["table_id"] = Json::Value(static_cast<Json::Int64>(chosen->id));
    // A table with mode 0 echoes the mode that was asked for.
    reply.body["t_mode"] = Json::Value(chosen->mode > 0 ? chosen->mode : mode);
    reply.body["ws_host"] = m_options.wsHost;
    reply.body["ws_port"] = m_options.wsPort;
    return reply;
}

// The table's id is added to the seed, so tables get different cards but a run can be repeated:
// seed 1000 gives table 1 the seed 1001 and table 2 the seed 1002. Cards already dealt stay; later
// draws come from the new shoe.
void TableEmulator::Reseed(std::uint64_t seed)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shoeSeed = seed;
    for (auto& t : m_tables)
        t.second.shoe.reset(new TableShoe(m_shoeSeed + static_cast<std::uint64_t>(t.first)));
    Log("shoes seeded with " + std::to_string(seed));
}

// Replaces the table's earlier rule, if it had one. JoinGame calls the function while it holds the
// mutex, so the function must not call a public method of the emulator that locks.
void TableEmulator::SetInvitationOnly(long long tableId, std::function<bool(long long pid)> invited)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_invitationOnly[tableId] = std::move(invited);
}

// Both sets are replaced whole, not added to; an unknown pid is ignored.
void TableEmulator::SetSocial(long long pid, std::set<long long> friends, std::set<long long> invitedTables)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto p = m_players.find(pid);
    if (p == m_players.end())
        return;
    p->second.friends = std::move(friends);
    p->second.invitedTables = std::move(invitedTables);
}

void TableEmulator::SetTableMode(long long tableId, int mode, long long openerPid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Table* t = TableById(tableId))
    {
        t->mode = mode;
        t->openerPid = openerPid;
    }
}

// Mode 0 and the opener pass at once. Others need an invitation or a friendship with the opener,
// and one side's list is enough: if opener 5 lists 9 but 9 lists nobody, 9 may join. The caller
// must hold the mutex.
bool TableEmulator::MayJoinLocked(const Table& t, long long pid) const
{
    if (t.mode == 0 || pid == t.openerPid)
        return true;
    auto p = m_players.find(pid);
    if (p == m_players.end())
        return false;
    if (p->second.invitedTables.count(t.id) > 0)
        return true;
    if (p->second.friends.count(t.openerPid) > 0)
        return true;
    auto opener = m_players.find(t.openerPid);
    return opener != m_players.end() && opener->second.friends.count(pid) > 0;
}

// Seats the player himself or, with ja at 1, a new virtual player that he owns. The refusals come
// before anything is changed, so a refused join leaves the player where he was.
TableReply TableEmulator::JoinGame(Player& who, const TableFields& f)
{
    Table* t = TableById(Field64(f, "table_id", 0));
    if (!t)
        return TableReply::Error(kErrJoinRefused, "no such table");
    const bool forVirtual = Field64(f, "ja", 0) == 1;
    if (!forVirtual && SeatOf(*t, who.pid) < 0 && !MayJoinLocked(*t, who.pid))
        return TableReply::Error(kErrJoinRefused, t->mode == 1 ? "friends only" : "private table");
    auto invitationOnly = m_invitationOnly.find(t->id);
    // Asked only for a player coming in from outside: one already seated gets the repeat answer
    // below, and a virtual player depends on his owner having a seat.
    if (!forVirtual && SeatOf(*t, who.pid) < 0 && invitationOnly != m_invitationOnly.end() &&
        !invitationOnly->second(who.pid))
        return TableReply::Error(kErrJoinRefused, "invitation required");
    Player* joiner = &who;
    if (forVirtual)
    {
        if (SeatOf(*t, who.pid) < 0)
            return TableReply::Error(kErrJoinRefused, "not seated");
    }
    else if (SeatOf(*t, who.pid) >= 0)
    {
        // A repeat join after a reconnect gets the same answer.
        TableReply reply;
        reply.body["game_id"] = Json::Value(static_cast<Json::Int64>(t->gameId));
        // The number of his last record in this game, or 0 without one, so that a move sent with
        // it passes CheckSn.
        reply.body["gtid"] = Json::Value(static_cast<Json::Int64>(Current(*t).sn[who.pid]));
        reply.body["apid"] = 0;
        reply.body["seat_order"] = StatusJson(*t)["seat_order"];
        return reply;
    }
    // The lowest free seat is taken, which also settles the order of cards and turns.
    int free = -1;
    for (int i = 0; i < kSeats && free < 0; ++i)
        if (t->seats[i] == 0)
            free = i;
    // Tested before the old table is left, so that a full table does not cost him the seat he has.
    if (free < 0)
        return TableReply::Error(kErrJoinRefused, "table full");
    if (forVirtual)
    {
        const long long pid = m_nextPid++;
        Player& v = m_players[pid];
        v.pid = pid;
        v.name = "Virtual Player";
        // At least fifty minimum bets, or as much as the owner has if that is more: with a minimum
        // of 100 an owner with 2000 gives 5000, one with 8000 gives 8000. Nothing is taken from
        // the owner.
        v.chips = std::max<long long>(who.chips, TableRules::ChipsTimes(t->minBet, 50));
        v.ownerPid = who.pid;
        joiner = &v;
    }
    else if (Table* old = TableOf(who))
    {
        // A player holds one seat at a time. This must come before his tableId is set below,
        // because RemoveFromSeat sets it to 0; if a hand is running there, its copy stays at the
        // old table for settling.
        RemoveFromSeat(*old, who);
    }
    // Back at the table whose running hand holds his stake: the hand he left here stays his until
    // it is settled. His own record may hold the hand of a table he has sat at since, and a hand
    // he has claimed has nothing left in it: he sits the rest of it out like anyone who sits down.
    const bool stakeHere = !forVirtual && t->dealt && PlayedIn(*t, *joiner) && !HasClaimed(*t, *joiner);
    joiner->tableId = t->id;
    if (stakeHere)
    {
        // Refers to the copy itself, so the fields have to be taken over before the copy is erased
        // further down.
        const Player& was = t->leftAsTheyWent.at(joiner->pid);
        joiner->hands = was.hands;
        joiner->waiting = was.waiting;
        joiner->insured = was.insured;
        joiner->insuranceStake = was.insuranceStake;
        joiner->insuranceAnswered = was.insuranceAnswered;
    }
    else
    {
        // Sitting down in a running hand means waiting for the next one; before the deal he can
        // bet at once.
        joiner->waiting = t->dealt;
        joiner->hands.clear();
        joiner->insured = false;
        joiner->insuranceStake = 0;
        joiner->insuranceAnswered = false;
    }
    // Back in a seat, he must no longer count as a leaver: StatusJson would list him twice, and
    // SettleClaims reads a seated player's live record.
    t->left.erase(std::remove(t->left.begin(), t->left.end(), joiner->pid), t->left.end());
    t->leftAsTheyWent.erase(joiner->pid);
    joiner->joinedAt = m_clock.Now();
    joiner->lastAction = joiner->joinedAt;
    // The seat is filled before the record and the push, so both the sn_list and the pushed status
    // include the newcomer.
    t->seats[free] = joiner->pid;
    Json::Value txn = Record(*t, joiner->pid, NewAction("join"));
    Json::Value txns(Json::arrayValue);
    txns.append(txn);
    PushGameAction(*t, txns);

    TableReply reply;
    reply.body["game_id"] = Json::Value(static_cast<Json::Int64>(t->gameId));
    reply.body["gtid"] = txn["gtid"];
    // Tells the client the pid of the virtual player it may now act for; for his own join it is 0.
    reply.body["apid"] = Json::Value(static_cast<Json::Int64>(forVirtual ? joiner->pid : 0));
    reply.body["seat_order"] = StatusJson(*t)["seat_order"];
    // A one-time test switch: this reply alone lists six seats instead of five.
    if (m_overfillJoin)
    {
        m_overfillJoin = false;
        reply.body["seat_order"].append(Json::Value(0));
        Log("overfilled join reply pid=" + std::to_string(joiner->pid));
    }
    return reply;
}

// Either notes the leave for later, when the player still has a hand in play, or carries it out
// now. A leave before the deal returns the stake; after the deal the hand stays to be settled from
// the copy RemoveFromSeat makes.
TableReply TableEmulator::LeaveGame(Player& who, const TableFields& f, bool afterGame)
{
    // Without a pid the player means himself; with one he may name another player he acts for.
    Player* target = PlayerById(Field64(f, "pid", who.pid));
    if (!target || !ActsFor(who, *target))
        return TableReply::Error(kErrRefused, "not your player");
    Table* t = TableById(Field64(f, "table_id", 0));
    // The duplicate code suits a leave sent twice: the second finds the seat already given up.
    if (!t || SeatOf(*t, target->pid) < 0)
        return TableReply::Error(kErrDuplicate, "not at the table");
    TableReply reply;
    reply.body["pid"] = Json::Value(static_cast<Json::Int64>(target->pid));
    // Read now because the last step can end this game and give the table a new id.
    reply.body["game_id"] = Json::Value(static_cast<Json::Int64>(t->gameId));
    // A player whose reward for this hand is claimed has nothing left in it: he goes at once, as his
    // client leaves the table on that claim.
    if (afterGame && t->dealt && IsPlaying(*t, *target) && !HasClaimed(*t, *target))
    {
        // Nothing is recorded yet, hence the gtid of -1. The leave itself follows on his claim in
        // ClaimReward or else in EndGame.
        target->leaveAfterGame = true;
        reply.body["gtid"] = -1;
        Log("leave after game pid=" + std::to_string(target->pid));
        return reply;
    }
    // Recorded and pushed while he still has the seat, so that his new number is in the record's
    // sn_list.
    Json::Value txn = Record(*t, target->pid, NewAction(afterGame ? "leave_after_game" : "leave"));
    Json::Value txns(Json::arrayValue);
    txns.append(txn);
    PushGameTxns(*t, txns);
    if (!t->dealt && !target->hands.empty() && target->hands[0].bet > 0)
    {
        // Gone before the deal: the stake goes back, the hand is not his.
        target->chips = TableRules::ChipsPlus(target->chips, target->hands[0].bet);
        Log("stake returned pid=" + std::to_string(target->pid) + " chip=" + std::to_string(target->hands[0].bet));
        target->hands.clear();
    }
    RemoveFromSeat(*t, *target);
    reply.body["gtid"] = txn["gtid"];
    // Comes last because it can start the next game, which clears the table's state.
    EndIfNobodyIsLeft(*t);
    return reply;
}

// Looks at the running game only. It is false until SettleClaims has entered the claims, and for a
// claim entered but not yet paid out.
bool TableEmulator::HasClaimed(const Table& t, const Player& p) const
{
    auto game = t.games.find(t.gameId);
    if (game == t.games.end())
        return false;
    auto claim = game->second.claims.find(p.pid);
    return claim != game->second.claims.end() && claim->second.claimed;
}

void TableEmulator::EndIfNobodyIsLeft(Table& t)
{
    // A played-out hand with only the table's bots (and virtual players) left has nobody to end it
    // or to watch its end: the next game opens now instead of after the end's time-out.
    if (t.stage != 3)
        return;
    for (long long seat : t.seats)
    {
        const Player* p = PlayerById(seat);
        // Bots and owned virtual players do not count, as neither would send the request that ends
        // the hand. One seated human is enough to keep the table waiting.
        if (p && !p->bot && p->ownerPid == 0)
            return;
    }
    Log("nobody left, end game=" + std::to_string(t.gameId));
    EndGame(t);
}

// Lets a client start the deal as soon as its planned time has come; ExpireTable does it a grace
// later if no client asks. Of several requests the first deals, and the others are told it is a
// duplicate.
TableReply TableEmulator::StartGame(Player& who, const TableFields& f)
{
    Table* t = TableById(Field64(f, "table_id", 0));
    if (!t || SeatOf(*t, who.pid) < 0)
        return TableReply::Error(kErrRefused, "not seated");
    // The game id is optional. One from an earlier game at this table means the request came late
    // and counts as a duplicate; one the table has not had is a mismatch.
    if (HasField(f, "game_id") && Field64(f, "game_id", 0) != t->gameId)
        return TableReply::Error(t->games.count(Field64(f, "game_id", 0)) ? kErrDuplicate : kErrGameMismatch,
                                 "game id mismatch");
    if (t->dealt)
        return TableReply::Error(kErrDuplicate, "already started");
    // Without a bet no start is planned, so this also refuses a deal to an empty betting round.
    if (t->startTs == 0 || m_clock.Now() < t->startTs)
        return TableReply::Error(kErrRefused, "too early");
    Deal(*t);
    return TableReply();
}

// The checks run from the general to the particular: table, game, target, right to act, sequence
// number, then the move's own rules. Stage changes and idle reports branch off before the right to
// act is tested, since they do not concern the sender's own player.
TableReply TableEmulator::PerformAct(Player& who, const TableFields& f)
{
    Table* t = TableById(Field64(f, "table_id", 0));
    if (!t)
        return TableReply::Error(kErrRefused, "no such table");
    const long long gameId = Field64(f, "game_id", 0);
    if (gameId != t->gameId)
        return TableReply::Error(t->games.count(gameId) ? kErrDuplicate : kErrGameMismatch, "game id mismatch");
    const std::string type = f.count("action_type") ? f.at("action_type") : std::string();
    if (type == "bj_next_stage")
    {
        // A seat is all it takes to ask for the next stage; NextStage decides whether the stage is
        // due.
        if (SeatOf(*t, who.pid) < 0)
            return TableReply::Error(kErrRefused, "not seated");
        Poco::Int64 stage = 0;
        if (!f.count("stage") || !Poco::NumberParser::tryParse64(f.at("stage"), stage))
            return TableReply::Error(kErrRefused, "no stage");
        return NextStage(*t, static_cast<int>(stage));
    }
    Player* target = PlayerById(Field64(f, "pid", 0));
    if (!target || SeatOf(*t, target->pid) < 0)
        return TableReply::Error(kErrRefused, "no such player at the table");
    // Must stand before ActsFor, because the reporter by definition speaks about a player who is
    // not his.
    if (type == "bj_player_idle")
    {
        const std::string further = f.count("further_act") ? f.at("further_act") : std::string();
        return PlayerIdle(*t, who, *target, further, Field64(f, "cfm_insure", 0) == 1);
    }
    if (!ActsFor(who, *target))
        return TableReply::Error(kErrRefused, "not your player");
    MoveSnIfPlanned(*t, *target, type);
    // Tested before the move, because the move's record gives the player a new number.
    TableReply sn = CheckSn(*t, *target, f);
    if (!sn.suc)
        return sn;
    // A request without a hand number means the first hand, the one a player has before a split.
    const int hand = static_cast<int>(Field64(f, "hand", 0));
    if (type == "bj_set_bet")
        return SetBet(*t, *target, f);
    if (type == "bj_hit")
        return Hit(*t, *target, hand);
    if (type == "bj_stand")
        return Stand(*t, *target, hand);
    if (type == "bj_double")
        return Double(*t, *target, hand);
    if (type == "bj_split")
        return Split(*t, *target, hand);
    if (type == "bj_insure")
        return Insure(*t, *target, Field64(f, "cfm_insure", 0) == 1);
    return TableReply::Error(kErrRefused, "unknown action type");
}

// Compares the number sent with the gtid of the player's last record in the running game. If that
// is 12 and he sends 11, he missed something, and the refusal returns 11 and 12. A higher number
// is refused too. A request without sn passes.
TableReply TableEmulator::CheckSn(const Table& t, const Player& p, const TableFields& f) const
{
    if (!HasField(f, "sn"))
        return TableReply();
    const long long sent = Field64(f, "sn", -1);
    const Game& g = Current(t);
    auto it = g.sn.find(p.pid);
    const long long current = it == g.sn.end() ? 0 : it->second;
    if (sent == current)
        return TableReply();
    TableReply reply = TableReply::Error(kErrOutOfSync, "out of sync");
    reply.body["sn"] = Json::Value(static_cast<Json::Int64>(sent));
    reply.body["cur_sn"] = Json::Value(static_cast<Json::Int64>(current));
    reply.body["out_of_sync"] = true;
    return reply;
}

// Returns the player's hands in full, along with the gtid of the record that was pushed for the
// same move.
TableReply TableEmulator::MoveReply(const Table&, const Player& p, long long gtid) const
{
    TableReply reply;
    reply.body["gtid"] = Json::Value(static_cast<Json::Int64>(gtid));
    reply.body["hand"] = HandsJson(p);
    return reply;
}

// Plans the start and places the minimum bet for each bot that has none and can afford it. The
// records are added to txns for the caller to push in one frame.
void TableEmulator::BetBots(Table& t, Json::Value& txns)
{
    // The first bet starts the countdown: at time 100 with a startDelay of 10, StartGame deals
    // from 110 on.
    t.startTs = m_clock.Now() + m_options.startDelay;
    for (long long seat : t.seats)
    {
        Player* bot = PlayerById(seat);
        if (!bot || !bot->bot || (!bot->hands.empty() && bot->hands[0].bet > 0) || bot->chips < t.minBet)
            continue;
        bot->chips -= t.minBet;
        bot->hands.assign(1, Hand());
        bot->hands[0].bet = t.minBet;
        bot->waiting = false;
        Json::Value botBet = NewAction("set_bet");
        botBet["bet_amount"] = Json::Value(static_cast<Json::Int64>(t.minBet));
        txns.append(Record(t, bot->pid, botBet));
    }
}

// Opens the betting with bots alone, without a human's bet. It returns false if a start is already
// planned, a hand is running or no bot can bet.
bool TableEmulator::BotsBet(long long tableId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Table* t = TableById(tableId);
    if (!t || t->dealt || t->stage != 0 || t->startTs != 0)
        return false;
    Json::Value txns(Json::arrayValue);
    BetBots(*t, txns);
    if (txns.empty())
    {
        // BetBots has set a start even though nobody bet; it is taken back so that no hand is
        // dealt without players.
        t->startTs = 0;
        return false;
    }
    PushGameAction(*t, txns);
    return true;
}

// Takes the stake from the chips at once, so the player's chips show what he has left to play
// with. The table's first bet also starts the countdown and brings in the bots.
TableReply TableEmulator::SetBet(Table& t, Player& p, const TableFields& f)
{
    if (t.dealt || t.stage != 0)
        return TableReply::Error(kErrRefused, "betting is over");
    // One bet for each hand: it cannot be raised or replaced once placed.
    if (!p.hands.empty() && p.hands[0].bet > 0)
        return TableReply::Error(kErrRefused, "already bet");
    Poco::Int64 amount = 0;
    if (!f.count("bet_amount") || !Poco::NumberParser::tryParse64(f.at("bet_amount"), amount))
        return TableReply::Error(kErrRefused, "no bet");
    // Both ends are allowed: with a minimum of 100 and 500 chips, bets from 100 to 500 pass, the
    // last one leaving nothing for a double or a split.
    if (amount < t.minBet || amount > p.chips)
        return TableReply::Error(kErrRefused, "bet out of range");
    p.chips -= amount;
    p.hands.assign(1, Hand());
    p.hands[0].bet = amount;
    p.waiting = false;
    p.lastAction = m_clock.Now();
    Json::Value action = NewAction("set_bet");
    action["bet_amount"] = Json::Value(static_cast<Json::Int64>(amount));
    Json::Value txns(Json::arrayValue);
    // Recorded ahead of the bots' bets, so the player's gtid is the lower one; it is kept apart
    // because the reply must name this record.
    Json::Value own = Record(t, p.pid, action);
    txns.append(own);
    // The first bet sets the start time, so the full action with start_ts goes out. Later bets do
    // not change it and need only their transaction.
    if (t.startTs == 0)
    {
        BetBots(t, txns);
        PushGameAction(t, txns);
    }
    else
    {
        PushGameTxns(t, txns);
    }
    return MoveReply(t, p, own["gtid"].asInt64());
}

// Adds one card and leaves the turn with the hand, even at 21 or above: a Stand has to follow,
// from the client, the bot or the time-out. The turn's clock is not restarted, so the time limit
// covers the hand's moves together.
TableReply TableEmulator::Hit(Table& t, Player& p, int hand)
{
    // The seat is tested for -1 before it is used as an index. The hand must be the one whose turn
    // it is, so split hands are played in order.
    if (t.stage != 2 || t.turnSeat < 0 || t.seats[t.turnSeat] != p.pid || hand != t.turnHand)
        return TableReply::Error(kErrRefused, "not this hand's turn");
    Hand& h = p.hands[hand];
    // A hand that has stood, doubled, reached a hard total of 21 or holds six cards takes no more.
    if (h.stood || h.doubled || TableRules::HardTotal(h.cards) >= 21 || h.cards.size() >= 6)
        return TableReply::Error(kErrRefused, "hand cannot take a card");
    const int card = t.shoe->Draw();
    h.cards.push_back(card);
    p.lastAction = m_clock.Now();
    Json::Value action = NewAction("hit");
    action["cards"].append(card);
    action["hand"] = hand;
    Json::Value txns(Json::arrayValue);
    Json::Value txn = Record(t, p.pid, action);
    txns.append(txn);
    PushGameTxns(t, txns);
    return MoveReply(t, p, txn["gtid"].asInt64());
}

// The move that ends a hand and passes the turn on. It has no limits beyond being the hand whose
// turn it is, so RunBots and the time-out can use it to finish a hand in any state.
TableReply TableEmulator::Stand(Table& t, Player& p, int hand)
{
    if (t.stage != 2 || t.turnSeat < 0 || t.seats[t.turnSeat] != p.pid || hand != t.turnHand)
        return TableReply::Error(kErrRefused, "not this hand's turn");
    p.hands[hand].stood = true;
    p.lastAction = m_clock.Now();
    Json::Value action = NewAction("stand");
    action["hand"] = hand;
    Json::Value txns(Json::arrayValue);
    Json::Value txn = Record(t, p.pid, action);
    txns.append(txn);
    PushGameTxns(t, txns);
    // Follows the push, so clients have the stand before any record of the next player's moves.
    AdvanceTurn(t);
    TableReply reply = MoveReply(t, p, txn["gtid"].asInt64());
    // Comes after the reply is built: a bot that is next plays here, and its moves reach the
    // clients by push, not in this answer.
    RunBots(t);
    return reply;
}

// Takes a second stake and one card. With 300 chips and a bet of 100 the player keeps 200 and the
// bet becomes 200. The turn stays until a Stand, which is the only move left for this hand.
TableReply TableEmulator::Double(Table& t, Player& p, int hand)
{
    if (t.stage != 2 || t.turnSeat < 0 || t.seats[t.turnSeat] != p.pid || hand != t.turnHand)
        return TableReply::Error(kErrRefused, "not this hand's turn");
    Hand& h = p.hands[hand];
    // The chips must cover the whole second stake, as there is no double for less.
    if (h.cards.size() != 2 || h.doubled || p.chips < h.bet)
        return TableReply::Error(kErrRefused, "cannot double");
    p.chips -= h.bet;
    h.bet = TableRules::ChipsTimes(h.bet, 2);
    h.doubled = true;
    const int card = t.shoe->Draw();
    h.cards.push_back(card);
    p.lastAction = m_clock.Now();
    Json::Value action = NewAction("double");
    action["cards"].append(card);
    action["hand"] = hand;
    action["bet_amount"] = Json::Value(static_cast<Json::Int64>(h.bet));
    Json::Value txns(Json::arrayValue);
    Json::Value txn = Record(t, p.pid, action);
    txns.append(txn);
    PushGameTxns(t, txns);
    return MoveReply(t, p, txn["gtid"].asInt64());
}

// Makes two hands of one pair, each with its own full stake. Cards a and b with draws c and d
// become a, c in the old hand and b, d in the new one. The turn stays with the old hand.
TableReply TableEmulator::Split(Table& t, Player& p, int hand)
{
    if (t.stage != 2 || t.turnSeat < 0 || t.seats[t.turnSeat] != p.pid || hand != t.turnHand)
        return TableReply::Error(kErrRefused, "not this hand's turn");
    // Four hands are the limit, so three splits at most.
    if (!TableRules::CanSplit(p.hands[hand].cards) || p.hands.size() >= 4 || p.chips < p.hands[hand].bet)
        return TableReply::Error(kErrRefused, "cannot split");
    Hand second;
    second.bet = p.hands[hand].bet;
    second.split = true;
    // The second card is copied before pop_back takes it off the old hand.
    second.cards.push_back(p.hands[hand].cards[1]);
    p.hands[hand].cards.pop_back();
    p.hands[hand].split = true;
    p.chips -= second.bet;
    const int first = t.shoe->Draw();
    const int other = t.shoe->Draw();
    p.hands[hand].cards.push_back(first);
    second.cards.push_back(other);
    // The new hand goes to the end, so its index is the size less one: splitting hand 0 of two
    // makes hand 2. AdvanceTurn reaches it because it counts the hands anew. The push_back may
    // move the hands in memory, which is why this method uses p.hands[hand] and keeps no
    // reference.
    p.hands.push_back(second);
    p.lastAction = m_clock.Now();
    Json::Value action = NewAction("split");
    action["cards"].append(first);
    action["hand"] = hand;
    action["split_cards"].append(other);
    action["split_hand"] = static_cast<int>(p.hands.size() - 1);
    Json::Value txns(Json::arrayValue);
    Json::Value txn = Record(t, p.pid, action);
    txns.append(txn);
    PushGameTxns(t, txns);
    return MoveReply(t, p, txn["gtid"].asInt64());
}

// Records the answer to the insurance question, yes or no. NextStage leaves stage 1 only when
// everyone playing has answered, so a refusal to buy has to be recorded as well.
TableReply TableEmulator::Insure(Table& t, Player& p, bool buy)
{
    if (t.stage != 1 || !IsPlaying(t, p))
        return TableReply::Error(kErrRefused, "no insurance now");
    if (p.insuranceAnswered)
        return TableReply::Error(kErrDuplicate, "already answered");
    // Half the bet, rounded down: a bet of 25 is insured for 12.
    const long long stake = p.hands[0].bet / 2;
    // Checked before the answer is marked, so a player short of chips can still decline.
    if (buy && p.chips < stake)
        return TableReply::Error(kErrRefused, "not enough chips");
    p.insuranceAnswered = true;
    p.insured = buy;
    if (buy)
    {
        p.chips -= stake;
        p.insuranceStake = stake;
    }
    p.lastAction = m_clock.Now();
    Json::Value action = NewAction("insure");
    action["cfm_insure"] = buy;
    Json::Value txns(Json::arrayValue);
    Json::Value txn = Record(t, p.pid, action);
    txns.append(txn);
    PushGameTxns(t, txns);
    return MoveReply(t, p, txn["gtid"].asInt64());
}

// Moves the hand forward: 2 ends the insurance question, 3 ends the players' turns, 4 ends the
// game. Each step is refused until the one before is finished. For 2 and 3 a request that comes
// too late is called a duplicate, so several clients may ask and the first one is served.
TableReply TableEmulator::NextStage(Table& t, int stage)
{
    Json::Value txns(Json::arrayValue);
    Json::Value next = NewAction("next");
    TableReply reply;
    if (stage == 2)
    {
        if (t.stage > 1)
            return TableReply::Error(kErrDuplicate, "stage already passed");
        if (t.stage != 1)
            return TableReply::Error(kErrRefused, "no insurance stage");
        for (long long seat : t.seats)
        {
            Player* p = PlayerById(seat);
            if (p && IsPlaying(t, *p) && !p->insuranceAnswered)
                return TableReply::Error(kErrRefused, "insurance not answered by all");
        }
        // A dealer's natural decides the hand at once: stage 2 is skipped and nobody gets a turn.
        // The flag is set before PlayDealer, because its SettleClaims pays the insurance by it.
        if (TableRules::IsDealerNatural(t.dealer))
        {
            t.insuranceWins = true;
            next["stage"] = 3;
            t.stage = 3;
            t.stageTs = m_clock.Now();
            txns.append(Record(t, 0, next));
            reply.body["gtid"] = txns[0]["gtid"];
            // The stage change is pushed ahead of the dealer's cards, so clients are in stage 3
            // when the deal action comes.
            PushGameTxns(t, txns);
            PlayDealer(t);
            return reply;
        }
        next["stage"] = 2;
        t.stage = 2;
        t.stageTs = m_clock.Now();
        txns.append(Record(t, 0, next));
        reply.body["gtid"] = txns[0]["gtid"];
        PushGameTxns(t, txns);
        // The turn is set after the stage is pushed and before RunBots, which does nothing while
        // turnSeat is -1.
        BeginTurns(t);
        RunBots(t);
        return reply;
    }
    if (stage == 3)
    {
        if (t.stage > 2)
            return TableReply::Error(kErrDuplicate, "dealer already played");
        // A turnSeat of -1 in stage 2 means the last hand has stood or its player has left.
        if (t.stage != 2 || t.turnSeat >= 0)
            return TableReply::Error(kErrRefused, "players still to play");
        next["stage"] = 3;
        t.stage = 3;
        t.stageTs = m_clock.Now();
        txns.append(Record(t, 0, next));
        reply.body["gtid"] = txns[0]["gtid"];
        PushGameTxns(t, txns);
        PlayDealer(t);
        return reply;
    }
    if (stage == 4)
    {
        if (t.stage != 3)
            return TableReply::Error(kErrRefused, "hand not finished");
        // The end action will get this number as EndGame's first record. It has to be read
        // beforehand, because afterwards the current game is the next one, with its own count.
        const long long gtid = Current(t).nextGtid;
        EndGame(t);
        reply.body["gtid"] = Json::Value(static_cast<Json::Int64>(gtid));
        return reply;
    }
    return TableReply::Error(kErrRefused, "unknown stage");
}

// Lets a seated player have the server act for another whose time is up: stand, decline insurance
// or leave. The last parameter has no name because an idle player's insurance is declined whatever
// the report says.
TableReply TableEmulator::PlayerIdle(Table& t, Player& who, Player& target, const std::string& further, bool)
{
    // Only a player seated at this table may report another one, and only once the target's time is up.
    if (SeatOf(t, who.pid) < 0)
        return TableReply::Error(kErrRefused, "reporter not seated");
    if (who.pid == target.pid)
        return TableReply::Error(kErrRefused, "cannot report oneself");
    const long long now = m_clock.Now();
    if (further == "bj_stand")
    {
        // A target who has moved on in the meantime gives a duplicate, not a refusal: the report
        // was overtaken.
        if (t.stage != 2 || t.turnSeat < 0 || t.seats[t.turnSeat] != target.pid)
            return TableReply::Error(kErrDuplicate, "not the target's turn");
        // For a turn begun at 100 with a limit of 20 a report counts from 120. ExpireTable waits
        // kServerGrace longer before it acts without one.
        if (now < t.turnTs + t.actionTimeout)
            return TableReply::Error(kErrNotDue, "target still has time");
        Log("idle stand pid=" + std::to_string(target.pid) + " by=" + std::to_string(who.pid));
        return Stand(t, target, t.turnHand);
    }
    if (further == "bj_insure")
    {
        if (t.stage != 1 || !IsPlaying(t, target) || target.insuranceAnswered)
            return TableReply::Error(kErrDuplicate, "nothing to answer");
        // The limit runs from the start of the insurance stage, as the question is put to everyone
        // at once.
        if (now < t.stageTs + t.actionTimeout)
            return TableReply::Error(kErrNotDue, "target still has time");
        Log("idle insurance declined pid=" + std::to_string(target.pid) + " by=" + std::to_string(who.pid));
        return Insure(t, target, false);
    }
    if (further == "bj_leave")
    {
        // Someone with a hand in play cannot be put out; his turns are ended with bj_stand
        // instead.
        if (IsPlaying(t, target) && t.dealt)
            return TableReply::Error(kErrRefused, "target is playing");
        // The later of the two times counts: joined at 100, last move at 130 and a limit of 20
        // give 150.
        if (now < std::max(target.joinedAt, target.lastAction) + t.actionTimeout)
            return TableReply::Error(kErrNotDue, "target still has time");
        Json::Value txns(Json::arrayValue);
        // Recorded before the seat is emptied, so the leaver's number still appears in the
        // sn_list.
        Json::Value txn = Record(t, target.pid, NewAction("leave"));
        txns.append(txn);
        PushGameTxns(t, txns);
        Log("idle leave pid=" + std::to_string(target.pid) + " by=" + std::to_string(who.pid));
        RemoveFromSeat(t, target);
        TableReply reply;
        reply.body["gtid"] = txn["gtid"];
        return reply;
    }
    return TableReply::Error(kErrRefused, "unknown further action");
}

// Pays out what SettleClaims stored. The game is looked up by the id in the request, not taken as
// the current one, so a hand can be claimed after the table has moved on or the player has left
// it.
TableReply TableEmulator::ClaimReward(Player& who, const TableFields& f)
{
    Table* t = TableById(Field64(f, "table_id", 0));
    if (!t)
        return TableReply::Error(kErrRefused, "no such table");
    auto game = t->games.find(Field64(f, "game_id", 0));
    if (game == t->games.end())
        return TableReply::Error(kErrGameMismatch, "no such game");
    Player* target = PlayerById(Field64(f, "pid", who.pid));
    if (!target || !ActsFor(who, *target))
        return TableReply::Error(kErrRefused, "not your player");
    auto claim = game->second.claims.find(target->pid);
    if (claim == game->second.claims.end())
        return TableReply::Error(kErrRefused, "nothing to claim");
    if (claim->second.claimed)
        return TableReply::Error(kErrDuplicate, "already claimed");
    // A missing chip or exp counts as -1, so it is not mistaken for a claim of 0.
    const long long chips = Field64(f, "chip", -1);
    const long long exp = Field64(f, "exp", -1);
    const bool win = Field64(f, "win", 0) != 0;
    Log("claim pid=" + std::to_string(target->pid) + " game=" + std::to_string(game->first) +
        " asked chip=" + std::to_string(chips) + " exp=" + std::to_string(exp) + " win=" + std::to_string(win) +
        " computed chip=" + std::to_string(claim->second.chips) + " exp=" + std::to_string(claim->second.exp) +
        " win=" + std::to_string(claim->second.win));
    // The client works out the result by itself, and the claim is paid only if chips, exp and win
    // agree exactly with the server's. After a mismatch the claim stays open for another try.
    if (chips != claim->second.chips || exp != claim->second.exp || win != claim->second.win)
        return TableReply::Error(kErrRefused, "claim does not match the hand");
    // Marked together with the payment, so a repeated request ends as a duplicate above and is not
    // paid again.
    claim->second.claimed = true;
    target->chips = TableRules::ChipsPlus(target->chips, claim->second.chips);
    target->exp += claim->second.exp;
    // One level for every 50 exp, starting at 1: 120 exp give 1 + 2 = level 3. A player whose
    // level is already higher keeps it.
    const int level = 1 + static_cast<int>(target->exp / 50);
    if (level > target->level)
        target->level = level;
    Json::Value action = NewAction("claim_reward");
    action["reward"]["chip"] = Json::Value(static_cast<Json::Int64>(claim->second.chips));
    action["reward"]["exp"] = claim->second.exp;
    action["level"] = target->level;
    // Goes into the claimed game's own records and takes its next gtid, even when another game is
    // running at the table.
    Json::Value txn = Record(*t, game->second, target->pid, action);
    Json::Value txns(Json::arrayValue);
    txns.append(txn);
    PushGameTxns(*t, txns, game->first);
    // A leave asked for the end of this hand happens on its claim: the client leaves the table on
    // it, and a seat kept to the table's end would be found taken by his next join.
    if (target->leaveAfterGame && game->first == t->gameId && SeatOf(*t, target->pid) >= 0)
    {
        Json::Value leave(Json::arrayValue);
        leave.append(Record(*t, target->pid, NewAction("leave_after_game")));
        PushGameTxns(*t, leave);
        RemoveFromSeat(*t, *target);
        // If he was the last human, the finished hand ends here and the table's gameId changes, so
        // the lines below name the claimed game by game->first.
        EndIfNobodyIsLeft(*t);
    }

    TableReply reply;
    reply.body["pid"] = Json::Value(static_cast<Json::Int64>(target->pid));
    reply.body["game_id"] = Json::Value(static_cast<Json::Int64>(game->first));
    reply.body["gtid"] = txn["gtid"];
    reply.body["level"] = target->level;
    reply.body["next_game_id"] =
        Json::Value(static_cast<Json::Int64>(game->first == t->gameId ? t->gameId + 1 : t->gameId));
    return reply;
}

// Without a game_id the running game is meant. Its status is built from the table as it stands,
// while a past game has the one EndGame stored.
TableReply TableEmulator::GetGameStatus(Player&, const TableFields& f)
{
    Table* t = TableById(Field64(f, "table_id", 0));
    if (!t)
        return TableReply::Error(kErrRefused, "no such table");
    const long long gameId = Field64(f, "game_id", t->gameId);
    auto game = t->games.find(gameId);
    if (game == t->games.end())
        return TableReply::Error(kErrGameMismatch, "no such game");
    TableReply reply;
    const Json::Value status = gameId == t->gameId ? StatusJson(*t) : game->second.finalStatus;
    for (const std::string& key : status.getMemberNames())
        reply.body[key] = status[key];
    // Read at the top level by the table and nested by the recovery of an interrupted hand.
    reply.body["get_game_status"]["game_status"] = status;
    return reply;
}

// The transactions go out over the player's sockets and not in the reply, which is empty on
// success. They come from the game's stored records and bypass the push switches, so this fills
// gaps left by dropped or held ones.
TableReply TableEmulator::ListGameTxn(Player& who, const TableFields& f)
{
    const long long gameId = Field64(f, "game_id", 0);
    // No game id, or 0, is answered as a success with nothing sent.
    if (gameId == 0)
        return TableReply();
    Table* t = TableById(Field64(f, "table_id", 0));
    if (!t)
        return TableReply::Error(kErrRefused, "no such table");
    auto game = t->games.find(gameId);
    if (game == t->games.end())
        return TableReply::Error(kErrGameMismatch, "no such game");
    // Placed after the checks: wrong tables and games are still refused, while a valid request
    // succeeds without its list arriving.
    if (m_withholdLists)
    {
        Log("withhold list game=" + std::to_string(gameId));
        return TableReply();
    }
    const long long after = Field64(f, "gtid", 0);
    Json::Value message = MessageHeader(*t, "send_game_txn");
    message["game_id"] = Json::Value(static_cast<Json::Int64>(gameId));
    // Set as an array up front, so a client that is up to date gets a message with an empty list.
    message["game_txn"] = Json::Value(Json::arrayValue);
    for (const Json::Value& txn : game->second.txns)
        if (txn["gtid"].asInt64() > after)
            message["game_txn"].append(txn);
    SendToPlayer(who.pid, message, "list");
    return TableReply();
}

// The same catch-up for the player's own transactions, such as gifts. They are numbered by ptid
// and belong to the player, so no table or game is asked for.
TableReply TableEmulator::ListPlayerTxn(Player& who, const TableFields& f)
{
    if (m_withholdLists)
    {
        Log("withhold player list pid=" + std::to_string(who.pid));
        return TableReply();
    }
    const long long after = Field64(f, "ptid", 0);
    Json::Value txns(Json::arrayValue);
    for (const Json::Value& txn : who.playerTxns)
        if (txn["ptid"].asInt64() > after)
            txns.append(txn);
    SendToPlayer(who.pid, PlayerMessage(who, txns), "player list");
    return TableReply();
}

// A player without a table still gets his message, but with no room_id or table_id in it.
Json::Value TableEmulator::PlayerMessage(Player& p, const Json::Value& txns)
{
    Table* t = TableOf(p);
    Json::Value message(Json::objectValue);
    if (t)
        message = MessageHeader(*t, "send_player_action");
    else
    {
        message["msg_type"] = "send_player_action";
        message["gamble_id"] = kGambleId;
    }
    message["player_id"] = Json::Value(static_cast<Json::Int64>(p.pid));
    message["player_txn"] = txns;
    return message;
}

// Stores a gift with the receiver and pushes it to his sockets. It returns the transaction's ptid,
// or 0 if there is no such receiver. The giver's pid is passed on without being looked up.
long long TableEmulator::GiveGift(long long fromPid, long long toPid, long long itemId, int duration, long long pgid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Player* to = PlayerById(toPid);
    if (!to)
        return 0;
    Json::Value action(Json::objectValue);
    action["action"] = "recv_gift";
    // A pgid above 0 is used as given; otherwise the emulator takes its next number, and the
    // counter moves only in that case.
    action["pgid"] = Json::Value(static_cast<Json::Int64>(pgid > 0 ? pgid : m_nextPgid++));
    action["frm_pid"] = Json::Value(static_cast<Json::Int64>(fromPid));
    action["to_pid"] = Json::Value(static_cast<Json::Int64>(toPid));
    action["iid"] = Json::Value(static_cast<Json::Int64>(itemId));
    action["dur"] = duration;
    // Counted for each player separately, so a ptid is unique only together with its player.
    const long long ptid = to->nextPtid++;
    Json::Value txn(Json::objectValue);
    txn["ptid"] = Json::Value(static_cast<Json::Int64>(ptid));
    txn["player_action"] = action;
    // Stored before the drop switch is looked at, so a gift whose push is dropped can still be
    // fetched with list_player_txn.
    to->playerTxns.append(txn);
    if (m_dropPlayerTxns > 0)
    {
        --m_dropPlayerTxns;
        Log("drop ptid=" + std::to_string(ptid) + " to=" + std::to_string(toPid));
        return ptid;
    }
    Json::Value one(Json::arrayValue);
    one.append(txn);
    SendToPlayer(toPid, PlayerMessage(*to, one), "gift");
    return ptid;
}

} // namespace testserver
