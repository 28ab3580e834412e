// Commands that change the game world's social and bonus state, registered over the game
// API's default answers so the queries that follow see the change.
#include "testserver/GameWorld.h"
#include "testserver/TableRules.h"
#include "testserver/screens/MiniGameClaims.h"
#include "testserver/screens/GiftAnswers.h"

#include <json/writer.h>
#include <algorithm>

namespace testserver {

namespace {

// Removes every occurrence, and does nothing when the id is absent.
void Remove(std::vector<long long>& ids, long long id)
{
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

bool Contains(const std::vector<long long>& ids, long long id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Pays a bonus-table step: reward kind 1 chips, 2 gold, 3 tickets.
void Pay(GameApiPlayer& p, const Json::Value& step)
{
    // A member missing from a const Json::Value reads as null, which converts to 0, so an empty
    // step falls to the default case and pays nothing.
    const long long qty = step["rwd_qty"].asInt64();
    switch (step["rwd"].asInt())
    {
    case 1: p.chips = TableRules::ChipsPlus(p.chips, qty); break;
    case 2: p.gold = TableRules::ChipsPlus(p.gold, qty); break;
    case 3: p.tickets += static_cast<int>(qty); break;
    default: break;
    }
}

// Pays a day of the daily bonus plan as the daily bonus popup shows it: reward kind 1 gold, any
// other kind chips.
void PayDailyDay(GameApiPlayer& p, const Json::Value& day)
{
    const long long qty = day["rwd_qty"].asInt64();
    // Kind 1 is gold here but chips in Pay, so the two functions cannot stand in for each other.
    // Day 7, {"rwd": 1, "rwd_qty": 5}, pays 5 gold.
    if (day["rwd"].asInt() == 1)
        p.gold = TableRules::ChipsPlus(p.gold, qty);
    else
        p.chips = TableRules::ChipsPlus(p.chips, qty);
}

} // namespace

std::vector<std::string> GameWorld::takePushes(long long pid)
{
    std::lock_guard<std::recursive_mutex> lock(m_api.world().mutex());
    std::vector<std::string> out;
    // The swap hands over the queue and leaves it empty in one step under the lock, so a second
    // call returns nothing until a new invitation arrives.
    out.swap(m_pushes[pid]);
    return out;
}

bool GameWorld::invited(long long pid, long long tableId) const
{
    // Locking works in a const method because m_api is a reference, whose target does not become
    // const with this object.
    std::lock_guard<std::recursive_mutex> lock(m_api.world().mutex());
    for (const Invitation& i : m_invitations)
        if (i.to == pid && i.tableId == tableId)
            return true;
    return false;
}

std::set<long long> GameWorld::invitedTables(long long pid) const
{
    std::lock_guard<std::recursive_mutex> lock(m_api.world().mutex());
    // A set, so being invited twice to one table counts once.
    std::set<long long> tables;
    for (const Invitation& i : m_invitations)
        if (i.to == pid)
            tables.insert(i.tableId);
    return tables;
}

// The handlers capture this, so the world must outlive the API's use of them. They replace the
// default answers, which therefore have to be registered first.
void GameWorld::registerActions()
{
    GameApi& api = m_api;
    AnswerMiniGameClaims(api, *this);
    InstallGiftAnswers(api, *this);
    // Each known invitee gets the invitation as a push message; unknown ids are skipped.
    api.addAction("game", "invite_game", [this](GameApiCall& call) {
        const long long me = call.player()->pid;
        const Json::Value& playing = social(me).playing;
        Invitation base;
        base.from = me;
        base.gambleId = static_cast<int>(call.fieldInt64("gamble_id"));
        base.roomId = static_cast<int>(call.fieldInt64("room_id"));
        base.tableId = call.fieldInt64("table_id");
        // The mode comes from the inviter's own state and not from the request. It is 0 when the
        // inviter is not at a table or, as with Alice's seeded state, no "table_mode" is recorded.
        base.tableMode = playing.isObject() && playing["table_mode"].isIntegral() ? playing["table_mode"].asInt() : 0;
        const Json::Value ids = call.fieldJson("tpid");
        // Text that does not parse arrives as null and is refused here too; an empty array passes
        // and invites nobody.
        if (!ids.isArray())
        {
            call.fail(13, "invalid invitees");
            return;
        }
        for (const Json::Value& id : ids)
        {
            // The type test comes first because asInt64 throws on a value such as a string.
            if (!id.isIntegral() || !call.world().findByPid(id.asInt64()))
                continue;
            Invitation i = base;
            i.to = id.asInt64();
            // This record stays after takePushes has emptied the queue, so invited() and
            // invitedTables() go on answering for the table.
            m_invitations.push_back(i);
            Json::Value push(Json::objectValue);
            push["tid"] = Json::Int64(i.tableId);
            push["gbid"] = i.gambleId;
            push["rmid"] = i.roomId;
            push["pid"] = Json::Int64(i.from);
            push["tm"] = i.tableMode;
            Json::StreamWriterBuilder w;
            // Empty indentation puts the payload on one line, for example
            // {"gbid":2,"pid":4294968296,"rmid":1,"tid":4294967303,"tm":0}.
            w["indentation"] = "";
            m_pushes[i.to].push_back(Json::writeString(w, push));
        }
    });
    // Accepts a pending request from tpid, or asks tpid to be friends.
    api.addAction("user", "add_friend", [this](GameApiCall& call) {
        const long long me = call.player()->pid, other = call.fieldInt64("tpid");
        // The account must exist before social() is called, which would otherwise create state for
        // an unknown id.
        if (!call.world().findByPid(other) || other == me)
        {
            call.fail(11, "User not found.");
            return;
        }
        Social& mine = social(me);
        Social& theirs = social(other);
        if (Contains(mine.friends, other))
        {
            call.fail(12, "You are friends already");
            return;
        }
        // Two players who ask each other become friends on the second request. A new account holds
        // a request from Cleo, so adding her removes that request and puts each on the other's
        // friend list.
        if (Contains(mine.requests, other))
        {
            Remove(mine.requests, other);
            mine.friends.push_back(other);
            theirs.friends.push_back(me);
        }
        else if (!Contains(mine.friends, other) && !Contains(theirs.requests, me))
            theirs.requests.push_back(me);
    });
    api.addAction("user", "remove_friend_request", [this](GameApiCall& call) {
        // Succeeds without any change when no such request is pending.
        Remove(social(call.player()->pid).requests, call.fieldInt64("tpid"));
    });
    api.addAction("user", "like", [this](GameApiCall& call) {
        Social& mine = social(call.player()->pid);
        for (const Json::Value& id : call.fieldJson("tpid"))
        {
            const long long pid = id.asInt64();
            // Checking "liked" first lets one player raise another's count once at most, even when
            // an id is repeated within the request. Unknown ids are skipped.
            if (!Contains(mine.liked, pid) && call.world().findByPid(pid))
            {
                mine.liked.push_back(pid);
                ++social(pid).like;
            }
        }
    });
    api.addAction("user", "claim_daily_bonus", [this](GameApiCall& call) {
        Social& s = social(call.player()->pid);
        if (!s.dailyActive)
        {
            call.fail(21, "daily bonus already claimed");
            return;
        }
        // The plan's keys are the texts "1" to "7", and later days repeat day 7. conDay starts at
        // 2, so a new account's first claim pays day 2, 2000 chips, and moves conDay to 3.
        const std::string day = std::to_string(std::min(s.conDay, 7));
        PayDailyDay(*call.player(), m_catalogue["base_daily_bonus_list"][day]);
        s.dailyActive = false;
        ++s.conDay;
    });
    api.addAction("user", "claim_mhour_bonus", [this](GameApiCall& call) {
        Social& s = social(call.player()->pid);
        if (!s.mhourActive)
        {
            call.fail(22, "multi-hour bonus not available yet");
            return;
        }
        // Pays all the steps in one claim, without looking at their "src" members: with the
        // catalogue's data, 500 + 1000 chips and 1 gold.
        for (const Json::Value& step : m_catalogue["mhour_steps"])
            Pay(*call.player(), step);
        s.mhourActive = false;
    });
}

} // namespace testserver
