/*
 * Carries a status query from flag to reply: the constructor fixes the flag, PopulateRequest sends
 * it, and ProcessResponse stores what GetJsonResponse later hands out. The ids returned by the
 * getters live in the base class.
 */
#pragma once
#include "QVTemplate/storage/action/game/CActionGameBase.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// game/get_game_status: the whole state of one game; the reply is kept as it came.
class CActionGameGetGameStatus : public CActionGameBase
{
public:
    explicit CActionGameGetGameStatus(bool direct);
    ~CActionGameGetGameStatus() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    const int& GetGambleId() const override { return m_iGambleId; }
    int& GetGambleId() override { return m_iGambleId; }
    // Returned by value, so a caller's edits do not reach the stored reply. Before ProcessResponse
    // has run, the result is a JSON null.
    virtual Json::Value GetJsonResponse() const { return m_jsonResponse; }
    virtual Json::Value GetJsonResponse() { return m_jsonResponse; }
    virtual int GetRoomId() const { return m_iRoomId; }
    virtual int GetRoomId() { return m_iRoomId; }
    virtual long long GetTableId() const { return m_llTableId; }
    virtual long long GetTableId() { return m_llTableId; }
    virtual long long GetGameId() const { return m_llGameId; }
    virtual long long GetGameId() { return m_llGameId; }

private:
    bool m_bDirect;
    Json::Value m_jsonResponse;
};

} // namespace storage
} // namespace QVTemplate
