#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>
#include <vector>

namespace QVTemplate {
namespace storage {

// user/like: likes one or more players, from a profile or at a table.
class CActionUserLikeFriend : public QVTemplate::server::CQVServerDataAction
{
public:
    explicit CActionUserLikeFriend(const std::vector<long long>& pids);
    CActionUserLikeFriend(const std::vector<long long>& pids, int gambleId, int roomId, long long tableId, long long gameId);
    ~CActionUserLikeFriend() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;


private:
    std::vector<long long> m_vecPids;
    bool m_bInGame;
    int m_iGambleId;
    int m_iRoomId;
    long long m_llTableId;
    long long m_llGameId;
};

} // namespace storage
} // namespace QVTemplate
