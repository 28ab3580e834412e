#pragma once
// The game server's answer to a push reward claim ("notice/open"), scripted on the test server.
#include "testserver/GameApi.h"
#include "testserver/GameApiCall.h"

#include <json/json.h>

namespace testsupport {

inline void ScriptNoticeReward(testserver::GameApi& api, long long chip, long long gold, long long ticket)
{
    api.addAction("notice", "open", [chip, gold, ticket](testserver::GameApiCall& call) {
        Json::Value& reward = call.reply()["reward"];
        reward["chip"] = static_cast<Json::Int64>(chip);
        reward["gold"] = static_cast<Json::Int64>(gold);
        reward["ticket"] = static_cast<Json::Int64>(ticket);
    }, false);
}

} // namespace testsupport
