/*
 * Maps integer ids to native handler pointers and tracks which threads are inside a callback for
 * each id. A callback goes through Acquire, which records the thread, then runs the handler
 * without the mutex held, then goes through Release. Removal marks the entry first, so new
 * callbacks are refused, and then waits on m_released until the other threads have left. One mutex
 * guards the map, the id counter and the caller lists.
 */
#include "QVFramework/jni/CJniHandleTable.h"

#include "QVFramework/logging/QVLoggerUtil.h"

#include <algorithm>
#include <chrono>
#include <climits>

namespace QVFramework {

CJniHandleTable& CJniHandleTable::Instance()
{
    static CJniHandleTable* table = new CJniHandleTable(); // outlives late Java callbacks at exit
    return *table;
}

int CJniHandleTable::AddEntry(const std::type_info& type, void* handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Ids are handed out in turn and reused only after the whole positive range went round, so a
    // late callback for an old id does not reach a newer handler.
    while (m_entries.count(m_nextId))
        m_nextId = m_nextId == INT_MAX ? 1 : m_nextId + 1;
    int id = m_nextId;
    // Moving on at once keeps an id that is freed straight away from being the next one given out.
    // After INT_MAX the counter goes back to 1, so 0 and negative numbers are skipped.
    m_nextId = m_nextId == INT_MAX ? 1 : m_nextId + 1;
    Entry& e = m_entries[id];
    e.handler = handler;
    e.type = std::type_index(type);
    return id;
}

void* CJniHandleTable::Acquire(int id, const std::type_info& type, bool once)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_entries.find(id);
    // The type must match exactly: a handler added as a derived class is not found under its base.
    // This keeps the cast from void* in Call valid.
    if (it == m_entries.end() || it->second.removed || it->second.type != std::type_index(type))
    {
        QV_LOG_DEBUG("handler %d is not registered; callback dropped", id);
        return nullptr;
    }
    // Recorded under the same lock as the removed check, so a removal either refuses this call or
    // sees it and waits. A nested call on one thread adds a second record.
    it->second.callers.push_back(std::this_thread::get_id());
    if (once)
        it->second.removed = true;
    return it->second.handler;
}

void CJniHandleTable::Release(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    auto& callers = it->second.callers;
    // Takes out a single record, so an outer call on the same thread still counts as running.
    auto c = std::find(callers.begin(), callers.end(), std::this_thread::get_id());
    if (c != callers.end())
        callers.erase(c);
    // The last caller out erases an entry that was used once or whose removal could not erase it.
    if (it->second.removed && callers.empty())
        m_entries.erase(it);
    m_released.notify_all();
}

void CJniHandleTable::RemoveLocked(std::unique_lock<std::mutex>& lock, int id)
{
    auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    it->second.removed = true;
    const auto self = std::this_thread::get_id();
    // A handler removing itself from inside its own callback must not wait for itself.
    auto othersRunning = [this, id, self] {
        auto e = m_entries.find(id);
        // wait_for gives up the mutex while it sleeps, so a Release may already have erased the
        // entry.
        if (e == m_entries.end())
            return false;
        return std::any_of(e->second.callers.begin(), e->second.callers.end(),
                           [self](const std::thread::id& t) { return t != self; });
    };
    if (!m_released.wait_for(lock, std::chrono::milliseconds(kRemoveTimeoutMs), [&] { return !othersRunning(); }))
        QV_LOG_ERROR("handler %d is still in a callback after %d ms; removed anyway", id, kRemoveTimeoutMs);
    // The earlier iterator may be stale after the wait, so the id is looked up again. If callers
    // remain, through self-removal or a timeout, the entry stays for the last Release to erase.
    it = m_entries.find(id);
    if (it != m_entries.end() && it->second.callers.empty())
        m_entries.erase(it);
}

void CJniHandleTable::Remove(int id)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    RemoveLocked(lock, id);
}

void CJniHandleTable::RemoveHandler(const void* handler)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Ids are collected first because RemoveLocked erases entries and unlocks the mutex while
    // waiting, either of which could break a loop over the map. Each id has its own timeout, so
    // three busy ids can take about 15 seconds.
    std::vector<int> ids;
    for (const auto& kv : m_entries)
        if (kv.second.handler == handler)
            ids.push_back(kv.first);
    for (int id : ids)
        RemoveLocked(lock, id);
}

bool CJniHandleTable::Contains(int id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_entries.find(id);
    // An id counts as gone from the moment its removal starts, even while a callback is still
    // finishing.
    return it != m_entries.end() && !it->second.removed;
}

size_t CJniHandleTable::Size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    for (const auto& kv : m_entries)
        n += kv.second.removed ? 0 : 1;
    return n;
}

void CJniHandleTable::LogThrow(int id, const char* what)
{
    QV_LOG_ERROR("handler %d threw in a Java callback: %s", id, what ? what : "");
}

} // namespace QVFramework
