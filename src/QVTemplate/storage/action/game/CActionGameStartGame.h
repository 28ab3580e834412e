#pragma once
#include "QVTemplate/storage/action/game/CActionGameBase.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// game/start_game: asks the server to start the next hand; "sn" only for a serial of 0 or more.
class CActionGameStartGame : public CActionGameBase
{
public:
    CActionGameStartGame(int gambleId, int roomId, const long long& tableId, const long long& gameId, const long long& sn);
    ~CActionGameStartGame() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual void SetSnForCheck(const long long& v) { m_llSn = v; }
    virtual long long GetSnForCheck() const { return m_llSn; }
    virtual long long GetSnForCheck() { return m_llSn; }

private:
    long long m_llSn;
};

} // namespace storage
} // namespace QVTemplate
