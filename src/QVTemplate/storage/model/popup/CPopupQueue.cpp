/*
 * Keeps popups in display order and hands them out by status. Add wraps a popup and its info in an
 * entry with a fresh id, GetCurrent moves the first waiting entry to showing, and the id then
 * serves to find or remove it. An entry whose status has been set to closed stays in the deque,
 * and in GetQueueCount, until Cleanup runs.
 */
#include "QVTemplate/storage/model/popup/CPopupQueue.h"
#include <algorithm>

namespace QVTemplate { namespace storage {

int CPopupQueue::GetQueueCount()
{
    return static_cast<int>(m_entries.size());
}

int CPopupQueue::GetQueueShowingCount()
{
    return GetQueueCountWithStatus(ePOPUPQUEUE_SHOWING);
}

int CPopupQueue::GetQueueCountWithStatus(EPopupQueueStatus status)
{
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
        [status](const CEntryPtr& e) { return e->GetStatus() == status; }));
}

CPopupQueue::CEntryPtr CPopupQueue::GetCurrent()
{
    for (CEntryPtr& entry : m_entries)
    {
        if (entry->GetStatus() == ePOPUPQUEUE_WAITING)
        {
            // Marking the entry here makes the next call skip it and take the following one.
            // Whether another entry is already showing is not checked; GetQueueShowingCount tells
            // the caller that.
            entry->SetStatus(ePOPUPQUEUE_SHOWING);
            return entry;
        }
    }
    return CEntryPtr();
}

std::deque<CPopupQueue::CEntryPtr>::iterator CPopupQueue::FindByQueueId(long long queueId)
{
    return std::find_if(m_entries.begin(), m_entries.end(),
        [queueId](const CEntryPtr& e) { return e->GetQueueId() == queueId; });
}

CPopupQueue::CEntryPtr CPopupQueue::GetByQueueId(long long queueId)
{
    auto it = FindByQueueId(queueId);
    return it == m_entries.end() ? CEntryPtr() : *it;
}

void CPopupQueue::RemoveByQueueId(long long queueId)
{
    auto it = FindByQueueId(queueId);
    if (it != m_entries.end())
        m_entries.erase(it);
}

void CPopupQueue::Cleanup()
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
        [](const CEntryPtr& e) { return e->GetStatus() == ePOPUPQUEUE_CLOSED; }), m_entries.end());
}

long long CPopupQueue::Add(const CPopupQueueData::CPopupPtr& popup, const CPopupQueueData::CInfoPtr& info, bool append)
{
    CEntryPtr entry(new CPopupQueueData);
    // The counter rises before use, so the first entry gets id 1 and the second id 2, whichever
    // end they join.
    entry->SetData(++m_llLastQueueId, popup, info);
    if (append)
        m_entries.push_back(entry);
    else
        m_entries.push_front(entry);
    return m_llLastQueueId;
}

}} // namespace QVTemplate::storage
