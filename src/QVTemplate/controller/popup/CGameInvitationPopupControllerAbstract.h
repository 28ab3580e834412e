#pragma once
#include "QVTemplate/controller/CGenericPopupController.h"

namespace QVTemplate
{
namespace controller
{

// The invitation to a friend's table that a push message brought. Until its own screen lands it
// shows a message popup naming it.
class CGameInvitationPopupControllerAbstract : public CGenericPopupController
{
public:
    CGameInvitationPopupControllerAbstract(int gambleId, int roomId, long long tableId, long long inviterPid,
                                           int tableMode);
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    int GetGambleId() const { return m_iGambleId; }
    int GetRoomId() const { return m_iRoomId; }
    long long GetTableId() const { return m_llTableId; }
    long long GetInviterPid() const { return m_llInviterPid; }
    int GetTableMode() const { return m_iTableMode; }

private:
    int m_iGambleId;
    int m_iRoomId;
    long long m_llTableId;
    long long m_llInviterPid;
    int m_iTableMode;
};

} // namespace controller
} // namespace QVTemplate
