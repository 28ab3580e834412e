/*
 * Defines the reference-counted entry that CPopupQueue stores. The id, controller and info are set
 * together and have getters only, while the status has its own setter because it changes during
 * the entry's life.
 */
#pragma once
#include <Poco/AutoPtr.h>
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/storage/model/CBaseInfo.h"
#include "QVTemplate/storage/model/popup/EPopupQueueStatus.h"
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// One queued popup: its controller, the info it runs with, its queue id and status.
class CPopupQueueData
{
public:
    typedef Poco::AutoPtr<controller::CBasePopupController> CPopupPtr;
    typedef Poco::AutoPtr<CBaseInfo> CInfoPtr;

    virtual ~CPopupQueueData() = default;
    QV_RECORD_GETTERS(long long, QueueId, m_llQueueId)
    QV_RECORD_GETTERS(CPopupPtr, Popup, m_pPopup)
    QV_RECORD_GETTERS(CInfoPtr, PopupInfo, m_pPopupInfo)
    QV_RECORD_ACCESSORS(EPopupQueueStatus, Status, m_eStatus)
    virtual void SetData(long long queueId, const CPopupPtr& popup, const CInfoPtr& info)
    {
        // The status is left alone, so a freshly created entry is still waiting after this call
        // and GetCurrent can pick it.
        m_llQueueId = queueId;
        m_pPopup = popup;
        m_pPopupInfo = info;
    }
    // Poco::AutoPtr needs counting operations on the object itself, as the queue and its callers
    // share one entry.
    QV_COUNTED_OPERATIONS(virtual)

protected:
    long long m_llQueueId = 0;
    CPopupPtr m_pPopup;
    EPopupQueueStatus m_eStatus = ePOPUPQUEUE_WAITING;
    CInfoPtr m_pPopupInfo;

private:
    CAtomicRefCount m_refCount;
};

}} // namespace QVTemplate::storage
