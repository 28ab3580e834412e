#pragma once
#include "blackjack/transaction/model/CBJGameAction.h"
#include "blackjack/transaction/model/CBJTransactionBase.h"

namespace blackjack {
namespace transaction {

// A table-level transaction ("table_txn" element); its payload is a game action in table mode.
class CBJTableTransaction : public CBJTransactionBase
{
public:
    CBJTableTransaction();
    ~CBJTableTransaction() override;

    void BindJsonAttributes() override;

    virtual void SetTableAction(const Poco::AutoPtr<CBJGameAction>& value);
    virtual Poco::AutoPtr<CBJGameAction> GetTableAction() const;
    virtual Poco::AutoPtr<CBJGameAction> GetTableAction();
    virtual void SetGambleId(const int& value);
    virtual const int& GetGambleId() const;
    virtual int& GetGambleId();
    virtual void SetRoomId(const int& value);
    virtual const int& GetRoomId() const;
    virtual int& GetRoomId();
    virtual void SetTableId(const long long& value);
    virtual const long long& GetTableId() const;
    virtual long long& GetTableId();

private:
    // "table_action" is read into the action made by the constructor.
    Poco::AutoPtr<CBJGameAction> OwnAction();

    Poco::AutoPtr<CBJGameAction> m_pTableAction;
    int m_iGambleId;
    int m_iRoomId;
    long long m_llTableId;
};

typedef Poco::AutoPtr<CBJTableTransaction> CBJTableTransactionPtr;

} // namespace transaction
} // namespace blackjack
