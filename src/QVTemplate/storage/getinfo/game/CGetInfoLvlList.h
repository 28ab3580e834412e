/*
 * Queries the level table; parsing goes through the override in this class to the generic list
 * code and back to ReadRecord.
 */
#pragma once
#include "QVTemplate/storage/model/user/CLevel.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

class CGetInfoLvlList : public TGetInfoList<CGetInfoLvlList, CLevel, eLISTCHECK_QUIET>
{
public:
    inline static const std::string NAME{"lvl_list"};
    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(ListPtr, LevelList, m_pList)

    static void ReadRecord(const Json::Value& element, CLevel& record);
};

}} // namespace QVTemplate::storage
