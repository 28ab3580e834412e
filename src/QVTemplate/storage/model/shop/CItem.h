#pragma once
#include <string>
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// One gift item of the static item list.
class CItem
{
public:
    virtual ~CItem() = default;
    QV_RECORD_FIELD(int, Iid, 0)
    QV_RECORD_FIELD(int, Type, 0)
    QV_RECORD_FIELD(std::string, Name)
    QV_RECORD_FIELD(long long, ChipPrice, 0)
    QV_RECORD_FIELD(long long, GoldPrice, 0)
    QV_RECORD_FIELD(int, Dur, 0)
    QV_RECORD_FIELD(int, AnimationMode, 0)
};

}} // namespace QVTemplate::storage
