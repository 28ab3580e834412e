#pragma once
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// One VIP tier; a tier without a multiplier pays at the normal rate.
class CVip
{
public:
    virtual ~CVip() = default;
    QV_RECORD_FIELD(int, Vip, 0)
    QV_RECORD_FIELD(long long, Point, 0)
    QV_RECORD_FIELD(float, Multi, 1.0f)
    QV_RECORD_FIELD(int, GiftDur, 0)
};

}} // namespace QVTemplate::storage
