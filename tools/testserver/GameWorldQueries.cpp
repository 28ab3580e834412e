// The getinfo queries the game world answers, registered on the game API.
#include "testserver/GameWorld.h"

#include <algorithm>
#include <ctime>
#include <sstream>

namespace testserver {

namespace {

// Json::Value is built from its own 64-bit type, which need not be the same type as long long, so
// the cast picks that constructor without ambiguity.
Json::Value Int64(long long v)
{
    return Json::Value(static_cast<Json::Int64>(v));
}

bool Contains(const std::vector<long long>& ids, long long id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The ids of a "gamble_ids" parameter, as decimal texts.
std::vector<std::string> GambleIds(const Json::Value& params)
{
    std::vector<std::string> ids;
    // Indexing by key is valid just for an object or null, hence the isObject() test. A missing
    // key yields the shared null value, which iterates as empty, so absent parameters give an
    // empty list.
    const Json::Value& list = params.isObject() ? params["gamble_ids"] : Json::Value::nullSingleton();
    for (const Json::Value& id : list)
        ids.push_back(std::to_string(id.asInt64()));
    return ids;
}

// -1, 0 or 1 as dotted version a is below, equal to or above b.
int CompareVersions(const std::string& a, const std::string& b)
{
    // Numbers are compared piece by piece, not as text: "1.10" against "1.9" ties on 1, then 10 >
    // 9 gives 1. The streams keep their position between rounds, and the first piece that differs
    // decides.
    std::istringstream sa(a), sb(b);
    for (;;)
    {
        // Both start at zero in each round, so the shorter version counts as padded with zeros:
        // "1.2" equals "1.2.0", and an empty text is below "0.1".
        long x = 0, y = 0;
        char dot = 0;
        const bool hasA = static_cast<bool>(sa >> x);
        const bool hasB = static_cast<bool>(sb >> y);
        if (!hasA && !hasB)
            return 0;
        if (x != y)
            return x < y ? -1 : 1;
        // Steps over the separator before the next number. At the end of a text the read fails,
        // the stream stays failed, and the loop ends once both streams have run out.
        sa >> dot;
        sb >> dot;
    }
}

// The default also covers a value of the wrong kind: a number sent as the text "5" is not integral
// and yields dflt.
int IntParam(const Json::Value& params, const char* key, int dflt = 0)
{
    return params.isObject() && params[key].isIntegral() ? params[key].asInt() : dflt;
}

// The same rule as IntParam in 64 bits, for player ids and room keys.
long long Int64Param(const Json::Value& params, const char* key, long long dflt = 0)
{
    return params.isObject() && params[key].isIntegral() ? params[key].asInt64() : dflt;
}

} // namespace

// Handlers run long after this function has returned, so they capture this, the catalogue by
// reference, or copies of locals. The queries that pass a trailing false never touch
// call.player(); the ones that dereference it leave that argument out and need a signed-in player.
void GameWorld::registerQueries()
{
    GameApi& api = m_api;
    // Refers to the member, so handlers see later changes to the catalogue, and the world has to
    // outlive them. It is not const: indexing an absent key adds a null member, and isMember() on
    // null is false, so a missing section leads to the empty answers below.
    Json::Value& c = m_catalogue;

    // Static data: answered from the catalogue as it stands, with or without a session.
    for (const char* name : {"lvl_list", "vip_list", "item_list", "shop_item_list", "suggest_gift_list",
                             "free_gift_list", "iap_product_list", "news_list", "base_daily_bonus_list",
                             "base_mhour_bonus_list"})
    {
        // Captured by value, since this string is gone by the time a query arrives.
        const std::string key = name;
        api.addQuery(key, [&c, key](GameApiCall&, const Json::Value&) { return c[key]; }, false);
    }
    api.addQuery("gift_list", [&c](GameApiCall&, const Json::Value&) {
        // Starts as an array so that an empty item list answers [] and not null.
        Json::Value gifts(Json::arrayValue);
        for (const Json::Value& item : c["item_list"])
        {
            Json::Value g;
            g["iid"] = item["iid"];
            g["name"] = item["name"];
            g["type"] = item["type"];
            gifts.append(g);
        }
        return gifts;
    }, false);
    api.addQuery("trophy_list", [&c](GameApiCall&, const Json::Value& params) {
        Json::Value trophies(Json::arrayValue);
        // Ids are compared as texts. With "gamble_ids" [1, 3] the trophies whose "gamble_id" is 1
        // or 3 come back in catalogue order; a repeated id adds nothing twice, and no ids give an
        // empty array.
        const std::vector<std::string> ids = GambleIds(params);
        for (const Json::Value& t : c["trophies"])
            if (std::count(ids.begin(), ids.end(), std::to_string(t["gamble_id"].asInt())))
                trophies.append(t);
        return trophies;
    }, false);
    api.addQuery("room_list", [&c](GameApiCall&, const Json::Value& params) {
        // Each id asked for gets a member, even an unknown one: [1, 9] with rooms for 1 alone
        // answers the rooms under "1" and an empty array under "9".
        Json::Value rooms(Json::objectValue);
        for (const std::string& id : GambleIds(params))
            rooms[id] = c["rooms"].isMember(id) ? c["rooms"][id] : Json::Value(Json::arrayValue);
        return rooms;
    }, false);
    // The blackjack rooms (gamble 2) as the game reads them: "min_bet", "action_timeout", "order".
    api.addQuery("bj_room_list", [&c](GameApiCall&, const Json::Value&) {
        // Ignores the parameters, and "2" is present even when the catalogue has no such rooms.
        Json::Value rooms(Json::objectValue);
        rooms["2"] = c["rooms"].isMember("2") ? c["rooms"]["2"] : Json::Value(Json::arrayValue);
        return rooms;
    }, false);
    for (int game = 1; game <= 3; ++game)
    {
        // Gives the query names minigame_1_info to minigame_3_info, and is copied into each
        // handler as its catalogue key.
        const std::string id = std::to_string(game);
        api.addQuery("minigame_" + id + "_info", [&c, id](GameApiCall&, const Json::Value&) { return c["minigames"][id]; }, false);
    }
    api.addQuery("client_info", [&c](GameApiCall&, const Json::Value& params) {
        const Json::Value& client = c["client"];
        const std::string ver = params.isObject() ? params["ver"].asString() : "";
        Json::Value v;
        // The forced limit is tested first, because a version below it is normally below the
        // latest as well. With "forced_below" 2.0 and "latest" 2.5, version 1.9 gives 1, 2.4 gives
        // 2 and 2.5 gives 0. A request without "ver" compares as zero and gives 1 here.
        v["update"] = CompareVersions(ver, client["forced_below"].asString()) < 0 ? 1
                      : CompareVersions(ver, client["latest"].asString()) < 0   ? 2
                                                                                : 0;
        v["as_link"] = client["as_link"];
        v["as_size"] = client["as_size"];
        v["as_ver"] = client["latest"];
        return v;
    }, false);
    api.addQuery("iap_upsell_product", [&c](GameApiCall&, const Json::Value& params) {
        // The catalogue is keyed by the number as text; a missing or non-integral type looks up
        // "0".
        const std::string type = std::to_string(IntParam(params, "type"));
        return c["upsell"].isMember(type) ? c["upsell"][type] : Json::Value(Json::arrayValue);
    });
    api.addQuery("promo_info", [&c](GameApiCall&, const Json::Value& params) {
        const std::string type = std::to_string(IntParam(params, "type"));
        return c["promotions"].isMember(type) ? c["promotions"][type] : Json::Value(Json::arrayValue);
    });
    api.addQuery("incentive_info", [&c](GameApiCall&, const Json::Value& params) {
        // Here "type" is a text, unlike the numeric type of the two queries above. Other values
        // get an empty object.
        const bool fbLink = params.isObject() && params["type"].asString() == "fb_link";
        return fbLink ? c["incentives"]["fb_link"] : Json::Value(Json::objectValue);
    });

    // The signed-in player and other players.
    api.addQuery("user_info", [this](GameApiCall& call, const Json::Value& params) {
        // Without "uid" the player asks about himself; an id that no player has is answered with
        // null.
        const long long uid = Int64Param(params, "uid", call.player()->pid);
        GameApiPlayer* p = call.world().findByPid(uid);
        return p ? userInfo(*p) : Json::Value();
    });
    api.addQuery("user_passcode", [](GameApiCall& call, const Json::Value&) {
        GameApiPlayer& p = *call.player();
        // Made on the first request and stored on the player, so later requests repeat it. The
        // remainder is taken before the sum, which keeps six digits: id 1 gives 107919, id 2 gives
        // 115838. 7919 shares no factor with 900000, so 900000 consecutive ids give different
        // codes.
        if (p.passcode.empty())
            p.passcode = std::to_string(100000 + call.world().nextId("passcode") * 7919 % 900000);
        Json::Value v;
        v["passcode"] = p.passcode;
        return v;
    });
    api.addQuery("user_vip_point", [this, &c](GameApiCall& call, const Json::Value&) {
        const Social& s = social(call.player()->pid);
        // Starting from the player's own points makes the difference 0 when no tier lies above.
        // The loop stops at the first higher tier, so "vip_list" must be in ascending order: with
        // tiers at 100 and 500, 120 points give a next_diff of 380.
        long long next = s.vipPoint;
        for (const Json::Value& tier : c["vip_list"])
            if (tier["point"].asInt64() > s.vipPoint)
            {
                next = tier["point"].asInt64();
                break;
            }
        Json::Value v;
        v["point"] = Int64(s.vipPoint);
        v["next_diff"] = static_cast<int>(next - s.vipPoint);
        return v;
    });
    api.addQuery("user_friend_status", [this](GameApiCall& call, const Json::Value& params) {
        const long long me = call.player()->pid, other = Int64Param(params, "tpid");
        Social& mine = social(me);
        Json::Value v;
        // Friendship wins over a pending request, and a request counts in either direction: theirs
        // waiting with me, or mine waiting with them.
        v["status"] = Contains(mine.friends, other)                                       ? 1
                      : Contains(mine.requests, other) || Contains(social(other).requests, me) ? 2
                                                                                         : 0;
        return v;
    });
    api.addQuery("user_like_status", [this](GameApiCall& call, const Json::Value& params) {
        Json::Value v;
        // One-sided: tells whether the caller likes the other player, not the reverse.
        v["status"] = Contains(social(call.player()->pid).liked, Int64Param(params, "tpid")) ? 1 : 0;
        return v;
    });

    // Friends and society.
    auto playerEntry = [this](GameApiPlayer& p, bool withTable) {
        const Social& s = social(p.pid);
        Json::Value v;
        v["pid"] = Int64(p.pid);
        v["name"] = p.name;
        // A player without a Facebook id gets null here, not an empty text.
        v["fbid"] = p.facebookId.empty() ? Json::Value() : Json::Value(p.facebookId);
        v["pic_fbid"] = v["fbid"];
        v["pic_file"] = 0;
        v["lvl"] = p.level;
        v["chip"] = Int64(p.chips);
        v["gold"] = Int64(p.gold);
        v["on"] = s.online ? 1 : 0;
        if (withTable)
        {
            v["vip"] = s.vip;
            v["playing"] = s.playing;
        }
        return v;
    };
    // Ids that no player has are skipped, so the list can be shorter than ids. The handlers below
    // keep copies of this lambda, which itself holds a copy of playerEntry, as both locals end
    // with this function.
    auto players = [this, playerEntry](GameApiCall& call, const std::vector<long long>& ids, bool withTable) {
        Json::Value list(Json::arrayValue);
        for (long long id : ids)
            if (GameApiPlayer* p = call.world().findByPid(id))
                list.append(playerEntry(*p, withTable));
        return list;
    };
    api.addQuery("user_friend_list", [this, players](GameApiCall& call, const Json::Value& params) {
        // A copy, because "wself" puts the caller's own pid in front and the stored friend list
        // must not gain it.
        std::vector<long long> ids = social(call.player()->pid).friends;
        if (IntParam(params, "wself") > 0)
            ids.insert(ids.begin(), call.player()->pid);
        return players(call, ids, true);
    });
    api.addQuery("user_friend_request_list", [this, players](GameApiCall& call, const Json::Value&) {
        return players(call, social(call.player()->pid).requests, false);
    });
    api.addQuery("user_friend_cnt", [this](GameApiCall& call, const Json::Value&) {
        int on = 0, playing = 0;
        // The reference is held while social() is called for each friend, so social() must not
        // move records it has already handed out.
        const std::vector<long long>& friends = social(call.player()->pid).friends;
        for (long long id : friends)
        {
            on += social(id).online ? 1 : 0;
            playing += social(id).playing.isNull() ? 0 : 1;
        }
        Json::Value v;
        // Counts stored ids, including those that user_friend_list drops for want of a player.
        v["total"] = static_cast<int>(friends.size());
        v["on"] = on;
        v["playing"] = playing;
        return v;
    });
    api.addQuery("user_friend_request_cnt", [this](GameApiCall& call, const Json::Value&) {
        return Json::Value(static_cast<int>(social(call.player()->pid).requests.size()));
    });
    api.addQuery("society_list", [this](GameApiCall& call, const Json::Value&) {
        Json::Value list(Json::arrayValue);
        for (const auto& entry : call.world().players())
        {
            const Social& s = social(entry.first);
            // Leaves out the caller and everyone offline, which is why the entries carry no "on"
            // field.
            if (entry.first == call.player()->pid || !s.online)
                continue;
            Json::Value v;
            v["pid"] = Int64(entry.first);
            v["name"] = entry.second.name;
            v["fbid"] = entry.second.facebookId.empty() ? Json::Value() : Json::Value(entry.second.facebookId);
            v["pic_fbid"] = v["fbid"];
            v["pic_file"] = 0;
            v["vip"] = s.vip;
            v["playing"] = s.playing;
            list.append(v);
        }
        return list;
    });

    // A player's gifts, trophies and statistics.
    api.addQuery("user_gift_list", [this](GameApiCall& call, const Json::Value& params) {
        Json::Value list(Json::arrayValue);
        for (const Gift& g : social(Int64Param(params, "uid", call.player()->pid)).gifts)
        {
            Json::Value v;
            // The sender may be unknown; the gift is still listed, with a null Facebook id and an
            // empty name.
            GameApiPlayer* from = call.world().findByPid(g.fromPid);
            v["pgid"] = Int64(g.pgid);
            v["frm_pid"] = Int64(g.fromPid);
            v["frm_fbid"] = from && !from->facebookId.empty() ? Json::Value(from->facebookId) : Json::Value();
            v["frm_pic_fbid"] = v["frm_fbid"];
            v["frm_pic_file"] = 0;
            v["frm_name"] = from ? from->name : "";
            v["iid"] = g.iid;
            v["dur"] = g.dur;
            list.append(v);
        }
        return list;
    });
    api.addQuery("user_trophy_list", [this](GameApiCall& call, const Json::Value& params) {
        Json::Value list(Json::arrayValue);
        for (int tid : social(Int64Param(params, "uid", call.player()->pid)).trophies)
            list.append(tid);
        return list;
    });
    api.addQuery("user_pend_trophy_list", [](GameApiCall&, const Json::Value&) { return Json::Value(Json::arrayValue); });
    api.addQuery("user_stats", [this](GameApiCall& call, const Json::Value& params) {
        // Const, so looking up an absent key yields null without adding a member to the player's
        // record.
        const Json::Value& stats = social(Int64Param(params, "uid", call.player()->pid)).stats;
        Json::Value v(Json::objectValue);
        v["-"] = stats["-"];
        // The "-" entry is answered whatever was asked; each requested id without statistics gets
        // an empty object.
        for (const std::string& id : GambleIds(params))
            v[id] = stats.isMember(id) ? stats[id] : Json::Value(Json::objectValue);
        return v;
    });
    api.addQuery("chatroom_info", [this](GameApiCall& call, const Json::Value& params) {
        Json::Value v;
        // Just room type 1 uses the key: type 1 with key 5012 answers rid 5012, while another
        // type, or a key of 0, falls back to room 1.
        const long long key = IntParam(params, "rm_type") == 1 ? Int64Param(params, "rm_key") : 0;
        v["rid"] = Int64(key != 0 ? key : 1);
        v["ut"] = "chat-" + std::to_string(call.world().nextId("chat-token"));
        v["host"] = "127.0.0.1";
        // Loaded at each query, so a port set after registration is the one answered.
        v["port"] = m_chatPort.load();
        return v;
    });

    // Bonuses.
    api.addQuery("user_daily_bonus", [this](GameApiCall& call, const Json::Value&) {
        const Social& s = social(call.player()->pid);
        Json::Value v;
        v["con_day"] = s.conDay;
        v["active"] = s.dailyActive ? 1 : 0;
        // Counted from the query itself, so the cutoff is an hour ahead each time it is asked.
        v["next_cutoff_ts"] = static_cast<int>(std::time(nullptr) + 3600);
        return v;
    });
    api.addQuery("user_mhour_bonus", [this, &c](GameApiCall& call, const Json::Value&) {
        const Social& s = social(call.player()->pid);
        const int now = static_cast<int>(std::time(nullptr));
        Json::Value v;
        v["bonus"] = c["mhour_steps"];
        v["active"] = s.mhourActive ? 1 : 0;
        // An active bonus is available at once, an inactive one 10800 seconds after this query.
        // Both times derive from the same now, so expiry stays later than availability by 6 or 3
        // hours.
        v["avai_ts"] = s.mhourActive ? now : now + 3 * 3600;
        v["expire_ts"] = now + 6 * 3600;
        return v;
    });
}

} // namespace testserver
