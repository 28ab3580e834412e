#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// user/claim_daily_bonus: the new balances come back through the queries of the same request.
class CActionUserClaimDailyBonus : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionUserClaimDailyBonus();
    ~CActionUserClaimDailyBonus() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

};

} // namespace storage
} // namespace QVTemplate
