/*
 * Maps a JSON message that carries a list of game transactions and the ids they have in common.
 * The framework calls registered in the constructor build the list through MakeTran and AddTran,
 * and Map then copies the message's ids onto each entry. A message whose mapping fails returns
 * before that copying step.
 */
#include "blackjack/transaction/message/CBJGameTransactionMsg.h"

#include "QVFramework/logging/QVLoggerUtil.h"

namespace blackjack {
namespace transaction {

CBJGameTransactionMsg::CBJGameTransactionMsg() : m_llGameId(0)
{
    AddAttribute<CBJGameTransactionMsg, long long>(this, "game_id", &CBJGameTransactionMsg::SetGameId);
    // These three keys bind to setters of the base class, hence the base as template argument; Map
    // reads the values back through its getters.
    AddAttribute<CBJTransactionMsg, long long>(this, "gamble_id", &CBJTransactionMsg::SetGambleId);
    AddAttribute<CBJTransactionMsg, long long>(this, "room_id", &CBJTransactionMsg::SetRoomId);
    AddAttribute<CBJTransactionMsg, long long>(this, "table_id", &CBJTransactionMsg::SetTableId);
    AddArrayAttribute<CBJGameTransactionMsg, Poco::AutoPtr<CBJGameTransaction>>(
        this, "game_txn", &CBJGameTransactionMsg::AddTran, &CBJGameTransactionMsg::MakeTran, true);
}

CBJGameTransactionMsg::~CBJGameTransactionMsg() = default;

DIDoruduzorOru::common::CResult CBJGameTransactionMsg::Map(const Json::Value& json)
{
    DIDoruduzorOru::common::CResult result = CJsonObject::Map(json);
    if (result.GetFinalReturnCode() < 0)
    {
        QV_LOG_DEBUG("CBJGameTransactionMsg Failed to Map Json value");
        return result;
    }
    // Runs after the whole object is mapped, so the ids are set wherever game_id stands in
    // relation to game_txn. An empty list simply skips the loop.
    for (auto& tran : m_vTranList)
    {
        tran->SetGameId(m_llGameId);
        tran->SetGambleId(static_cast<int>(GetGambleId()));
        tran->SetRoomId(static_cast<int>(GetRoomId()));
        tran->SetTableId(GetTableId());
    }
    return result;
}

void CBJGameTransactionMsg::AddTran(const Poco::AutoPtr<CBJGameTransaction>& tran) { m_vTranList.push_back(tran); }
Poco::AutoPtr<CBJGameTransaction> CBJGameTransactionMsg::MakeTran()
{
    // The AutoPtr takes over the initial reference of the new object, so no release call is
    // needed.
    return Poco::AutoPtr<CBJGameTransaction>(new CBJGameTransaction());
}

void CBJGameTransactionMsg::SetGameId(const long long& value) { m_llGameId = value; }
const long long& CBJGameTransactionMsg::GetGameId() const { return m_llGameId; }
long long& CBJGameTransactionMsg::GetGameId() { return m_llGameId; }
CBJGameTransactionMsg::TranList CBJGameTransactionMsg::GetTranList() const { return m_vTranList; }
CBJGameTransactionMsg::TranList CBJGameTransactionMsg::GetTranList() { return m_vTranList; }

} // namespace transaction
} // namespace blackjack
