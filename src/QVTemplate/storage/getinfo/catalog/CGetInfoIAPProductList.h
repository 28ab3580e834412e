/*
 * Gets the in-app product catalogue through the list loop of TGetInfoList.
 */
#pragma once
#include "QVTemplate/storage/model/shop/CIAPProduct.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// Passing its own type lets the base call ReadRecord statically, without a virtual call.
class CGetInfoIAPProductList : public TGetInfoList<CGetInfoIAPProductList, CIAPProduct, eLISTCHECK_REPORT>
{
public:
    inline static const std::string NAME{"iap_product_list"};

    QV_RECORD_GETTERS(ListPtr, IapProductList, m_pList)

    static void ReadRecord(const Json::Value& element, CIAPProduct& record);
};

}} // namespace QVTemplate::storage
