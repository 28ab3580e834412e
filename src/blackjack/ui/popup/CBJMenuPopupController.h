#pragma once
#include "QVTemplate/controller/popup/CInGameMenuPopupController.h"
#include "blackjack/ui/CBJInGameViewControllerPtr.h"

namespace blackjack
{
namespace ui
{

// The table's own in-table menu: its leave answer goes to the table's view controller.
class CBJMenuPopupController : public QVTemplate::controller::CInGameMenuPopupController
{
public:
    CBJMenuPopupController(const CBJInGameViewControllerPtr& viewController,
                           Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity,
                           const std::vector<Poco::SharedPtr<QVTemplate::storage::CInGamePlayer>>& players);

    // Passes "leave now" on, then lets the view controller go: the menu closes after one answer.
    void OnLeaveGame(bool leaveNow) override;

    const CBJInGameViewControllerPtr& GetViewController() const { return m_spViewController; }

private:
    CBJInGameViewControllerPtr m_spViewController;
};

} // namespace ui
} // namespace blackjack
