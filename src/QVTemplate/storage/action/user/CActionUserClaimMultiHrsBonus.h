#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// user/claim_mhour_bonus: the new balances come back through the queries of the same request.
class CActionUserClaimMultiHrsBonus : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionUserClaimMultiHrsBonus();
    ~CActionUserClaimMultiHrsBonus() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

};

} // namespace storage
} // namespace QVTemplate
