/*
 * Collects the entries of the "table_txn" array: the constructor registers MakeTran as the factory
 * and AddTran as the receiver for that key, and AddTran appends to the list.
 */
#include "blackjack/transaction/message/CBJTableTransactionMsg.h"

namespace blackjack {
namespace transaction {

CBJTableTransactionMsg::CBJTableTransactionMsg()
{
    AddArrayAttribute<CBJTableTransactionMsg, Poco::AutoPtr<CBJTableTransaction>>(
        this, "table_txn", &CBJTableTransactionMsg::AddTran, &CBJTableTransactionMsg::MakeTran, true);
}

CBJTableTransactionMsg::~CBJTableTransactionMsg() = default;

void CBJTableTransactionMsg::AddTran(const Poco::AutoPtr<CBJTableTransaction>& tran) { m_vTranList.push_back(tran); }
Poco::AutoPtr<CBJTableTransaction> CBJTableTransactionMsg::MakeTran()
{
    // The AutoPtr adopts the new object's first reference without calling duplicate(), so the
    // object goes away with its last handle.
    return Poco::AutoPtr<CBJTableTransaction>(new CBJTableTransaction());
}

CBJTableTransactionMsg::TranList CBJTableTransactionMsg::GetTranList() const { return m_vTranList; }
CBJTableTransactionMsg::TranList CBJTableTransactionMsg::GetTranList() { return m_vTranList; }

} // namespace transaction
} // namespace blackjack
