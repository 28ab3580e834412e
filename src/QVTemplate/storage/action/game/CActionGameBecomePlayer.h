#pragma once
#include "QVTemplate/storage/action/game/CActionGameBase.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// game/become_player: switches the user at a table between playing and watching (player id before game id).
class CActionGameBecomePlayer : public CActionGameBase
{
public:
    CActionGameBecomePlayer(int gambleId, int roomId, const long long& tableId, const long long& pid, const long long& gameId);
    ~CActionGameBecomePlayer() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual long long GetPid() const { return m_llPid; }
    virtual long long GetPid() { return m_llPid; }

private:
    long long m_llPid;
};

} // namespace storage
} // namespace QVTemplate
