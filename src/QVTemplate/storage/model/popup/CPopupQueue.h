#pragma once
#include <deque>
#include "QVTemplate/storage/model/popup/CPopupQueueData.h"

namespace QVTemplate { namespace storage {

// The ordered store behind "one queued popup on screen at a time". Render thread only.
class CPopupQueue
{
public:
    typedef Poco::AutoPtr<CPopupQueueData> CEntryPtr;

    virtual ~CPopupQueue() = default;
    virtual int GetQueueCount();
    virtual int GetQueueShowingCount();
    virtual int GetQueueCountWithStatus(EPopupQueueStatus status);
    // The first waiting entry, now marked showing; empty when none waits.
    virtual CEntryPtr GetCurrent();
    virtual CEntryPtr GetByQueueId(long long queueId);
    virtual void RemoveByQueueId(long long queueId);
    // Drops every closed entry, keeping the others in order.
    virtual void Cleanup();
    // Returns the new entry's queue id; append puts it at the back, otherwise at the front.
    virtual long long Add(const CPopupQueueData::CPopupPtr& popup, const CPopupQueueData::CInfoPtr& info, bool append);

private:
    std::deque<CEntryPtr>::iterator FindByQueueId(long long queueId);

    std::deque<CEntryPtr> m_entries;
    long long m_llLastQueueId = 0;
};

}} // namespace QVTemplate::storage
