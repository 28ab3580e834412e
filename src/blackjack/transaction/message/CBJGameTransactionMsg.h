/*
 * Declares a message made of transactions and their common game id, with no status object of its
 * own. Map must have succeeded before the entries carry the message's ids.
 */
#pragma once
#include "blackjack/transaction/model/CBJGameTransaction.h"
#include "blackjack/transaction/message/CBJTransactionMsg.h"

#include <vector>

namespace blackjack {
namespace transaction {

// "send_game_txn": a run of game transactions without a snapshot.
class CBJGameTransactionMsg : public CBJTransactionMsg
{
public:
    // Holds counted references, so a transaction lives on while any copy of the list still has it.
    typedef std::vector<Poco::AutoPtr<CBJGameTransaction>> TranList;

    CBJGameTransactionMsg();
    ~CBJGameTransactionMsg() override;

    DIDoruduzorOru::common::CResult Map(const Json::Value& json) override;

    virtual void SetGameId(const long long& value);
    virtual const long long& GetGameId() const;
    virtual long long& GetGameId();
    virtual TranList GetTranList() const;
    virtual TranList GetTranList();

private:
    // Bound to game_txn together with MakeTran in the constructor.
    void AddTran(const Poco::AutoPtr<CBJGameTransaction>& tran);
    Poco::AutoPtr<CBJGameTransaction> MakeTran();

    long long m_llGameId;
    TranList m_vTranList;
};

} // namespace transaction
} // namespace blackjack
