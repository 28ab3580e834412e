#pragma once
#include "QVTemplate/storage/action/game/CActionGameBase.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// game/become_viewer: switches the user at a table between playing and watching (player id before game id).
class CActionGameBecomeViewer : public CActionGameBase
{
public:
    CActionGameBecomeViewer(int gambleId, int roomId, const long long& tableId, const long long& pid, const long long& gameId);
    ~CActionGameBecomeViewer() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual long long GetPid() const { return m_llPid; }
    virtual long long GetPid() { return m_llPid; }
    virtual long long GetTableId() const { return m_llTableId; }
    virtual long long GetTableId() { return m_llTableId; }
    virtual long long GetGameId() const { return m_llGameId; }
    virtual long long GetGameId() { return m_llGameId; }

private:
    long long m_llPid;
};

} // namespace storage
} // namespace QVTemplate
