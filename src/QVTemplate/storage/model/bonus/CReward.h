#pragma once
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// An amount paid at once.
class CReward
{
public:
    virtual ~CReward() = default;
    QV_RECORD_FIELD(long long, Gold, 0)
    QV_RECORD_FIELD(long long, Chip, 0)
    QV_RECORD_FIELD(long long, Ticket, 0)
};

}} // namespace QVTemplate::storage
