/*
 * Queries the trophies of a set of gamble ids, which are kept from construction until the request
 * is built.
 */
#pragma once
#include "QVTemplate/storage/model/user/CTrophy.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

class CGetInfoTrophyList : public TGetInfoList<CGetInfoTrophyList, CTrophy, eLISTCHECK_QUIET>
{
public:
    inline static const std::string NAME{"trophy_list"};
    // Taken by value and moved, so a caller can hand over a temporary vector without copying its
    // elements.
    explicit CGetInfoTrophyList(std::vector<int> gambleIds) : m_gambleIds(std::move(gambleIds)) {}
    bool ProcessResponse(Json::Value& member) override;
    Json::Value RequestParams() const;
    QV_RECORD_GETTERS(ListPtr, TrophyList, m_pList)

    static void ReadRecord(const Json::Value& element, CTrophy& record);

private:
    std::vector<int> m_gambleIds;
};

}} // namespace QVTemplate::storage
