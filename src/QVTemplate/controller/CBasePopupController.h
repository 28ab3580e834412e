#pragma once
#include "QVTemplate/storage/model/CAtomicRefCount.h"

namespace QVTemplate { namespace controller {

// Counted base of the popup controllers the popup queue holds. The least the queue needs:
// showing a popup (Run) belongs to the screen framework, which grows this class.
class CBasePopupController
{
public:
    virtual ~CBasePopupController() = default;
    QV_COUNTED_OPERATIONS(virtual)

private:
    storage::CAtomicRefCount m_refCount;
};

}} // namespace QVTemplate::controller
