/*
 * Builds the lobby scene, prepares its controller and then makes it the running scene.
 */
#include "blackjack/ui/animation/event/CBJActionLeaveRoom.h"

#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/controller/CBJLobbyController.h"
#include "engine/base/Director.h"

namespace blackjack
{
namespace ui
{

CBJActionLeaveRoom* CBJActionLeaveRoom::Create(bool outOfChips)
{
    return QVTemplate::ui::Autoreleased(new CBJActionLeaveRoom(outOfChips));
}

bool CBJActionLeaveRoom::Run(CBJAnimationQueue* /*queue*/)
{
    engine::Scene* lobby = QVTemplate::ui::CMainMenuSceneAbstract::scene();
    // Without a lobby scene the table simply stays on screen.
    if (!lobby)
        return true;
    if (auto* menu = dynamic_cast<QVTemplate::ui::CMainMenuSceneAbstract*>(lobby))
    {
        Poco::AutoPtr<QVTemplate::controller::CLobbyControllerAbstract> controller =
            menu->GetLobbyController();
        // Either cast may fail; the scene is still replaced, just without the popup flag and the
        // mode choice.
        if (auto* game = dynamic_cast<controller::CBJLobbyController*>(controller.get()))
        {
            // The flag is set before the mode press, so it is already in place when the controller
            // handles the press.
            game->SetIsShowOutOfChipsPopup(m_bOutOfChips);
            game->OnGameModeBtnPressed(3);
        }
    }
    engine::Director::getInstance()->replaceScene(lobby);
    return true;
}

} // namespace ui
} // namespace blackjack
