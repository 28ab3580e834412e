/*
 * Writes the command into a request and reads replies through the bound keys, so a derived record
 * adds only its own fields and bindings.
 */
#include "blackjack/server/CBJAbstractServerAction.h"

namespace blackjack {
namespace server {

CBJAbstractServerAction::CBJAbstractServerAction(const std::string& controller, const std::string& action)
    : QVTemplate::server::CQVServerDataAction(controller, action)
{
}

CBJAbstractServerAction::~CBJAbstractServerAction() = default;

void CBJAbstractServerAction::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
}

bool CBJAbstractServerAction::ProcessResponse(Json::Value& response)
{
    // A final return code of 0 counts as success, -1 as failure.
    return Map(response).GetFinalReturnCode() >= 0;
}

bool CBJAbstractServerAction::ProcessErrorResponse(Json::Value& response)
{
    return Map(response).GetFinalReturnCode() >= 0;
}

} // namespace server
} // namespace blackjack
