/*
 * Keeps transactions in an id-sorted map beside a set of the same ids, both guarded by one mutex.
 * Poco::Mutex is recursive, so a method may call another locking method while it holds the lock.
 * Additions go through Insert, which drops nulls and repeated ids, and reading takes nothing out.
 * A caller walks the stream by passing the id it last got back to GetNextTransaction until that
 * returns null.
 */
#include "blackjack/transaction/CBJTransactionQueue.h"

#include <iostream>

namespace blackjack {
namespace transaction {

CBJTransactionQueue::CBJTransactionQueue() : m_bFirstRelease(true) {}

CBJTransactionQueue::~CBJTransactionQueue() {}

void CBJTransactionQueue::Insert(const CBJTransactionBasePtr& t)
{
    if (t.isNull())
        return;
    const long long id = t->GetTranId();
    // GetSize counts the set while lookups use the map, so both must change together.
    if (m_setIds.insert(id).second)
        m_mapTrans[id] = t;
}

void CBJTransactionQueue::AddTransactionList(const TranList& list)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    for (const CBJTransactionBasePtr& t : list)
    {
        if (t.isNull())
            continue;
        std::cout << "CBJTransactionQueue add trans id: " << t->GetTranId() << '\n';
        Insert(t);
    }
}

void CBJTransactionQueue::AddTransaction(const CBJTransactionBasePtr& t)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    Insert(t);
}

CBJTransactionBasePtr CBJTransactionQueue::FindTransaction(const long long& id) const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    auto it = m_mapTrans.find(id);
    return it == m_mapTrans.end() ? CBJTransactionBasePtr() : it->second;
}

// On a gap, `out` keeps what was appended before it: with 4, 5 and 7 held, asking for 4 to 7
// returns false and leaves 4 and 5.
bool CBJTransactionQueue::FindTransaction(TranList& out, const long long& fromId, const long long& toId) const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    for (long long id = fromId; id <= toId; ++id)
    {
        auto it = m_mapTrans.find(id);
        if (it == m_mapTrans.end())
            return false;
        out.push_back(it->second);
    }
    return true;
}

CBJTransactionBasePtr CBJTransactionQueue::GetNextTransaction(const long long& id) const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // A stream may begin at any id: with 41 and 42 held, id 0 gives 41, and a later id 0 looks for
    // 1. An empty queue leaves the flag set.
    if (id == 0 && m_bFirstRelease)
    {
        if (m_mapTrans.empty())
            return CBJTransactionBasePtr();
        m_bFirstRelease = false;
        return m_mapTrans.begin()->second;
    }
    return FindTransaction(id + 1);
}

CBJTransactionBasePtr CBJTransactionQueue::GetLatestTransaction() const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return m_mapTrans.empty() ? CBJTransactionBasePtr() : m_mapTrans.rbegin()->second;
}

void CBJTransactionQueue::GetTransactionListWithLargerId(TranList& out, const long long& id) const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    for (auto it = m_mapTrans.upper_bound(id); it != m_mapTrans.end(); ++it)
        out.push_back(it->second);
}

size_t CBJTransactionQueue::GetSize() const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    return m_setIds.size();
}

size_t CBJTransactionQueue::GetSize(const long long& id) const
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // `id` itself counts: with 5, 6 and 8 held, GetSize(6) is 2.
    return static_cast<size_t>(std::distance(m_setIds.lower_bound(id), m_setIds.end()));
}

void CBJTransactionQueue::RemoveTransaction(const long long& id)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_setIds.erase(id);
    m_mapTrans.erase(id);
}

void CBJTransactionQueue::Clear()
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_setIds.clear();
    m_mapTrans.clear();
}

void CBJTransactionQueue::RearmFirstRelease()
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_bFirstRelease = true;
}

} // namespace transaction
} // namespace blackjack
