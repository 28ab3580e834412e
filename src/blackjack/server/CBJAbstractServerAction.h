#pragma once
#include "DIDoruduzorOru/common/CJsonObject.h"
#include "QVTemplate/server/CQVServerDataAction.h"

#include <string>

namespace blackjack {
namespace server {

// Base of the game's request records: the reply, error replies included, is read by key binding.
class CBJAbstractServerAction : public QVTemplate::server::CQVServerDataAction,
                                public DIDoruduzorOru::common::CJsonObject
{
public:
    static const int s_iGAMBLE_ID = 2;

    CBJAbstractServerAction(const std::string& controller, const std::string& action);
    ~CBJAbstractServerAction() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;
    bool ProcessErrorResponse(Json::Value& response) override;
};

} // namespace server
} // namespace blackjack
