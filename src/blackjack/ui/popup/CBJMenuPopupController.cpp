/*
 * Forwards the player's answer to the leave question to the table's view controller and then drops
 * the handle, so one popup delivers one answer at most.
 */
#include "blackjack/ui/popup/CBJMenuPopupController.h"

#include "blackjack/ui/CBJInGameViewController.h"

namespace blackjack
{
namespace ui
{

CBJMenuPopupController::CBJMenuPopupController(
    const CBJInGameViewControllerPtr& viewController, Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity,
    const std::vector<Poco::SharedPtr<QVTemplate::storage::CInGamePlayer>>& players)
    : CInGameMenuPopupController(identity, players), m_spViewController(viewController)
{
    m_spViewController.SetParentName("CBJMenuPopupController");
}

void CBJMenuPopupController::OnLeaveGame(bool leaveNow)
{
    // A second answer after the first has nothing to leave.
    if (m_spViewController.isNull())
        return;
    m_spViewController->OnLeaveGame(leaveNow);
    // This runs for false as well as for true: after either answer GetViewController returns an
    // empty handle.
    m_spViewController = CBJInGameViewControllerPtr();
}

} // namespace ui
} // namespace blackjack
