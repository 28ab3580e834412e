/*
 * Answers gift claims and chat-room lookups through handlers placed on the game API, and records
 * what was sent for a test to read back. A claim passes a series of checks against refused
 * requests, granted requests, known players and a per-player budget. Setters and readers lock the
 * world's mutex, while the handlers take no lock, so they must be entered with it held.
 */
#include "testserver/ManagersApi.h"

#include <mutex>

namespace testserver {

namespace {

Json::Value Int64(long long v) { return Json::Value(static_cast<Json::Int64>(v)); }

} // namespace

ManagersApi::ManagersApi(GameApi& api) : m_api(api) {}

void ManagersApi::install(TestServer&)
{
    m_api.addAction("item", "claim_gift", [this](GameApiCall& call) { claimGift(call); });
    m_api.addQuery("chatroom_info", [this](GameApiCall& call, const Json::Value& params) { return chatroomInfo(call, params); });
}

void ManagersApi::claimGift(GameApiCall& call)
{
    Claim claim;
    claim.pid = call.player()->pid;
    claim.requestId = call.field("fb_req_id");
    claim.fromPid = call.fieldInt64("from_pid", 0);
    claim.iid = static_cast<int>(call.fieldInt64("iid", 0));

    // The budget is created at a player's first claim, from the value of m_dailyClaims at that
    // time.
    auto left = m_claimsLeft.find(claim.pid);
    if (left == m_claimsLeft.end())
        left = m_claimsLeft.emplace(claim.pid, m_dailyClaims).first;

    // The first matching check decides the error, so a repeated claim reports that even when the
    // budget is spent. Failures neither use budget nor mark the request as claimed, so it can be
    // tried again.
    const auto refused = m_refused.find(claim.requestId);
    if (refused != m_refused.end())
        call.fail(kErrUnknownSender, refused->second);
    else if (m_claimed.count(claim.requestId))
        call.fail(kErrAlreadyClaimed, "This gift has already been collected.");
    else if (claim.fromPid <= 0 || !call.world().findByPid(claim.fromPid))
        call.fail(kErrUnknownSender, "The sender of this gift is unknown.");
    else if (left->second <= 0)
        call.fail(kErrClaimLimit, "You have collected all the gifts you can today.");
    else
    {
        --left->second;
        m_claimed.insert(claim.requestId);
        claim.granted = true;
        call.reply()["gift_name"] = "Gift " + std::to_string(claim.iid);
        // Read after the decrement: the first grant from a budget of 10 answers 9.
        call.reply()["gift_count"] = left->second;
    }
    // Refused claims are recorded too, with granted left false.
    m_claims.push_back(claim);
}

Json::Value ManagersApi::chatroomInfo(GameApiCall& call, const Json::Value& params)
{
    m_roomLookups.push_back(params);
    // A missing or non-integral type counts as public.
    const bool priv = params.isObject() && params["rm_type"].isIntegral() && params["rm_type"].asInt() == 1;
    const unsigned long long key = priv && params["rm_key"].isIntegral() ? params["rm_key"].asUInt64() : 0;
    Json::Value v;
    // The public room is room 1; a private room is its key.
    v["rid"] = key != 0 ? Json::Value(static_cast<Json::UInt64>(key)) : Int64(1);
    v["ut"] = "chat-" + std::to_string(call.world().nextId("chat-token"));
    v["host"] = m_chatHost;
    v["port"] = m_chatPort;
    return v;
}

void ManagersApi::setDailyClaims(int n)
{
    std::lock_guard<std::recursive_mutex> lock(m_api.world().mutex());
    m_dailyClaims = n;
    // Drops every started budget so that n applies at once; requests already granted stay claimed.
    m_claimsLeft.clear();
}

void ManagersApi::refuseRequest(const std::string& requestId, const std::string& errMsg)
{
    std::lock_guard<std::recursive_mutex> lock(m_api.world().mutex());
    m_refused[requestId] = errMsg;
}

std::vector<ManagersApi::Claim> ManagersApi::claims() const
{
    std::lock_guard<std::recursive_mutex> lock(m_api.world().mutex());
    return m_claims;
}

void ManagersApi::setChatServer(const std::string& host, int port)
{
    std::lock_guard<std::recursive_mutex> lock(m_api.world().mutex());
    m_chatHost = host;
    m_chatPort = port;
}

std::vector<Json::Value> ManagersApi::roomLookups() const
{
    std::lock_guard<std::recursive_mutex> lock(m_api.world().mutex());
    return m_roomLookups;
}

} // namespace testserver
