#pragma once
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

typedef Poco::SharedPtr<std::vector<int>> CIdListPtr;

// The trophy ids a player holds. Given the signed-in player's cache, the reply's list is handed
// over to replace it, whole (the cache itself is never written).
class CGetInfoUserTrophyList : public TGetInfo<CGetInfoUserTrophyList>
{
public:
    inline static const std::string NAME{"user_trophy_list"};

    explicit CGetInfoUserTrophyList(long long pid) : CGetInfoUserTrophyList(pid, CIdListPtr()) {}
    CGetInfoUserTrophyList(long long pid, const CIdListPtr& callerList) : m_llPid(pid), m_ids(callerList) {}

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(std::vector<int>, UserTrophyList, *m_ids.Own())
    QV_RECORD_GETTERS(long long, Pid, m_llPid)
    Json::Value RequestParams() const { return OneParam("uid", m_llPid); }

private:
    long long m_llPid;
    TPublishedList<int> m_ids;
};

}} // namespace QVTemplate::storage
