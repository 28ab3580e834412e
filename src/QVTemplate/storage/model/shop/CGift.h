#pragma once
#include <string>
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// One entry of the gift list.
class CGift
{
public:
    virtual ~CGift() = default;
    QV_RECORD_FIELD(int, Iid, 0)
    QV_RECORD_FIELD(std::string, Name)
    QV_RECORD_FIELD(int, Type, 0)
};

}} // namespace QVTemplate::storage
