#pragma once
#include "QVTemplate/storage/model/bonus/CBonus.h"

namespace QVTemplate { namespace storage {

// One step of the user's multi-hour bonus: a reward and the source it counts.
class CMhourBonus : public CBonus
{
public:
    ~CMhourBonus() override = default;
    QV_RECORD_FIELD(int, Src, 0)
    QV_RECORD_FIELD(int, SrcQty, 0)
};

}} // namespace QVTemplate::storage
