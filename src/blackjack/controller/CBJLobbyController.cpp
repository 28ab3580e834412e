/*
 * Turns a room press in the lobby into entry to a table. OnRoomBtnPressed checks the kind of room
 * and the user's chips before it starts m_entry, and the get-table and join replies are then
 * passed to that same entry. Completed tasks go to the entry first and otherwise to the base
 * class.
 */
#include "blackjack/controller/CBJLobbyController.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/model/user/CUser.h"

namespace blackjack
{
namespace controller
{

Poco::AutoPtr<QVTemplate::controller::CLobbyControllerAbstract> CBJLobbyController::CreateController()
{
    return Poco::AutoPtr<QVTemplate::controller::CLobbyControllerAbstract>(new CBJLobbyController());
}

Poco::AutoPtr<QVTemplate::controller::CLobbyControllerAbstract> CreateBJLobbyController()
{
    return CBJLobbyController::CreateController();
}

CBJLobbyController::CBJLobbyController() : m_bIsCameOutFromInGame(false) {}

CBJLobbyController::~CBJLobbyController() {}

void CBJLobbyController::OnRoomBtnPressed(Poco::AutoPtr<QVTemplate::storage::CGameRoom> room,
                                          QVTemplate::controller::CRoomSelectPopupControllerAbstract::ETableMode mode)
{
    Poco::AutoPtr<storage::CBJRoom> bjRoom = room.cast<storage::CBJRoom>();
    if (bjRoom.isNull())
    {
        QV_LOG_DEBUG("CBJLobbyController::OnRoomBtnPressed - not a blackjack room");
        return;
    }
    // Stays 0 without an account manager or a current user, so a room with a minimum bet above 0
    // then leads to the out-of-chips popup.
    long long chips = 0;
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetInstance();
    if (!core->GetAccountManager().isNull())
    {
        QVTemplate::storage::CUserPtr user = core->GetAccountManager()->GetCurrentUserCopy();
        if (!user.isNull())
            chips = user->GetChip();
    }
    // Exactly the minimum is enough: for a minimum bet of 500, a user with 500 chips goes on to
    // the table and one with 499 does not.
    if (bjRoom->GetMinBet() > chips)
    {
        SetIsShowOutOfChipsPopup(true);
        PopOutOfChips();
        return;
    }
    // The user picked a room and not a table, so 0 goes where the invitation and profile popups
    // pass their table id.
    m_entry.Start(bjRoom, static_cast<storage::ETableMode>(mode), this, 0);
}

void CBJLobbyController::OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable* action)
{
    m_entry.OnGetTable(this, code, action);
}

void CBJLobbyController::OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin* action)
{
    m_entry.OnJoinGame(this, code, action);
}

void CBJLobbyController::OnTaskCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr task)
{
    // True ends the handling here, so the base class does not react to the same failure.
    if (m_entry.DropOnFailure(operation))
        return;
    CLobbyControllerAbstract::OnTaskCompleted(code, operation, task);
}

} // namespace controller
} // namespace blackjack
