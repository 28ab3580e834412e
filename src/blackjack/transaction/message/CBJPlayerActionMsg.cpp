/*
 * Maps a JSON message that lists one player's transactions. The constructor binds the list and the
 * player id to their setters, and Map writes that id into each transaction once the base mapping
 * has succeeded.
 */
#include "blackjack/transaction/message/CBJPlayerActionMsg.h"

namespace blackjack {
namespace transaction {

CBJPlayerActionMsg::CBJPlayerActionMsg() : m_llPid(0)
{
    AddArrayAttribute<CBJPlayerActionMsg, Poco::AutoPtr<CBJPlayerTransaction>>(
        this, "player_txn", &CBJPlayerActionMsg::AddTran, &CBJPlayerActionMsg::MakeTran, true);
    AddAttribute<CBJPlayerActionMsg, long long>(this, "player_id", &CBJPlayerActionMsg::SetPid);
}

CBJPlayerActionMsg::~CBJPlayerActionMsg() = default;

DIDoruduzorOru::common::CResult CBJPlayerActionMsg::Map(const Json::Value& json)
{
    DIDoruduzorOru::common::CResult result = CJsonObject::Map(json);
    // The id is applied here and not in AddTran because m_llPid may still be 0 while the list is
    // being built. With player_id 42, each entry receives 42; on a negative code the entries are
    // left as they are.
    if (result.GetFinalReturnCode() >= 0)
        for (auto& tran : m_vTranList)
            tran->SetPlayerId(m_llPid);
    return result;
}

void CBJPlayerActionMsg::AddTran(const Poco::AutoPtr<CBJPlayerTransaction>& tran) { m_vTranList.push_back(tran); }
Poco::AutoPtr<CBJPlayerTransaction> CBJPlayerActionMsg::MakeTran()
{
    return Poco::AutoPtr<CBJPlayerTransaction>(new CBJPlayerTransaction());
}

CBJPlayerActionMsg::TranList CBJPlayerActionMsg::GetPlayerTransList() const { return m_vTranList; }
CBJPlayerActionMsg::TranList CBJPlayerActionMsg::GetPlayerTransList() { return m_vTranList; }
void CBJPlayerActionMsg::SetPid(const long long& value) { m_llPid = value; }
const long long& CBJPlayerActionMsg::GetPid() const { return m_llPid; }
long long& CBJPlayerActionMsg::GetPid() { return m_llPid; }

} // namespace transaction
} // namespace blackjack
