#pragma once
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// One reward step of the daily or multi-hour bonus table.
class CBonus
{
public:
    virtual ~CBonus() = default;
    QV_RECORD_FIELD(int, RwdType, 0)
    QV_RECORD_FIELD(int, RwdQty, 0)
};

}} // namespace QVTemplate::storage
