#pragma once
#include "QVTemplate/storage/model/user/CGeneralStat.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// A player's statistics: the general counters parsed here, the per-game ones kept raw. Given the
// signed-in player's caches, new records are handed over to replace them, whole (the caches
// themselves are never written).
class CGetInfoUserStatList : public TGetInfo<CGetInfoUserStatList>
{
public:
    inline static const std::string NAME{"user_stats"};

    CGetInfoUserStatList(std::vector<int> gambleIds, long long pid)
        : CGetInfoUserStatList(std::move(gambleIds), pid, Poco::SharedPtr<CGeneralStat>(), Poco::SharedPtr<Json::Value>())
    {
    }
    CGetInfoUserStatList(std::vector<int> gambleIds, long long pid, const Poco::SharedPtr<CGeneralStat>& callerStat,
                         const Poco::SharedPtr<Json::Value>& callerReply)
        : m_llPid(pid), m_gambleIds(std::move(gambleIds)), m_pCallerStat(callerStat), m_pCallerReply(callerReply)
    {
    }

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_ACCESSORS(int, Gid, m_iGid)
    QV_RECORD_GETTERS(long long, Pid, m_llPid)
    QV_RECORD_ACCESSORS(CGeneralStat, GeneralStat, m_generalStat)
    QV_RECORD_GETTERS(Json::Value, JResponse, m_jResponse)
    Json::Value RequestParams() const;

private:
    static void ReadGeneralStat(const Json::Value& counters, CGeneralStat& stat);

    long long m_llPid;
    std::vector<int> m_gambleIds;
    CGeneralStat m_generalStat;
    Json::Value m_jResponse;
    Poco::SharedPtr<CGeneralStat> m_pCallerStat;
    Poco::SharedPtr<Json::Value> m_pCallerReply;
    int m_iGid = 0;
};

}} // namespace QVTemplate::storage
