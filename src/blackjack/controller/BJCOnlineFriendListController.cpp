/*
 * Enters a friend's blackjack table from the online friends screen. GoToGame checks the gamble id,
 * then GoToBlackjack looks up the room and starts m_entry with this controller as its listener.
 * The replies come back here and are passed on to m_entry, which holds the state of the entry.
 */
#include "blackjack/controller/BJCOnlineFriendListController.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "blackjack/server/CBJAbstractServerAction.h"

namespace blackjack
{
namespace controller
{

Poco::AutoPtr<QVTemplate::controller::COnlineFriendListControllerAbstract> CreateBJOnlineFriendListControllerExt()
{
    // The AutoPtr takes over the reference that the new object starts with, so no release is
    // needed here.
    return Poco::AutoPtr<QVTemplate::controller::COnlineFriendListControllerAbstract>(
        new BJCOnlineFriendListController());
}

BJCOnlineFriendListController::BJCOnlineFriendListController() {}

BJCOnlineFriendListController::~BJCOnlineFriendListController() {}

void BJCOnlineFriendListController::GoToGame()
{
    // Checked before the room lookup, which is blackjack's own; with another id the error is
    // logged and no entry starts.
    if (m_iGambleId != server::CBJAbstractServerAction::s_iGAMBLE_ID)
    {
        QV_LOG_ERROR("Unknown Gamble ID!");
        return;
    }
    QV_LOG_DEBUG("Go To Black Jack");
    GoToBlackjack();
}

void BJCOnlineFriendListController::GoToBlackjack()
{
    m_entry.Start(CBJTableEntry::FindRoom(m_iRoomId, nullptr, CBJTableEntry::eROOMLOG_LOGGER), m_iTableMode,
                  this, m_llTableId);
}

// Every failure ends the entry, whatever gamble the reply names: a stray gamble id would
// otherwise leave the overlay up and the prepared table held.
void BJCOnlineFriendListController::OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable* action)
{
    // A null action skips this test and still reaches the entry.
    if (action && action->GetGambleId() != server::CBJAbstractServerAction::s_iGAMBLE_ID)
        QV_LOG_ERROR("Unknown Gamble ID!");
    m_entry.OnGetTable(this, code, action);
}

void BJCOnlineFriendListController::OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin* action)
{
    m_entry.OnJoinGame(this, code, action);
}

void BJCOnlineFriendListController::OnTaskCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr task)
{
    // The entry sees the operation first; the base class's handling then runs in either case.
    m_entry.DropOnFailure(operation);
    COnlineFriendListControllerAbstract::OnTaskCompleted(code, operation, task);
}

} // namespace controller
} // namespace blackjack
