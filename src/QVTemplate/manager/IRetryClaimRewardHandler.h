#pragma once
#include <Poco/SharedPtr.h>
#include <json/json.h>

#include "QVTemplate/storage/model/game/CRetryClaimResultInfo.h"

namespace QVTemplate
{
namespace manager
{

// A game's own rules for an interrupted game: what the player is owed, from the server's status
// of that game. Registered per gamble id; called on the recovery task's worker.
class IRetryClaimRewardHandler
{
public:
    virtual Poco::SharedPtr<storage::CRetryClaimResultInfo> CalculateGameResult(Json::Value& status,
                                                                                 long long playerId) = 0;

protected:
    ~IRetryClaimRewardHandler() = default;
};

} // namespace manager
} // namespace QVTemplate
