#include "testserver/screens/ScreenScenes.h"

#include "testserver/GameApi.h"
#include "testserver/GameApiCall.h"
#include "testserver/GameWorld.h"
#include "testserver/TableEmulator.h"

#include <json/json.h>

#include <map>
#include <mutex>

namespace testserver {

namespace {

const int kBlackjack = 2;

// Card codes: rank (code - 1) % 13 + 1, suit (code - 1) / 13.
int Card(int rank, int suit) { return suit * 13 + rank; }

// Runs a game-API command as the player's own client would send it; false with the server's
// reason when it is refused.
bool Call(GameApi& api, GameApiPlayer& player, const std::string& controller, const std::string& action,
          std::map<std::string, std::string> fields, Json::Value& reply, std::string& error)
{
    GameApi::ActionHandler handler = api.actionHandler(controller, action);
    if (!handler)
    {
        error = "the server has no " + controller + "/" + action;
        return false;
    }
    if (player.token.empty())
        api.world().issueToken(player);
    fields["controller"] = controller;
    fields["action"] = action;
    fields["token"] = player.token;
    RecordedRequest request;
    request.method = "POST";
    request.path = GameApi::kPath;
    GameApiCall call(api.world(), request, std::move(fields));
    call.setPlayer(&player);
    handler(call);
    if (call.failed())
    {
        error = controller + "/" + action + " refused: " + call.errMsg();
        return false;
    }
    reply = call.reply();
    return true;
}

} // namespace

long long AddFriendRequest(GameApi& api, GameWorld& world, long long toPid, const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(api.world().mutex());
    GameApiPlayer& asker = api.world().registerGuest("screen-scene-friend-" + name);
    asker.name = name;
    world.social(asker.pid).online = true;
    world.social(toPid).requests.push_back(asker.pid);
    return asker.pid;
}

long long AddPasscodeAccount(GameApi& api, const std::string& name, const std::string& passcode)
{
    std::lock_guard<std::recursive_mutex> lock(api.world().mutex());
    GameApiPlayer& account = api.world().registerGuest("screen-scene-account-" + name);
    account.name = name;
    account.passcode = passcode;
    return account.pid;
}

bool SetExpShortOfLevel(TableEmulator& tables, long long pid, int level)
{
    // The table's levels: one more at every 50 of experience.
    const int now = tables.GetLevel(pid);
    if (now <= 0 || level <= now)
        return false;
    tables.SetExp(pid, 50LL * (level - 1) - 1);
    return true;
}

bool BotsHold(TableEmulator& tables, long long pid, std::string& error)
{
    long long tableId = 0, roomId = 0;
    int mode = 0;
    if (!tables.SeatedAt(pid, tableId, roomId, mode))
    {
        error = "the player sits at no table";
        return false;
    }
    tables.BotsHold(tableId);
    return true;
}

bool BotsGo(TableEmulator& tables, long long pid, bool& held, std::string& error)
{
    long long tableId = 0, roomId = 0;
    int mode = 0;
    if (!tables.SeatedAt(pid, tableId, roomId, mode))
    {
        error = "the player sits at no table";
        return false;
    }
    held = tables.BotsGo(tableId);
    return true;
}

bool ScriptNextDeal(TableEmulator& tables, long long pid, const std::string& kind, std::string& error,
                    std::vector<int>* own, int* up)
{
    // The player's two cards, the dealer's hole and up cards, and what the player draws after them.
    struct Deal
    {
        const char* kind;
        int own[2];
        int hole, up;
        std::vector<int> draws;
    };
    static const std::vector<Deal> deals = {
        // A pair of eights against a 10 in the hole and a 7 up; the split hands get 18 and 17.
        {"split", {Card(8, 0), Card(8, 2)}, Card(10, 2), Card(7, 0), {Card(10, 3), Card(9, 2)}},
        // A pair of aces against 17; the split hands draw a king and a queen: two 21s, not naturals.
        {"aces", {Card(1, 0), Card(1, 2)}, Card(10, 2), Card(7, 0), {Card(13, 3), Card(12, 2)}},
        // 19 against an ace up over a 6 (soft 17, no natural): the question comes, the hand is played on.
        {"insurance", {Card(10, 3), Card(9, 1)}, Card(6, 0), Card(1, 2), {}},
        // An ace up over a king: the dealer's natural, against 19 and against 17.
        {"dealer-natural-19", {Card(10, 3), Card(9, 1)}, Card(13, 0), Card(1, 2), {}},
        {"dealer-natural-17", {Card(10, 3), Card(7, 1)}, Card(13, 0), Card(1, 2), {}},
        // 17 against a 10 up over a 10: no question, the player stands and loses to 20.
        {"lose", {Card(10, 3), Card(7, 1)}, Card(10, 0), Card(10, 2), {}},
    };
    const Deal* deal = nullptr;
    for (const Deal& d : deals)
        if (kind == d.kind)
            deal = &d;
    if (!deal)
    {
        error = "no deal called '" + kind + "'";
        return false;
    }
    // Laid out at the deal from those who bet in it: round the bettors in seat order, then the
    // hole card, round again, then the up card. The others get 10 and 8 and stand.
    auto layout = [deal, pid](const std::vector<long long>& bettors) {
        std::vector<int> first, second;
        for (long long seat : bettors)
        {
            const bool mine = seat == pid;
            first.push_back(mine ? deal->own[0] : Card(10, 1));
            second.push_back(mine ? deal->own[1] : Card(8, 3));
        }
        std::vector<int> deck = first;
        deck.push_back(deal->hole);
        deck.insert(deck.end(), second.begin(), second.end());
        deck.push_back(deal->up);
        deck.insert(deck.end(), deal->draws.begin(), deal->draws.end());
        return deck;
    };
    if (!tables.ScriptNextHand(pid, layout))
    {
        error = "the player sits at no table";
        return false;
    }
    if (own)
        own->assign(deal->own, deal->own + 2);
    if (up)
        *up = deal->up;
    return true;
}

bool SetTickets(GameApi& api, long long pid, int tickets)
{
    std::lock_guard<std::recursive_mutex> lock(api.world().mutex());
    GameApiPlayer* player = api.world().findByPid(pid);
    if (!player)
        return false;
    player->tickets = tickets;
    return true;
}

long long SeatAtTable(GameApi& api, long long pid, long long roomId, std::string& error)
{
    std::lock_guard<std::recursive_mutex> lock(api.world().mutex());
    GameApiPlayer* player = api.world().findByPid(pid);
    if (!player)
    {
        error = "no such player";
        return 0;
    }
    Json::Value table;
    if (!Call(api, *player, "game", "get_table",
              {{"room_id", std::to_string(roomId)}, {"gamble_id", std::to_string(kBlackjack)}}, table, error))
        return 0;
    const long long tableId = table["table_id"].asInt64();
    Json::Value joined;
    if (!Call(api, *player, "game", "join_game",
              {{"table_id", std::to_string(tableId)}, {"room_id", std::to_string(roomId)}}, joined, error))
        return 0;
    return tableId;
}

bool InviteFromTable(GameApi& api, GameWorld& world, long long fromPid, long long toPid, long long roomId,
                     std::string& push, std::string& error)
{
    std::lock_guard<std::recursive_mutex> lock(api.world().mutex());
    GameApiPlayer* inviter = api.world().findByPid(fromPid);
    if (!inviter || !api.world().findByPid(toPid))
    {
        error = "no such player";
        return false;
    }
    const long long tableId = SeatAtTable(api, fromPid, roomId, error);
    if (tableId == 0)
        return false;
    world.takePushes(toPid);
    Json::Value invited;
    if (!Call(api, *inviter, "game", "invite_game",
              {{"table_id", std::to_string(tableId)},
               {"room_id", std::to_string(roomId)},
               {"gamble_id", std::to_string(kBlackjack)},
               {"tpid", "[" + std::to_string(toPid) + "]"}},
              invited, error))
        return false;
    const std::vector<std::string> pushes = world.takePushes(toPid);
    if (pushes.empty())
    {
        error = "the invitation made no push";
        return false;
    }
    push = pushes.back();
    return true;
}

} // namespace testserver
