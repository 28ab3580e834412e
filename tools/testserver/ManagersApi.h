#pragma once
#include "testserver/GameApi.h"
#include "testserver/Module.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace testserver {

// What the feature managers send beyond the game API's defaults: Facebook gift claims under a
// daily claim budget, and chat-room lookups that point at a chat server. Install it after
// the game API (and the game world, whose answers it replaces for these two):
//     auto& managers = server.install<ManagersApi>(api);
// Its state lives under api.world().mutex().
class ManagersApi : public Module
{
public:
    static constexpr int kErrClaimLimit = 20;
    static constexpr int kErrAlreadyClaimed = 21;
    static constexpr int kErrUnknownSender = 22;

    struct Claim
    {
        long long pid = 0;          // claimer
        std::string requestId;      // Facebook request id
        long long fromPid = 0;
        int iid = 0;
        bool granted = false;
    };

    explicit ManagersApi(GameApi& api);

    const char* name() const override { return "managers"; }
    void install(TestServer& server) override;

    // Claims every new player may make today (default 10). A claim that finds the budget
    // spent fails; a granted claim answers the claims left after it in "gift_count".
    void setDailyClaims(int n);
    // Refuses the claim of this Facebook request with a server message.
    void refuseRequest(const std::string& requestId, const std::string& errMsg);
    std::vector<Claim> claims() const;

    // Where "chatroom_info" sends the client (default: the game API's own address, port 0).
    void setChatServer(const std::string& host, int port);
    // The "chatroom_info" parameters as they arrived, in order.
    std::vector<Json::Value> roomLookups() const;

private:
    void claimGift(GameApiCall& call);
    Json::Value chatroomInfo(GameApiCall& call, const Json::Value& params);

    GameApi& m_api;
    int m_dailyClaims = 10;
    std::map<long long, int> m_claimsLeft;
    std::set<std::string> m_claimed;
    std::map<std::string, std::string> m_refused;
    std::vector<Claim> m_claims;
    std::string m_chatHost = "127.0.0.1";
    int m_chatPort = 0;
    std::vector<Json::Value> m_roomLookups;
};

} // namespace testserver
