/*
 * Declares the transaction that carries one game action, adding the game's ids, turn, start time,
 * status and a pid-to-sn map to the ids and action kept by the base class. Map fills part of it
 * from JSON, and the setters supply the rest.
 */
#pragma once
#include "blackjack/transaction/model/CBJGameStatus.h"
#include "blackjack/transaction/model/CBJTransactionBase.h"

#include <Poco/SharedPtr.h>
#include <Poco/Timestamp.h>
#include <map>

namespace blackjack {
namespace transaction {

// A transaction of the current game ("game_txn" element).
class CBJGameTransaction : public CBJTransactionBase
{
public:
    // Keyed by pid with sn as the value, so a pid appears once.
    typedef std::map<long long, long long> SNMap;

    CBJGameTransaction();
    ~CBJGameTransaction() override;

    DIDoruduzorOru::common::CResult Map(const Json::Value& json) override;
    void BindJsonAttributes() override;

    virtual void SetGambleId(const int& value);
    virtual const int& GetGambleId() const;
    // The non-const overload returns a reference to the member, so a caller can change the value
    // without the setter.
    virtual int& GetGambleId();
    virtual void SetRoomId(const int& value);
    virtual const int& GetRoomId() const;
    virtual int& GetRoomId();
    virtual void SetTableId(const long long& value);
    virtual const long long& GetTableId() const;
    virtual long long& GetTableId();
    virtual void SetGameId(const long long& value);
    virtual const long long& GetGameId() const;
    virtual long long& GetGameId();
    virtual void SetGameStartTime(const Poco::Timestamp& value);
    virtual const Poco::Timestamp& GetGameStartTime() const;
    virtual Poco::Timestamp& GetGameStartTime();
    virtual void SetTurn(const int& value);
    virtual const int& GetTurn() const;
    virtual int& GetTurn();
    virtual void SetGameStatus(const Poco::SharedPtr<CBJGameStatus>& value);
    virtual Poco::SharedPtr<CBJGameStatus> GetGameStatus() const;
    virtual Poco::SharedPtr<CBJGameStatus> GetGameStatus();
    // Returns a copy: changing it leaves the transaction untouched, and each call copies the whole
    // map.
    virtual SNMap GetSNMap() const;
    virtual SNMap GetSNMap();

private:
    int m_iGambleId;
    int m_iRoomId;
    long long m_llTableId;
    long long m_llGameId;
    Poco::Timestamp m_tsGameStartTime;
    int m_iTurn;
    // Null until SetGameStatus is called; Map does not fill it.
    Poco::SharedPtr<CBJGameStatus> m_pGameStatus;
    SNMap m_mapSN;
};

typedef Poco::AutoPtr<CBJGameTransaction> CBJGameTransactionPtr;

} // namespace transaction
} // namespace blackjack
