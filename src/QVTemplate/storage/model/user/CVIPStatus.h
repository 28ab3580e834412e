#pragma once
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// The user's VIP progress.
class CVIPStatus
{
public:
    virtual ~CVIPStatus() = default;
    QV_RECORD_FIELD(long long, Point, 0)
    QV_RECORD_FIELD(int, NextPointDiff, 0)
};

}} // namespace QVTemplate::storage
