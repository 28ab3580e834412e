/*
 * Declares the table message that carries a table status next to a list of table transactions, on
 * top of the common keys bound by its base. It overrides Map, so a frame is read through that
 * override, and the getters then expose the parsed state.
 */
#pragma once
#include "blackjack/transaction/model/CBJTableStatus.h"
#include "blackjack/transaction/model/CBJTableTransaction.h"
#include "blackjack/transaction/message/CBJTransactionMsg.h"

#include <Poco/DateTime.h>
#include <vector>

namespace blackjack {
namespace transaction {

// "send_table_action": table state and table transactions. Read, never acted on.
class CBJTableActionMsg : public CBJTransactionMsg
{
public:
    // AutoPtr elements share reference-counted transactions, so copying the list copies handles,
    // not transactions.
    typedef std::vector<Poco::AutoPtr<CBJTableTransaction>> TranList;

    CBJTableActionMsg();
    ~CBJTableActionMsg() override;

    DIDoruduzorOru::common::CResult Map(const Json::Value& json) override;

    virtual void SetCurrentGameId(const long long& value);
    virtual const long long& GetCurrentGameId() const;
    virtual long long& GetCurrentGameId();
    virtual void SetCurrentGameStartTime(const Poco::DateTime& value);
    virtual const Poco::DateTime& GetCurrentGameStartTime() const;
    virtual Poco::DateTime& GetCurrentGameStartTime();
    virtual void SetIsPlaying(const bool& value);
    virtual const bool& GetIsPlaying() const;
    virtual bool& GetIsPlaying();
    // Both overloads return the vector by value, so adding to the result leaves the message's own
    // list unchanged.
    virtual TranList GetTranList() const;
    virtual TranList GetTranList();
    virtual void SetTableStatus(const Poco::SharedPtr<CBJTableStatus>& value);
    virtual Poco::SharedPtr<CBJTableStatus> GetTableStatus() const;
    virtual Poco::SharedPtr<CBJTableStatus> GetTableStatus();
    // There is no setter for this id; code outside the class can change it only through the
    // reference from the non-const overload.
    virtual const long long& GetLastTranId() const;
    virtual long long& GetLastTranId();

    void SetCurrentGameStartSeconds(const long long& seconds);

private:
    Poco::SharedPtr<CBJTableStatus> MakeStatus();

    long long m_llCurrentGameId;
    Poco::DateTime m_dtCurrentGameStartTime;
    bool m_bIsPlaying;
    TranList m_vTranList;
    Poco::SharedPtr<CBJTableStatus> m_pTableStatus;
    long long m_llLastTranId;
};

} // namespace transaction
} // namespace blackjack
