#include "blackjack/controller/CBJGameInvitationPopupController.h"

#include "QVFramework/logging/QVLoggerUtil.h"

namespace blackjack
{
namespace controller
{

Poco::AutoPtr<QVTemplate::controller::CGameInvitationPopupControllerAbstract>
CBJGameInvitationPopupController::CreateController(int gambleId, int roomId, long long tableId, long long inviterPid,
                                                   int tableMode)
{
    return Poco::AutoPtr<QVTemplate::controller::CGameInvitationPopupControllerAbstract>(
        new CBJGameInvitationPopupController(gambleId, roomId, tableId, inviterPid, tableMode));
}

CBJGameInvitationPopupController::CBJGameInvitationPopupController(int gambleId, int roomId, long long tableId,
                                                                   long long inviterPid, int tableMode)
    : CGameInvitationPopupControllerAbstract(gambleId, roomId, tableId, inviterPid, tableMode)
{
}

CBJGameInvitationPopupController::~CBJGameInvitationPopupController() {}

void CBJGameInvitationPopupController::AccpetAndJoinGame()
{
    // A room missing from the list still goes to the table, with a default room: the server's
    // replies decide.
    m_entry.Start(CBJTableEntry::FindRoom(m_iRoomId), m_iTableMode, this, m_llTableId);
}

void CBJGameInvitationPopupController::OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable* action)
{
    m_entry.OnGetTable(this, code, action);
}

void CBJGameInvitationPopupController::OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin* action)
{
    if (!m_entry.OnJoinGame(this, code, action) && m_popup.Get())
        m_popup.Get()->Close();
}

void CBJGameInvitationPopupController::OnTaskCompleted(int code, int operation,
                                                       QVTemplate::task::CAbstractTaskPtr task)
{
    // The popup stays open after a refused table: without the prepared scene, Accept tries again.
    if (m_entry.DropOnFailure(operation))
        return;
    CGameInvitationPopupControllerAbstract::OnTaskCompleted(code, operation, task);
}

} // namespace controller
} // namespace blackjack
