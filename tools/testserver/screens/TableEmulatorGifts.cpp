// The table's side of the gift commands: the balance, the flying gift and the gift in use, each a
// game transaction of the sender's (or user's) current game pushed to the whole table.
#include "testserver/TableEmulator.h"
#include "testserver/TableRules.h"

namespace testserver {

// Applies a signed change to one balance under the table lock; an unknown pid is ignored. The sum
// goes through TableRules::ChipsPlus instead of a bare addition, and no transaction is recorded or
// pushed here.
void TableEmulator::AdjustChips(long long pid, long long delta)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Player* p = PlayerById(pid))
        p->chips = TableRules::ChipsPlus(p->chips, delta);
}

bool TableEmulator::HasPlayer(long long pid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_players.count(pid) != 0;
}

// True only for a known bot whose ownerPid is 0: a bot with ownerPid 5 gives false, as does an
// unknown pid.
bool TableEmulator::IsTableBot(long long pid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_players.find(pid);
    return it != m_players.end() && it->second.bot && it->second.ownerPid == 0;
}

bool TableEmulator::MayActFor(long long who, long long pid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto me = m_players.find(who);
    auto target = m_players.find(pid);
    // ActsFor needs both player records. When either is missing, a pid may still act for itself,
    // so 8 for 8 passes and 8 for 9 does not.
    if (me == m_players.end() || target == m_players.end())
        return who == pid;
    return ActsFor(me->second, target->second);
}

long long TableEmulator::SendGiftAtTable(long long fromPid, const std::vector<long long>& toPids, long long itemId,
                                         int duration)
{
    // Held from the seat lookup through the push, so the table can't change in between under this
    // lock. std::mutex is not recursive: nothing called below may lock m_mutex again, which rules
    // out HasPlayer and the other locking methods here.
    std::lock_guard<std::mutex> lock(m_mutex);
    Player* from = PlayerById(fromPid);
    Table* t = from ? TableOf(*from) : nullptr;
    // Zero tells the caller that the sender is unknown or at no table, and that nothing was
    // recorded or pushed.
    if (!t)
        return 0;
    Json::Value action = NewAction("send_gift");
    action["frm_pid"] = Json::Value(static_cast<Json::Int64>(fromPid));
    Json::Value to(Json::arrayValue);
    for (long long pid : toPids)
        to.append(Json::Value(static_cast<Json::Int64>(pid)));
    action["to_pid"] = to;
    action["iid"] = Json::Value(static_cast<Json::Int64>(itemId));
    action["dur"] = duration;
    Json::Value txns(Json::arrayValue);
    // Record comes before the push because the transaction it returns is both what the table
    // receives and the source of the gtid handed back.
    Json::Value txn = Record(*t, fromPid, action);
    txns.append(txn);
    PushGameTxns(*t, txns);
    return txn["gtid"].asInt64();
}

// Follows the same path as SendGiftAtTable, but the action names no recipients: the user is known
// only by the pid given to Record.
long long TableEmulator::UseGiftAtTable(long long pid, long long itemId, int duration)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Player* p = PlayerById(pid);
    Table* t = p ? TableOf(*p) : nullptr;
    if (!t)
        return 0;
    Json::Value action = NewAction("use_gift");
    action["iid"] = Json::Value(static_cast<Json::Int64>(itemId));
    action["dur"] = duration;
    Json::Value txns(Json::arrayValue);
    Json::Value txn = Record(*t, pid, action);
    txns.append(txn);
    PushGameTxns(*t, txns);
    return txn["gtid"].asInt64();
}

} // namespace testserver
