/*
 * Holds the room, table, gamble and player ids of an invitation from construction until
 * PopulateRequest writes them; there are no setters.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"

#include <json/json.h>
#include <string>
#include <vector>

namespace QVTemplate {
namespace storage {

// game/invite_game: invites friends to the user's table (gamble id last).
class CActionGameInviteFriendTojoinGame : public QVTemplate::server::CQVServerDataAction
{
public:
    CActionGameInviteFriendTojoinGame(const std::vector<long long>& pids, int roomId, long long tableId, int gambleId);
    ~CActionGameInviteFriendTojoinGame() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;


private:
    // A copy of the caller's list, so later changes to that list do not alter the invitation.
    std::vector<long long> m_vecPids;
    int m_iRoomId;
    long long m_llTableId;
    int m_iGambleId;
};

} // namespace storage
} // namespace QVTemplate
