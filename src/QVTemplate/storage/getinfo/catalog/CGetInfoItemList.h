/*
 * Queries the item list by giving the generic list query a name, a CItem record type and a reader
 * for one element.
 */
#pragma once
#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

class CGetInfoItemList : public TGetInfoList<CGetInfoItemList, CItem, eLISTCHECK_REPORT>
{
public:
    inline static const std::string NAME{"item_list"};

    QV_RECORD_GETTERS(ListPtr, ItemList, m_pList)

    static void ReadRecord(const Json::Value& element, CItem& record);
};

}} // namespace QVTemplate::storage
