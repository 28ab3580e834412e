#pragma once
#include "blackjack/transaction/model/CBJTransactionBase.h"

namespace blackjack {
namespace transaction {

// A transaction of one player outside the game ("player_txn" element).
class CBJPlayerTransaction : public CBJTransactionBase
{
public:
    CBJPlayerTransaction();
    ~CBJPlayerTransaction() override;

    DIDoruduzorOru::common::CResult Map(const Json::Value& json) override;
    void BindJsonAttributes() override;

    virtual void SetPlayerAction(const ActionPtr& value);
    virtual ActionPtr GetPlayerAction() const;
    virtual ActionPtr GetPlayerAction();

private:
    ActionPtr m_pPlayerAction;
};

typedef Poco::AutoPtr<CBJPlayerTransaction> CBJPlayerTransactionPtr;

} // namespace transaction
} // namespace blackjack
