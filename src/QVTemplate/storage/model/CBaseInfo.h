#pragma once
#include "QVTemplate/storage/model/CAtomicRefCount.h"

namespace QVTemplate { namespace storage {

// Counted base of the info records handed to popups.
class CBaseInfo
{
public:
    virtual ~CBaseInfo() = default;
    QV_COUNTED_OPERATIONS()

private:
    CAtomicRefCount m_refCount;
};

}} // namespace QVTemplate::storage
