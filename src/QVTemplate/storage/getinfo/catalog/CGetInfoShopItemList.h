/*
 * Queries the shop as a list of categories, each CItemCate record holding the shop items that
 * ReadRecord finds under it.
 */
#pragma once
#include "QVTemplate/storage/model/shop/CItemCate.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

class CGetInfoShopItemList : public TGetInfoList<CGetInfoShopItemList, CItemCate, eLISTCHECK_REPORT>
{
public:
    inline static const std::string NAME{"shop_item_list"};

    QV_RECORD_GETTERS(ListPtr, ItemCateList, m_pList)

    static void ReadRecord(const Json::Value& element, CItemCate& record);
};

}} // namespace QVTemplate::storage
