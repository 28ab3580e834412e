#pragma once
#include "DIDoruduzorOru/common/CJsonObject.h"
#include "QVTemplate/storage/action/game/CWSActionAbstract.h"

#include <Poco/AutoPtr.h>

#include <atomic>

namespace blackjack {
namespace transaction {

// One numbered transaction of the table. Read-only once mapped; shared across threads by count.
class CBJTransactionBase : public DIDoruduzorOru::common::CJsonObject
{
public:
    typedef Poco::AutoPtr<QVTemplate::storage::CWSActionAbstract> ActionPtr;

    CBJTransactionBase();
    ~CBJTransactionBase() override;
    CBJTransactionBase(const CBJTransactionBase&) = delete;
    CBJTransactionBase& operator=(const CBJTransactionBase&) = delete;

    virtual int duplicate();
    virtual int release();
    virtual void BindJsonAttributes() = 0;
    // Refuses an id at either end of its range: the stream asks for "id + 1" after it.
    DIDoruduzorOru::common::CResult PostMap(const DIDoruduzorOru::common::CResult& result) override;

    virtual void SetTranCatId(const long long& value);
    virtual const long long& GetTranCatId() const;
    virtual long long& GetTranCatId();
    virtual void SetTranId(const long long& value);
    virtual const long long& GetTranId() const;
    virtual long long& GetTranId();
    virtual void SetPlayerId(const long long& value);
    virtual const long long& GetPlayerId() const;
    virtual long long& GetPlayerId();
    virtual void SetAction(const ActionPtr& value);
    virtual ActionPtr GetAction() const;
    virtual ActionPtr GetAction();

private:
    std::atomic<int> m_iRefCount;
    long long m_llTranCatId;
    long long m_llTranId;
    long long m_llPlayerId;
    ActionPtr m_pAction;
};

typedef Poco::AutoPtr<CBJTransactionBase> CBJTransactionBasePtr;

} // namespace transaction
} // namespace blackjack
