/*
 * Declares a message that adds a list of reference-counted table transactions to the common keys
 * of its base.
 */
#pragma once
#include "blackjack/transaction/model/CBJTableTransaction.h"
#include "blackjack/transaction/message/CBJTransactionMsg.h"

#include <vector>

namespace blackjack {
namespace transaction {

// "send_table_txn": table transactions only. Read, never acted on.
class CBJTableTransactionMsg : public CBJTransactionMsg
{
public:
    typedef std::vector<Poco::AutoPtr<CBJTableTransaction>> TranList;

    CBJTableTransactionMsg();
    ~CBJTableTransactionMsg() override;

    virtual TranList GetTranList() const;
    virtual TranList GetTranList();

private:
    void AddTran(const Poco::AutoPtr<CBJTableTransaction>& tran);
    Poco::AutoPtr<CBJTableTransaction> MakeTran();

    // Grows through AddTran, which appends and clears nothing; the getters hand out copies of this
    // vector.
    TranList m_vTranList;
};

} // namespace transaction
} // namespace blackjack
