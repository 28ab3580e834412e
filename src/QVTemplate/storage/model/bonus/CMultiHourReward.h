#pragma once
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// The multi-hour reward a trophy pays.
class CMultiHourReward
{
public:
    virtual ~CMultiHourReward() = default;
    QV_RECORD_FIELD(int, RewardType, 0)
    QV_RECORD_FIELD(int, RewardQuantity, 0)
};

}} // namespace QVTemplate::storage
