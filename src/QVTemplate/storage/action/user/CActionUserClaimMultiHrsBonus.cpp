/*
 * Sends the claim for the second bonus command, again without any parameters or stored state.
 */
#include "QVTemplate/storage/action/user/CActionUserClaimMultiHrsBonus.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionUserClaimMultiHrsBonus::CActionUserClaimMultiHrsBonus()
    : QVTemplate::server::CQVServerDataAction("user", "claim_mhour_bonus")
{
}

CActionUserClaimMultiHrsBonus::~CActionUserClaimMultiHrsBonus() {}

void CActionUserClaimMultiHrsBonus::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
}

bool CActionUserClaimMultiHrsBonus::ProcessResponse(Json::Value& /*response*/)
{
    // The result is the same for every reply, because its content is not looked at.
    return true;
}

} // namespace storage
} // namespace QVTemplate
