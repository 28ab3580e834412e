#pragma once

#include "blackjack/transaction/model/CBJTransactionBase.h"

#include <Poco/Mutex.h>

#include <map>
#include <set>
#include <vector>

namespace blackjack {
namespace transaction {

// The transactions of one category, by id. Released ones are kept; the first copy of an id wins.
class CBJTransactionQueue
{
public:
    typedef std::vector<CBJTransactionBasePtr> TranList;

    CBJTransactionQueue();
    virtual ~CBJTransactionQueue();

    void AddTransactionList(const TranList& list);
    void AddTransaction(const CBJTransactionBasePtr& t);
    CBJTransactionBasePtr FindTransaction(const long long& id) const;
    bool FindTransaction(TranList& out, const long long& fromId, const long long& toId) const;
    // Id 0 with the first-release flag set: the lowest id present; otherwise the id after `id`.
    CBJTransactionBasePtr GetNextTransaction(const long long& id) const;
    CBJTransactionBasePtr GetLatestTransaction() const;
    void GetTransactionListWithLargerId(TranList& out, const long long& id) const;
    size_t GetSize() const;
    size_t GetSize(const long long& id) const;
    void RemoveTransaction(const long long& id);
    void Clear();
    // Lets the next start from id 0 take the lowest id present again.
    void RearmFirstRelease();

private:
    void Insert(const CBJTransactionBasePtr& t);

    mutable bool m_bFirstRelease;
    std::set<long long> m_setIds;
    std::map<long long, CBJTransactionBasePtr> m_mapTrans;
    mutable Poco::Mutex m_mutex;
};

} // namespace transaction
} // namespace blackjack
