/*
 * Declares a message that keeps one player id and the transactions it applies to. The id is stored
 * once and copied to the entries by Map, so a later SetPid does not reach them.
 */
#pragma once
#include "blackjack/transaction/model/CBJPlayerTransaction.h"
#include "blackjack/transaction/message/CBJTransactionMsg.h"

#include <vector>

namespace blackjack {
namespace transaction {

// "send_player_action": transactions of one player.
class CBJPlayerActionMsg : public CBJTransactionMsg
{
public:
    typedef std::vector<Poco::AutoPtr<CBJPlayerTransaction>> TranList;

    CBJPlayerActionMsg();
    ~CBJPlayerActionMsg() override;

    DIDoruduzorOru::common::CResult Map(const Json::Value& json) override;

    // Returns the list by value, so a caller can keep it after the message is gone.
    virtual TranList GetPlayerTransList() const;
    virtual TranList GetPlayerTransList();
    virtual void SetPid(const long long& value);
    virtual const long long& GetPid() const;
    virtual long long& GetPid();

private:
    void AddTran(const Poco::AutoPtr<CBJPlayerTransaction>& tran);
    Poco::AutoPtr<CBJPlayerTransaction> MakeTran();

    TranList m_vTranList;
    long long m_llPid;
};

} // namespace transaction
} // namespace blackjack
