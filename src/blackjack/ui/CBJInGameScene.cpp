/*
 * Owns the controller and view controller of the table screen and joins them to the view. Init
 * creates both, EnterGame builds the view and then starts the controller, and the destructor shuts
 * both down. Leaving by invitation and refreshing the user's data are passed on to the controller
 * if it exists.
 */
#include "blackjack/ui/CBJInGameScene.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/controller/IBJBlackJackControllerListener.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"

namespace blackjack
{
namespace ui
{

namespace
{

// The completion code of a failed request: the entry fails like a refused table.
const int kViewFailed = -1;

} // namespace

CBJInGameScene* CBJInGameScene::scene()
{
    return QVTemplate::ui::CBaseScene::MakeScene<CBJInGameScene>();
}

CBJInGameScene::CBJInGameScene() = default;

// The view controller was built on the controller, so it is shut down and released first. The null
// checks cover a scene whose Init failed before creating them.
CBJInGameScene::~CBJInGameScene()
{
    if (!m_spViewController.isNull())
        m_spViewController->Shutdown();
    if (!m_spController.isNull())
        m_spController->Shutdown();
    m_spViewController = CBJInGameViewControllerPtr();
    m_spController = nullptr;
}

bool CBJInGameScene::Init()
{
    if (!QVTemplate::ui::CBaseScene::Init())
        return false;
    // Must come first, because CreateInGameViewController passes m_spController on.
    m_spController = new controller::CBJBlackJackController();
    m_spViewController = CreateInGameViewController();
    return true;
}

CBJInGameViewControllerPtr CBJInGameScene::CreateInGameViewController()
{
    return CBJInGameViewControllerPtr(new CBJInGameViewController(m_spController));
}

// Returns a new view that is not yet autoreleased, so the caller holds the creation reference.
CBJInGameView* CBJInGameScene::CreateInGameView()
{
    return new CBJInGameView();
}

CBJInGameViewControllerPtr CBJInGameScene::GetInGameViewController() const
{
    return m_spViewController;
}

CBJInGameViewControllerPtr CBJInGameScene::GetInGameViewController()
{
    return m_spViewController;
}

Poco::AutoPtr<controller::CBJBlackJackController> CBJInGameScene::GetBlackJackController() const
{
    return m_spController;
}

void CBJInGameScene::EnterGame(const Poco::AutoPtr<storage::CBJRoom>& room, storage::ETableMode mode,
                               controller::IBJBlackJackControllerListener* listener, const long long& tableId)
{
    CBJInGameView* view = CreateInGameView();
    if (!view || !view->Init(m_spViewController, room))
    {
        // The view is not autoreleased yet, so its creation reference is dropped by hand. The
        // listener then gets -1 and a null table, and the controller is not started.
        if (view)
            view->release();
        QV_LOG_ERROR("CBJInGameScene::EnterGame - the table view failed to initialise");
        if (listener)
            listener->OnGetTable(kViewFailed, nullptr);
        return;
    }
    view->autorelease();
    addChild(view);
    // The view is attached before the controller enters the game, so it is in place when the
    // controller starts its work.
    if (!m_spViewController.isNull())
        m_spViewController->SetInGameView(view);
    if (!m_spController.isNull())
        m_spController->EnterGame(room, mode, listener, tableId);
}

void CBJInGameScene::LeaveGameByInvitation()
{
    if (!m_spController.isNull())
        m_spController->LeaveGameByInvitation();
}

void CBJInGameScene::onEnter()
{
    QVTemplate::ui::CBaseScene::onEnter();
    // The core may not exist at this point, so the gamble id is set when both it and its general
    // manager are there, and skipped otherwise.
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    if (!core.isNull() && core->GetGeneralManager())
        core->GetGeneralManager()->SetCurGambleID(2);
}

void CBJInGameScene::UpdateUserInfo()
{
    if (!m_spController.isNull())
        m_spController->UpdateCurrentPlayerInfo();
}

} // namespace ui
} // namespace blackjack
