/*
 * Keeps the choice between the two ways of leaving, the player it is for and the outcome. The
 * command is fixed in the constructor, so a different way of leaving needs a new object.
 */
#pragma once
#include "QVTemplate/storage/action/game/CActionGameBase.h"

#include <json/json.h>
#include <string>

namespace QVTemplate {
namespace storage {

// game/leave_game, or game/leave_after_game: leaves the table at once or when the hand ends.
class CActionGameLeave : public CActionGameBase
{
public:
    CActionGameLeave(int gambleId, int roomId, const long long& tableId, const long long& gameId, const long long& pid, bool afterGame, const long long& sn);
    ~CActionGameLeave() override;

    void PopulateRequest(Json::Value& request) override;
    bool ProcessResponse(Json::Value& response) override;

    virtual bool GetLeaveRoomImmediately() const { return m_bLeaveRoomImmediately; }
    virtual bool GetLeaveRoomImmediately() { return m_bLeaveRoomImmediately; }
    virtual long long GetPid() const { return m_llPid; }
    virtual long long GetPid() { return m_llPid; }
    // The table and game ids are inherited fields, filled by SetId in the constructor.
    virtual long long GetTableId() const { return m_llTableId; }
    virtual long long GetTableId() { return m_llTableId; }
    virtual long long GetGameId() const { return m_llGameId; }
    virtual long long GetGameId() { return m_llGameId; }
    virtual long long GetGameTransId() const { return m_llGameTransId; }
    virtual long long GetGameTransId() { return m_llGameTransId; }

private:
    // True for "leave_game", false for "leave_after_game"; it is not sent itself, since the
    // command already tells them apart.
    bool m_bLeaveRoomImmediately;
    // Any negative value means that no serial is sent.
    long long m_llSn;
    long long m_llPid;
    // -1 until a reply brings a "gtid".
    long long m_llGameTransId;
};

} // namespace storage
} // namespace QVTemplate
