/*
 * Sends the bonus claim as a bare command, since this action has no parameters of its own.
 */
#include "QVTemplate/storage/action/user/CActionUserClaimDailyBonus.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionUserClaimDailyBonus::CActionUserClaimDailyBonus()
    : QVTemplate::server::CQVServerDataAction("user", "claim_daily_bonus")
{
}

CActionUserClaimDailyBonus::~CActionUserClaimDailyBonus() {}

void CActionUserClaimDailyBonus::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
}

bool CActionUserClaimDailyBonus::ProcessResponse(Json::Value& /*response*/)
{
    // Nothing is read here, so true says only that the reply was passed in.
    return true;
}

} // namespace storage
} // namespace QVTemplate
