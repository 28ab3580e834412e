#pragma once
#include "QVTemplate/storage/model/CAtomicRefCount.h"

namespace QVTemplate { namespace storage {

// Counted base of the payload a manager passes to OnActionCompleted.
class CAbstractManagerData
{
public:
    virtual ~CAbstractManagerData() = default;
    QV_COUNTED_OPERATIONS(virtual)

private:
    CAtomicRefCount m_refCount;
};

}} // namespace QVTemplate::storage
