#pragma once
#include "testserver/GameApi.h"
#include "testserver/Module.h"

#include <json/json.h>

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace testserver {

// A small, consistent game world behind every getinfo query of the game API: the static game
// data (levels, VIP tiers, trophies, items, shop categories, suggested gifts, mini-games, rooms,
// products, promotions, news, bonus tables) and each player's social state (friends, requests,
// gifts, trophies, statistics, bonuses). Install it after the game API:
//     auto& api = server.install<GameApi>();
//     auto& world = server.install<GameWorld>(api);
// Its state is read and changed under api.world().mutex(), which the query handlers hold.
class GameWorld : public Module
{
public:
    struct Gift
    {
        long long pgid = 0;
        long long fromPid = 0;
        int iid = 0;
        int dur = 0;
    };

    // One player's state beyond the account; made with the world's defaults on first use.
    struct Social
    {
        std::string title = "Rookie";
        int like = 3;
        int vip = 1;
        long long vipPoint = 1500;
        int txnCount = 0;
        bool online = false;
        Json::Value playing;                 // null, or {"gamble_id","room_id","table_id"}
        std::vector<long long> friends;      // player ids, in the order they became friends
        std::vector<long long> requests;     // ids of players asking to be friends
        std::vector<Gift> gifts;             // received and not used
        std::vector<int> trophies;           // trophy ids held
        std::vector<long long> liked;        // players this one has liked
        Json::Value stats;                   // the "user_stats" reply: "-" and one member per gamble id
        int conDay = 2;                      // daily bonus
        bool dailyActive = true;
        bool mhourActive = true;             // multi-hour bonus
    };

    explicit GameWorld(GameApi& api);

    const char* name() const override { return "game-world"; }
    void install(TestServer& server) override;

    // The static data, keyed by query name where a query answers it as is ("lvl_list",
    // "vip_list", "item_list", "shop_item_list", "suggest_gift_list", "free_gift_list",
    // "iap_product_list", "news_list", "base_daily_bonus_list", "base_mhour_bonus_list"),
    // and "trophies", "rooms" (by gamble id text), "minigames" (by mini-game id text),
    // "upsell" (by type text), "promotions" (by type text), "incentives".
    Json::Value& catalogue() { return m_catalogue; }
    Social& social(long long pid);
    // The world's own players (friends and requesters of every new account), 0 to 2.
    long long npc(int index) const { return m_npcs.at(index); }
    long long nextGiftId() { return ++m_lastGiftId; }

    // An invitation to a table sent with "game"/"invite_game".
    struct Invitation
    {
        long long from = 0;
        long long to = 0;
        int gambleId = 0;
        int roomId = 0;
        long long tableId = 0;
        int tableMode = 0;
    };
    // The push messages sent to a player since the last call (each invitation as the push
    // payload {"tid", "gbid", "rmid", "pid", "tm"}), taken once.
    std::vector<std::string> takePushes(long long pid);
    // Whether the player was invited to that table.
    bool invited(long long pid, long long tableId) const;
    // The tables a player was invited to.
    std::set<long long> invitedTables(long long pid) const;

    // The "user_info" member for a player (txn_cnt included).
    Json::Value userInfo(const GameApiPlayer& player);
    // Where "chatroom_info" sends the client: the chat server's port on this host (0: none).
    void setChatPort(int port) { m_chatPort = port; }

private:
    void registerQueries(); // GameWorldQueries.cpp
    void registerActions(); // GameWorldActions.cpp
    void seed(long long pid, Social& s);

    GameApi& m_api;
    Json::Value m_catalogue;
    std::map<long long, Social> m_social;
    std::vector<long long> m_npcs;
    long long m_lastGiftId = 100;
    std::vector<Invitation> m_invitations;
    std::map<long long, std::vector<std::string>> m_pushes;
    std::atomic<int> m_chatPort{0};
};

// The static data the world starts with.
Json::Value GameWorldCatalogue(); // GameWorldCatalogue.cpp

} // namespace testserver
