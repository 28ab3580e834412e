// The default answers of every command the client sends. Modules replace any of them with
// addAction (the table emulator, for one, answers the table commands itself).
#include "testserver/GameApi.h"
#include "testserver/TableRules.h"
#include "testserver/screens/FacebookGifts.h"

namespace testserver {

namespace {

// Leaves both the reply and the failure flag as they are, so the command succeeds with no members
// of its own. Several commands registered with it here, such as "like" and "claim_daily_bonus",
// get a real handler from GameWorld::registerActions.
void NoMembers(GameApiCall&) {}

// Json::Int64 may be plain long on a 64-bit platform. A bare long long would then match several
// Json::Value constructors equally well and not compile, hence the cast.
Json::Value Int64(long long v)
{
    return Json::Value(static_cast<Json::Int64>(v));
}

// A table game's transaction id for replies that carry "gtid".
long long NextGameTransaction(GameApiCall& call)
{
    return call.world().nextId("gtid");
}

// Tries three ways in, in this order: player id with passcode, Facebook id, device id. It never
// reads call.player(), because this is the call that sets it; every refusal returns before a token
// is issued, so a failed login leaves the player's current token working.
void Login(GameApiCall& call)
{
    GameApiWorld& w = call.world();
    const std::string udid = call.field("open_udid");
    GameApiPlayer* p = nullptr;
    bool created = false;
    // Presence of the fields picks the branch, not their content, so an empty passcode is still
    // judged here and does not fall through to the device login.
    if (call.has("pid") && call.has("passcode"))
    {
        p = w.findByPid(call.fieldInt64("pid"));
        // Guessing is rate-limited per player: after kPasscodeAttempts wrong passcodes in a row
        // even the right one is refused (the test server never unlocks).
        if (p && p->passcodeFailures >= GameApiPlayer::kPasscodeAttempts)
        {
            call.fail(4, "too many passcode attempts");
            return;
        }
        // The test for an empty stored passcode must come before the comparison, or an account
        // without one would accept an empty field. An unknown id, an account without a passcode
        // and a mismatch all answer with code 2. Five failures raise the count from 0 to 5, and
        // the sixth try gets code 4 above.
        if (!p || p->passcode.empty() || p->passcode != call.field("passcode"))
        {
            if (p)
                ++p->passcodeFailures;
            call.fail(2, "wrong player id or passcode");
            return;
        }
        // Resetting on success makes the count one of consecutive failures: four wrong passcodes
        // and then the right one start again from 0.
        p->passcodeFailures = 0;
    }
    else if (call.has("facebook_id") && call.has("facebook_token"))
    {
        if (call.field("facebook_token").empty())
        {
            call.fail(3, "facebook token missing");
            return;
        }
        p = w.findByFacebookId(call.field("facebook_id"));
        if (!p)
        {
            p = &w.registerFacebook(udid, call.field("facebook_id"));
            created = true;
        }
    }
    else
    {
        if (udid.empty())
        {
            call.fail(4, "device id missing");
            return;
        }
        // The lookup skips accounts that have a Facebook id, so a device whose guest account was
        // linked through fb_link gets a new guest account here.
        p = w.findByOpenUdid(udid);
        if (!p)
        {
            p = &w.registerGuest(udid);
            created = true;
        }
    }
    // This drops the player's previous token, so signing in a second time ends the first session.
    const std::string token = w.issueToken(*p);
    call.setPlayer(p);
    call.reply()["pid"] = Int64(p->pid);
    call.reply()["token"] = token;
    call.reply()["new"] = created ? 1 : 0;
}

// Needs a signed-in player. Once facebookId is set, the account is found by findByFacebookId and
// no longer by findByOpenUdid, so the next login has to use the Facebook branch. An empty fbname
// keeps the current name.
void FbLink(GameApiCall& call)
{
    if (call.field("fbid").empty() || call.field("fbtoken").empty())
    {
        call.fail(3, "facebook id or token missing");
        return;
    }
    call.player()->facebookId = call.field("fbid");
    if (!call.field("fbname").empty())
        call.player()->name = call.field("fbname");
}

void UpdateName(GameApiCall& call)
{
    if (call.field("name").empty())
    {
        call.fail(5, "empty name");
        return;
    }
    call.player()->name = call.field("name");
}

// Echoes a positive table_id; an absent, zero, negative or non-numeric one gets a new table. The
// first new id is 4294967296 + 1 = 4294967297, which does not fit in 32 bits.
void GetTable(GameApiCall& call)
{
    long long table = call.fieldInt64("table_id", 0);
    if (table <= 0)
        table = call.world().nextId("table", 4294967296LL);
    call.reply()["table_id"] = Int64(table);
    call.reply()["t_mode"] = static_cast<int>(call.fieldInt64("t_mode", 0));
    call.reply()["ws_host"] = "127.0.0.1";
    call.reply()["ws_port"] = call.request().listenerPort;
}

// Seats the caller first and, when "ja" is "1", a virtual player second. The virtual id comes from
// a counter alone, 9000000001 being the first, and no account is registered for it, so findByPid
// does not know it.
void JoinGame(GameApiCall& call)
{
    const long long game = call.world().nextId("game", 4294967296LL);
    call.reply()["game_id"] = Int64(game);
    call.reply()["gtid"] = Int64(NextGameTransaction(call));
    Json::Value seats(Json::arrayValue);
    seats.append(Int64(call.player()->pid));
    if (call.field("ja") == "1")
    {
        const long long virtualPid = call.world().nextId("virtual", 9000000000LL);
        call.reply()["apid"] = Int64(virtualPid);
        seats.append(Int64(virtualPid));
    }
    call.reply()["seat_order"] = seats;
}

// Draws on the same "gtid" counter as JoinGame and ClaimReward, so an id is not handed out twice
// across these commands.
void WithGameTransaction(GameApiCall& call)
{
    call.reply()["gtid"] = Int64(NextGameTransaction(call));
}

// Echoes the ids from the request, with 0 for a missing one, and keeps no record of games: the
// stage is fixed and the player list is an empty array.
void GetGameStatus(GameApiCall& call)
{
    call.reply()["game_id"] = Int64(call.fieldInt64("game_id", 0));
    call.reply()["table_id"] = Int64(call.fieldInt64("table_id", 0));
    call.reply()["stage"] = 4;
    call.reply()["players"] = Json::Value(Json::arrayValue);
}

// Writes an empty JSON array and not null, so a client that iterates over "txns" finds a list.
void ListTransactions(GameApiCall& call)
{
    call.reply()["txns"] = Json::Value(Json::arrayValue);
}

// The request itself names the amounts, and a missing one counts as 0 and changes nothing. The
// level is reported as stored; added experience does not raise it here.
void ClaimReward(GameApiCall& call)
{
    GameApiPlayer* p = call.player();
    p->chips = TableRules::ChipsPlus(p->chips, call.fieldInt64("chip", 0));
    p->exp += call.fieldInt64("exp", 0);
    call.reply()["next_game_id"] = static_cast<int>(call.world().nextId("next_game"));
    call.reply()["level"] = p->level;
    call.reply()["gtid"] = Int64(NextGameTransaction(call));
    // Echoed only when the client sent it, so that a reply without "sn" stays distinct from one
    // with "sn" 0.
    if (call.has("sn"))
        call.reply()["sn"] = Int64(call.fieldInt64("sn"));
}

void NoticeOpen(GameApiCall& call)
{
    Json::Value reward(Json::objectValue);
    // This figure must stay equal to the 500 credited below, or the client's balance and the
    // account's drift apart.
    reward["chip"] = Int64(500);
    reward["gold"] = 2;
    reward["ticket"] = 1;
    call.reply()["reward"] = reward;
    call.player()->chips = TableRules::ChipsPlus(call.player()->chips, 500);
}

// The code is checked before anything is credited, so an unknown promotion leaves the account
// unchanged. With "daily_notice", a balance of 100000 chips becomes 101000.
void PromoteRedeem(GameApiCall& call)
{
    if (call.field("act_code") != "daily_notice")
    {
        call.fail(6, "unknown promotion");
        return;
    }
    call.reply()["chip"] = Int64(1000);
    call.reply()["gold"] = 0;
    call.reply()["ticket"] = 1;
    call.player()->chips = TableRules::ChipsPlus(call.player()->chips, 1000);
}

// Checks the event and stores nothing. The type is tested first, so a request wrong in both
// respects answers with code 7.
void Track(GameApiCall& call)
{
    const std::string type = call.field("type");
    if (type != "install" && type != "launch" && type != "notice_open")
    {
        call.fail(7, "unknown track type");
        return;
    }
    // An empty object passes; an array, or text that does not parse and so comes back as null,
    // gives code 8.
    if (!call.fieldJson("param").isObject())
        call.fail(8, "param is not a JSON object");
}

// Refuses only an absent or empty receipt. Otherwise it adds no reply members and changes no
// balance.
void PaymentVerify(GameApiCall& call)
{
    if (call.field("receipt").empty())
        call.fail(9, "receipt missing");
}

} // namespace

// Must run before modules that register their own handler for the same controller and action,
// since those are meant to replace the entries made here.
void GameApi::installDefaults()
{
    // Login and "track"/"add" are the two entries with a trailing false; neither handler needs
    // call.player() to be set beforehand.
    addAction("user", "login", Login, false);
    addAction("user", "fb_link", FbLink);
    addAction("user", "add_fb_friend", NoMembers);
    addAction("user", "add_friend", NoMembers);
    addAction("user", "remove_friend_request", NoMembers);
    addAction("user", "like", NoMembers);
    addAction("user", "claim_daily_bonus", NoMembers);
    addAction("user", "claim_mhour_bonus", NoMembers);
    addAction("user", "update_name", UpdateName);
    addAction("user", "update_apndt", NoMembers);
    addAction("user", "update_gcmdt", NoMembers);
    addAction("user", "update_admdt", NoMembers);

    addAction("game", "get_table", GetTable);
    addAction("game", "join_game", JoinGame);
    addAction("game", "start_game", NoMembers);
    addAction("game", "leave_game", WithGameTransaction);
    addAction("game", "leave_after_game", WithGameTransaction);
    addAction("game", "become_player", NoMembers);
    addAction("game", "become_viewer", NoMembers);
    addAction("game", "get_game_status", GetGameStatus);
    addAction("game", "list_player_txn", ListTransactions);
    addAction("game", "list_table_txn", ListTransactions);
    addAction("game", "list_game_txn", ListTransactions);
    addAction("game", "claim_reward", ClaimReward);
    addAction("game", "claim_mini_reward", NoMembers);
    addAction("game", "invite_game", NoMembers);

    addAction("item", "gift", WithGameTransaction);
    addAction("item", "use_gift", WithGameTransaction);
    FacebookGifts::install(*this);
    addAction("payment", "verify", PaymentVerify);
    addAction("notice", "open", NoticeOpen);
    addAction("notice", "update_apndt", NoMembers);
    addAction("notice", "update_gcmdt", NoMembers);
    addAction("notice", "update_admdt", NoMembers);
    addAction("track", "add", Track, false);
    addAction("promote", "act_redeem", PromoteRedeem);
    addAction("cross_sell", "redeem", NoMembers);
}

} // namespace testserver
