#pragma once
// What the popup queue holds, for tests that check which popups a step raised.
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/storage/model/popup/CPopupQueue.h"

#include <vector>

namespace screentest
{

// Every entry the popup queue holds, shown or not, in the order they were added.
inline std::vector<QVTemplate::storage::CPopupQueue::CEntryPtr> QueueEntries()
{
    std::vector<QVTemplate::storage::CPopupQueue::CEntryPtr> out;
    auto& queue = QVTemplate::controller::CPopupQueueController::GetInstance()->GetQueue();
    // Ids count up from 1 as entries are added, so walking them finds each entry held.
    const size_t held = static_cast<size_t>(queue.GetQueueCount());
    for (long long id = 1; out.size() < held; ++id)
        if (auto entry = queue.GetByQueueId(id))
            out.push_back(entry);
    return out;
}

// The controllers of kind T the popup queue holds, shown or not, in the order they were added.
template <class T> std::vector<T*> Queued()
{
    std::vector<T*> out;
    for (const auto& entry : QueueEntries())
        if (auto* c = dynamic_cast<T*>(entry->GetPopup().get()))
            out.push_back(c);
    return out;
}

} // namespace screentest
