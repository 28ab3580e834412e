#pragma once
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/CBJInGameViewControllerPtr.h"

#include <Poco/AutoPtr.h>

namespace blackjack
{
namespace controller
{
class CBJBlackJackController;
class IBJBlackJackControllerListener;
} // namespace controller
namespace ui
{
class CBJInGameView;

// The screen of one blackjack table: owns the table controller and the view controller and
// hosts the table view. A screen that sends the user to a table makes the scene, calls
// EnterGame and shows the scene once its listener hears the join.
class CBJInGameScene : public QVTemplate::ui::CBaseScene
{
public:
    // A new table scene under deferred release, or null.
    static CBJInGameScene* scene();

    CBJInGameScene();
    ~CBJInGameScene() override;

    bool Init() override;
    void onEnter() override;
    void UpdateUserInfo() override;

    virtual CBJInGameViewControllerPtr GetInGameViewController() const;
    virtual CBJInGameViewControllerPtr GetInGameViewController();
    // Subclasses may give the table another view controller.
    virtual CBJInGameViewControllerPtr CreateInGameViewController();
    // The table view EnterGame puts on the scene, not yet initialised.
    virtual CBJInGameView* CreateInGameView();

    // Table id 0 lets the server choose a table of the room. A view that fails to initialise
    // runs no table: the listener hears a failed get-table.
    void EnterGame(const Poco::AutoPtr<storage::CBJRoom>& room, storage::ETableMode mode,
                   controller::IBJBlackJackControllerListener* listener, const long long& tableId);

    // Leaves the table to follow an invitation; nothing without a table controller.
    void LeaveGameByInvitation();

    Poco::AutoPtr<controller::CBJBlackJackController> GetBlackJackController() const;

private:
    CBJInGameViewControllerPtr m_spViewController;
    Poco::AutoPtr<controller::CBJBlackJackController> m_spController;
};

} // namespace ui
} // namespace blackjack
