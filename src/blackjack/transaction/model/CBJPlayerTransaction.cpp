/*
 * Maps a player's transaction, recognising a received gift as its one payload type. The action
 * goes into m_pPlayerAction, a slot apart from the base class's action, so it is read with
 * GetPlayerAction and not with GetAction.
 */
#include "blackjack/transaction/model/CBJPlayerTransaction.h"

#include "QVTemplate/storage/action/game/CWSPlayerActionReceiveGift.h"

namespace blackjack {
namespace transaction {

CBJPlayerTransaction::CBJPlayerTransaction() { BindJsonAttributes(); }
CBJPlayerTransaction::~CBJPlayerTransaction() = default;

void CBJPlayerTransaction::BindJsonAttributes()
{
    AddAttribute<CBJTransactionBase, long long>(this, "ptid", &CBJTransactionBase::SetTranId);
}

DIDoruduzorOru::common::CResult CBJPlayerTransaction::Map(const Json::Value& json)
{
    DIDoruduzorOru::common::CResult result = CJsonObject::Map(json);
    if (result.GetFinalReturnCode() < 0)
        return result;
    Json::Value payload = json.isObject() ? json["player_action"] : Json::Value();
    // Any other payload is not an error: the result stays as the base mapping left it and the
    // action pointer is not touched, so callers can meet a null action.
    if (QVTemplate::storage::CWSPlayerActionReceiveGift::CanParse(payload))
    {
        Poco::AutoPtr<QVTemplate::storage::CWSPlayerActionReceiveGift> gift(
            new QVTemplate::storage::CWSPlayerActionReceiveGift());
        if (!gift->ProcessResponse(payload))
        {
            result.AddResult(-11, "Unable to parse recv_gift");
            return result;
        }
        // Adds a reference before the local pointer releases its own.
        m_pPlayerAction = ActionPtr(gift.get(), true);
    }
    return result;
}

void CBJPlayerTransaction::SetPlayerAction(const ActionPtr& value) { m_pPlayerAction = value; }
CBJTransactionBase::ActionPtr CBJPlayerTransaction::GetPlayerAction() const { return m_pPlayerAction; }
CBJTransactionBase::ActionPtr CBJPlayerTransaction::GetPlayerAction() { return m_pPlayerAction; }

} // namespace transaction
} // namespace blackjack
