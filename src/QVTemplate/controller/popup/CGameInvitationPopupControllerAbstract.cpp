#include "QVTemplate/controller/popup/CGameInvitationPopupControllerAbstract.h"

namespace QVTemplate
{
namespace controller
{

CGameInvitationPopupControllerAbstract::CGameInvitationPopupControllerAbstract(int gambleId, int roomId,
                                                                               long long tableId,
                                                                               long long inviterPid,
                                                                               int tableMode)
    : m_iGambleId(gambleId), m_iRoomId(roomId), m_llTableId(tableId), m_llInviterPid(inviterPid),
      m_iTableMode(tableMode)
{
}

bool CGameInvitationPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                                 const Poco::AutoPtr<storage::CBaseInfo>&)
{
    return RunMessage(popupId, scene, "Game invitation", "Room " + std::to_string(m_iRoomId));
}

} // namespace controller
} // namespace QVTemplate
