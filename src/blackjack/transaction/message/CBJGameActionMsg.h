/*
 * Declares a message that holds a game's ids, times, turn and status next to the transactions that
 * belong to it. Map fills it from JSON, after which callers read it through the getters. Scalars
 * and times are handed out by reference, the list and the status pointer by value.
 */
#pragma once
#include "blackjack/transaction/model/CBJGameStatus.h"
#include "blackjack/transaction/model/CBJGameTransaction.h"
#include "blackjack/transaction/message/CBJTransactionMsg.h"

#include <Poco/DateTime.h>
#include <vector>

namespace blackjack {
namespace transaction {

// "send_game_action": the state of the current game and a run of its transactions.
class CBJGameActionMsg : public CBJTransactionMsg
{
public:
    // AutoPtr counts references, so copying the list adds a reference to each transaction instead
    // of duplicating it.
    typedef std::vector<Poco::AutoPtr<CBJGameTransaction>> TranList;

    CBJGameActionMsg();
    ~CBJGameActionMsg() override;

    DIDoruduzorOru::common::CResult Map(const Json::Value& json) override;

    virtual void SetGameId(const long long& value);
    virtual const long long& GetGameId() const;
    // The non-const overload exposes the field itself, so a write through it bypasses SetGameId.
    virtual long long& GetGameId();
    virtual void SetServerTime(const Poco::DateTime& value);
    virtual const Poco::DateTime& GetServerTime() const;
    virtual Poco::DateTime& GetServerTime();
    virtual void SetGameStartTime(const Poco::DateTime& value);
    virtual const Poco::DateTime& GetGameStartTime() const;
    virtual Poco::DateTime& GetGameStartTime();
    virtual void SetGameTurn(const int& value);
    virtual const int& GetGameTurn() const;
    virtual int& GetGameTurn();
    virtual TranList GetTranList() const;
    virtual TranList GetTranList();
    virtual void SetGameStatus(const Poco::SharedPtr<CBJGameStatus>& value);
    virtual Poco::SharedPtr<CBJGameStatus> GetGameStatus() const;
    virtual Poco::SharedPtr<CBJGameStatus> GetGameStatus();
    virtual void SetLastTranId(const long long& value);
    virtual const long long& GetLastTranId() const;
    virtual long long& GetLastTranId();

    // Takes epoch seconds, the form bound to the JSON key, whereas SetServerTime takes a ready
    // DateTime.
    void SetServerTimeSeconds(const long long& seconds);
    void SetGameStartTimeSeconds(const long long& seconds);

private:
    void Append(const Poco::AutoPtr<CBJGameTransaction>& tran);
    Poco::SharedPtr<CBJGameStatus> MakeStatus();

    long long m_llGameId;
    Poco::DateTime m_dtServerTime;
    Poco::DateTime m_dtGameStartTime;
    int m_iGameTurn;
    TranList m_vTranList;
    Poco::SharedPtr<CBJGameStatus> m_pGameStatus;
    // Can come from the message or from a higher id in the list; see Append.
    long long m_llLastTranId;
};

} // namespace transaction
} // namespace blackjack
