/*
 * Takes the user from a player's profile popup to the table recorded in it. GoToGame starts
 * m_entry with the room, mode and table id held by the base class, and the get-table and join
 * replies are fed back into that entry. CreateProfilePopupControllerExt builds the controller and
 * returns it as its base type.
 */
#include "blackjack/controller/CBJProfilePopupController.h"

namespace blackjack
{
namespace controller
{

Poco::AutoPtr<QVTemplate::controller::CProfilePopupControllerAbstract>
CreateProfilePopupControllerExt(QVTemplate::storage::CPlayerPtr player, bool liked,
                                QVTemplate::storage::CGetInfoUserFriendStatus::EFriendStatus status,
                                const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity, bool showPlaying)
{
    return Poco::AutoPtr<QVTemplate::controller::CProfilePopupControllerAbstract>(
        new CBJProfilePopupController(player, liked, status, identity, showPlaying));
}

CBJProfilePopupController::CBJProfilePopupController(
    QVTemplate::storage::CPlayerPtr player, bool liked, EFriendStatus status,
    const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity, bool showPlaying)
    : CProfilePopupControllerAbstract(player, liked, status, identity, showPlaying)
{
}

CBJProfilePopupController::~CBJProfilePopupController() {}

void CBJProfilePopupController::GoToGame()
{
    // A room missing from the list still goes to the table: the server decides.
    m_entry.Start(CBJTableEntry::FindRoom(m_iRoomId), m_iTableMode, this, m_llTableId);
}

void CBJProfilePopupController::OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable* action)
{
    m_entry.OnGetTable(this, code, action);
}

void CBJProfilePopupController::OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin* action)
{
    // The result is not used: unlike the invitation popup, this one does not close itself when the
    // entry reports false.
    m_entry.OnJoinGame(this, code, action);
}

void CBJProfilePopupController::OnTaskCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr task)
{
    // Gives the entry the chance to drop its attempt, but the base class gets the completion
    // either way, unlike in the lobby.
    m_entry.DropOnFailure(operation);
    CProfilePopupControllerAbstract::OnTaskCompleted(code, operation, task);
}

} // namespace controller
} // namespace blackjack
