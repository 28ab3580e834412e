/*
 * Sets up the test world's three own players and makes each player's social state the first time
 * it is asked for. The constructor registers those players as ordinary guest accounts, and
 * social() then creates and seeds an entry per player id, which userInfo() merges with the account
 * into one reply object. Accounts live in GameApiWorld and social state here, joined by player id
 * and guarded by that world's mutex.
 */
#include "testserver/GameWorld.h"

#include <ctime>

namespace testserver {

GameWorld::GameWorld(GameApi& api) : m_api(api), m_catalogue(GameWorldCatalogue())
{
    GameApiWorld& w = m_api.world();
    std::lock_guard<std::recursive_mutex> lock(w.mutex());
    static const char* const kNames[] = {"Alice", "Bob", "Cleo"};
    for (int i = 0; i < 3; ++i)
    {
        GameApiPlayer& p = w.registerGuest("game-world-npc-" + std::to_string(i));
        p.name = kNames[i];
        p.level = 3 + i;
        p.chips = 250000LL * (i + 1);
        p.gold = 10 * (i + 1);
        // All three ids must be stored before the first social() call below, because seed()
        // recognises the world's own players by this list. The last of them, Cleo, gets level 5,
        // 750000 chips and 30 gold.
        m_npcs.push_back(p.pid);
    }
    // Alice sits at a table, Cleo is in the lobby, Bob is away.
    Social& alice = social(m_npcs[0]);
    alice.online = true;
    alice.playing["gamble_id"] = 2;
    alice.playing["room_id"] = 1;
    alice.playing["table_id"] = static_cast<Json::Int64>(4294967296LL + 7);
    social(m_npcs[2]).online = true;
}

void GameWorld::install(TestServer&)
{
    registerQueries();
    registerActions();
}

GameWorld::Social& GameWorld::social(long long pid)
{
    std::lock_guard<std::recursive_mutex> lock(m_api.world().mutex());
    auto it = m_social.find(pid);
    if (it != m_social.end())
        return it->second;
    // Map entries do not move when others are added, so callers may hold the references of two
    // players at once, as add_friend does.
    Social& s = m_social[pid];
    seed(pid, s);
    return s;
}

// Every account starts with the world's players as friends (Alice, Bob), a request from
// Cleo, a rose from Alice, two trophies and a few statistics.
void GameWorld::seed(long long pid, Social& s)
{
    s.stats = Json::Value(Json::objectValue);
    Json::Value& general = s.stats["-"];
    general["friend_cnt"] = 2;
    general["recv_gift"] = 1;
    general["send_gift"] = 0;
    general["win_chip"] = 12000;
    general["consec_win"] = 1;
    general["consec_play"] = 3;
    general["play_per_day"] = 5;
    s.stats["2"]["bj_play"] = 12;
    s.stats["2"]["bj_win"] = 7;
    s.trophies = {1, 2};
    // The world's own players stop here with statistics and trophies only; going on would make
    // Alice her own friend.
    if (m_npcs.size() < 3 || pid == m_npcs[0] || pid == m_npcs[1] || pid == m_npcs[2])
        return;
    s.friends = {m_npcs[0], m_npcs[1]};
    s.requests = {m_npcs[2]};
    Gift rose;
    // The counter starts at 100, so the first gift gets id 101.
    rose.pgid = nextGiftId();
    rose.fromPid = m_npcs[0];
    rose.iid = 1;
    rose.dur = 3600;
    s.gifts.push_back(rose);
    s.txnCount = 4;
}

Json::Value GameWorld::userInfo(const GameApiPlayer& p)
{
    // Asking for a player's info is enough to create and seed the social state.
    Social& s = social(p.pid);
    Json::Value v(Json::objectValue);
    v["id"] = static_cast<Json::Int64>(p.pid);
    v["fbid"] = p.facebookId;
    v["pic_fbid"] = p.facebookId;
    v["pic_file"] = 0;
    v["name"] = p.name;
    v["title"] = s.title;
    v["lvl"] = p.level;
    v["exp"] = static_cast<Json::Int64>(p.exp);
    v["gold"] = static_cast<Json::Int64>(p.gold);
    v["chip"] = static_cast<Json::Int64>(p.chips);
    v["ticket"] = p.tickets;
    v["like"] = s.like;
    v["vip"] = s.vip;
    v["last_login"] = static_cast<Json::Int64>(std::time(nullptr));
    // Left out for a player who is not at a table, rather than sent as null.
    if (!s.playing.isNull())
        v["playing"] = s.playing;
    v["txn_cnt"] = s.txnCount;
    return v;
}

} // namespace testserver
