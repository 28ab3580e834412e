/*
 * Keeps a record of gift requests between players and lets the receiver of each collect it once.
 * send writes a request under a new id, outstandingFor lists what a receiver has yet to collect,
 * and claim checks a game client's claim against the record before marking it. All of it lives in
 * one JSON object of the world, reached through State, so the world's mutex must be held around
 * each use. install has to run before the game API can answer a claim.
 */
#include "testserver/screens/FacebookGifts.h"

#include "testserver/GameWorld.h"

#include <mutex>

namespace testserver {

namespace {

const char* const kModule = "facebook_gifts";

// The callers hold the world's mutex, since the reference returned points straight into the shared
// state.
Json::Value& State(GameApiWorld& world)
{
    Json::Value& s = world.state(kModule);
    // A reset leaves an empty object, so this test fills in the defaults both on first use and on
    // the first use after a reset.
    if (!s.isMember("requests"))
    {
        s["requests"] = Json::Value(Json::objectValue);
        s["claims_left"] = Json::Value(Json::objectValue);
        s["daily"] = FacebookGifts::kDefaultDailyClaims;
    }
    return s;
}

// The id is the key the request is stored under and not part of its value, so it is passed in
// separately.
FacebookGifts::Request FromJson(const std::string& id, const Json::Value& v)
{
    FacebookGifts::Request r;
    r.id = id;
    r.fromPid = v["from"].asInt64();
    r.toPid = v["to"].asInt64();
    r.iid = v["iid"].asInt();
    r.claimed = v["claimed"].asBool();
    return r;
}

} // namespace

void FacebookGifts::install(GameApi& api)
{
    api.addAction("item", "claim_gift", &FacebookGifts::claim);
}

std::string FacebookGifts::send(GameApiWorld& world, long long fromPid, long long toPid, int iid)
{
    std::lock_guard<std::recursive_mutex> lock(world.mutex());
    // Facebook's request ids are long decimal numbers.
    const std::string id = std::to_string(world.nextId("fb-request", 500000000000000LL));
    Json::Value r;
    r["from"] = static_cast<Json::Int64>(fromPid);
    r["to"] = static_cast<Json::Int64>(toPid);
    r["iid"] = iid;
    r["claimed"] = false;
    State(world)["requests"][id] = r;
    return id;
}

std::string FacebookGifts::outstandingFor(GameApiWorld& world, long long toPid)
{
    std::lock_guard<std::recursive_mutex> lock(world.mutex());
    std::string text;
    // Read through a const reference, so looking up a missing member cannot add one to the record.
    const Json::Value& all = State(world)["requests"];
    for (const std::string& id : all.getMemberNames())
    {
        const Request r = FromJson(id, all[id]);
        if (r.toPid != toPid || r.claimed)
            continue;
        // A sender the world does not know still gets an entry, with an empty id and name.
        const GameApiPlayer* sender = world.findByPid(r.fromPid);
        Json::Value data;
        data["fpid"] = static_cast<Json::Int64>(r.fromPid);
        data["iid"] = r.iid;
        Json::StreamWriterBuilder compact;
        // An empty indentation keeps the JSON on one line, such as {"fpid":5,"iid":7}.
        compact["indentation"] = "";
        if (!text.empty())
            text += "|";
        text += "strRequestId=" + id + ";strSenderId=" + (sender ? sender->facebookId : std::string()) +
                ";strSenderName=" + (sender ? sender->name : std::string()) + ";strData=" +
                Json::writeString(compact, data) + ";strMessage=I have sent you some chips!;strCreatedTime=2026-12-27";
    }
    return text;
}

// The daily number goes as well, so one set through setDailyClaims falls back to
// kDefaultDailyClaims.
void FacebookGifts::reset(GameApiWorld& world)
{
    std::lock_guard<std::recursive_mutex> lock(world.mutex());
    world.state(kModule) = Json::Value(Json::objectValue);
}

void FacebookGifts::setDailyClaims(GameApiWorld& world, int n)
{
    std::lock_guard<std::recursive_mutex> lock(world.mutex());
    State(world)["daily"] = n;
    // claim copies the daily number only for a player without a count, so the old counts must go
    // for the new number to reach players who have already claimed.
    State(world)["claims_left"] = Json::Value(Json::objectValue);
}

std::vector<FacebookGifts::Request> FacebookGifts::requests(GameApiWorld& world)
{
    std::lock_guard<std::recursive_mutex> lock(world.mutex());
    std::vector<Request> out;
    const Json::Value& all = State(world)["requests"];
    for (const std::string& id : all.getMemberNames())
        out.push_back(FromJson(id, all[id]));
    return out;
}

std::string FacebookGifts::itemName(int iid)
{
    // Copied from the catalogue at the first call and kept for the life of the process.
    static const Json::Value items = GameWorldCatalogue()["item_list"];
    for (const Json::Value& item : items)
        if (item["iid"].isIntegral() && item["iid"].asInt() == iid && item["name"].isString())
            return item["name"].asString();
    return "Gift " + std::to_string(iid);
}

// Runs with the world's mutex held.
void FacebookGifts::claim(GameApiCall& call)
{
    // The checks run from whether the request exists, through whom it belongs to and whether it
    // was collected, to the daily count. Each refusal returns before the count is lowered or the
    // request marked, so a refused claim costs the player nothing.
    Json::Value& state = State(call.world());
    const std::string id = call.field("fb_req_id");
    const long long fromPid = call.fieldInt64("from_pid", 0);
    const long long iid = call.fieldInt64("iid", 0);
    const long long pid = call.player()->pid;
    Json::Value& requests = state["requests"];
    if (id.empty() || !requests.isMember(id))
    {
        call.fail(kErrNotYours, "This gift request was not found.");
        return;
    }
    Json::Value& request = requests[id];
    // The request's own sender and item count, not what the claim says about them.
    if (request["to"].asInt64() != pid || request["from"].asInt64() != fromPid || request["iid"].asInt64() != iid)
    {
        call.fail(kErrNotYours, "This gift request was not sent to you.");
        return;
    }
    if (request["claimed"].asBool())
    {
        call.fail(kErrAlreadyClaimed, "This gift has already been collected.");
        return;
    }
    const std::string key = std::to_string(pid);
    Json::Value& left = state["claims_left"];
    // A player's count starts at his first claim that gets this far and lasts until setDailyClaims
    // or reset clears it. With a daily number of 10, the first claim leaves 9 and the eleventh is
    // refused.
    if (!left.isMember(key))
        left[key] = state["daily"].asInt();
    if (left[key].asInt() <= 0)
    {
        call.fail(kErrClaimLimit, "You have collected all the gifts you can today.");
        return;
    }
    left[key] = left[key].asInt() - 1;
    request["claimed"] = true;
    call.reply()["gift_name"] = itemName(static_cast<int>(iid));
    // The number of claims left after this one, not the number of items given.
    call.reply()["gift_count"] = left[key].asInt();
}

} // namespace testserver
