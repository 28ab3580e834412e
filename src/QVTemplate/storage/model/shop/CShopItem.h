#pragma once
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// One entry of a gift-shop category.
class CShopItem
{
public:
    virtual ~CShopItem() = default;
    QV_RECORD_FIELD(int, Iid, 0)
    QV_RECORD_FIELD(int, Ani, 0)
};

}} // namespace QVTemplate::storage
