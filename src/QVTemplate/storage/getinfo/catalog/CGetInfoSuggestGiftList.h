/*
 * Queries the gift suggestions as a list of records, with the base class parse wrapped by an
 * override.
 */
#pragma once
#include "QVTemplate/storage/model/shop/CSuggestGift.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

class CGetInfoSuggestGiftList : public TGetInfoList<CGetInfoSuggestGiftList, CSuggestGift, eLISTCHECK_QUIET>
{
public:
    inline static const std::string NAME{"suggest_gift_list"};
    bool ProcessResponse(Json::Value& member) override;
    // Declared here so that the request carries EmptyParams() instead of whatever the base class
    // would supply.
    Json::Value RequestParams() const { return EmptyParams(); }
    QV_RECORD_GETTERS(ListPtr, SuggestGiftList, m_pList)

    static void ReadRecord(const Json::Value& element, CSuggestGift& record);
};

}} // namespace QVTemplate::storage
