/*
 * Gets the gift catalogue, with the loop over the reply inherited from TGetInfoList.
 */
#pragma once
#include "QVTemplate/storage/model/shop/CGift.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// eLISTCHECK_REPORT makes a non-array reply count as done with nothing added.
class CGetInfoGiftList : public TGetInfoList<CGetInfoGiftList, CGift, eLISTCHECK_REPORT>
{
public:
    inline static const std::string NAME{"gift_list"};

    QV_RECORD_GETTERS(ListPtr, GiftList, m_pList)

    static void ReadRecord(const Json::Value& element, CGift& record);
};

}} // namespace QVTemplate::storage
