#pragma once
#include "testserver/GameApi.h"
#include "testserver/GameApiWorld.h"

#include <string>
#include <vector>

namespace testserver {

// Gifts players send each other as Facebook app requests. The record stands for what Facebook
// holds (request id -> sender, item, receiver): a test or the demo hands a receiver's open
// requests to the Facebook stand-in, and the game server's claim (item/claim_gift) pays only a
// request the record holds for the claiming player, with the sender and item it was sent with,
// once, within a daily number of claims. State lives in the world under its mutex.
class FacebookGifts
{
public:
    // The client shows the daily-limit message for this code.
    static constexpr int kErrClaimLimit = 30000;
    static constexpr int kErrAlreadyClaimed = 21;
    static constexpr int kErrNotYours = 22;
    static constexpr int kDefaultDailyClaims = 10;

    struct Request
    {
        std::string id;
        long long fromPid = 0;
        long long toPid = 0;
        int iid = 0;
        bool claimed = false;
    };

    // Answers item/claim_gift.
    static void install(GameApi& api);

    // Records a request from one player to another and returns its id.
    static std::string send(GameApiWorld& world, long long fromPid, long long toPid, int iid);
    // The receiver's unclaimed requests in the Facebook stand-in's "getOutstandingRequests" form:
    // "strRequestId=..;strSenderId=..;strSenderName=..;strData=..;strMessage=..;strCreatedTime=.." joined by "|".
    static std::string outstandingFor(GameApiWorld& world, long long toPid);
    // Forgets every request and claim count.
    static void reset(GameApiWorld& world);
    // Claims each player may still make today (a new count for everybody).
    static void setDailyClaims(GameApiWorld& world, int n);
    static std::vector<Request> requests(GameApiWorld& world);
    // The catalogue's name of an item ("Gift <iid>" for an item it lacks).
    static std::string itemName(int iid);

private:
    static void claim(GameApiCall& call);
};

} // namespace testserver
