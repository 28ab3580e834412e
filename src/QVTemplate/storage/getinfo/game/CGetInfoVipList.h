/*
 * Queries the VIP tier table; the generic list code does the walking and this class supplies the
 * reader for one tier.
 */
#pragma once
#include "QVTemplate/storage/model/user/CVip.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

class CGetInfoVipList : public TGetInfoList<CGetInfoVipList, CVip, eLISTCHECK_QUIET>
{
public:
    inline static const std::string NAME{"vip_list"};
    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(ListPtr, VipList, m_pList)

    static void ReadRecord(const Json::Value& element, CVip& record);
};

}} // namespace QVTemplate::storage
