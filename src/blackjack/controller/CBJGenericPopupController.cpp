/*
 * Shows blackjack's generic popups and puts count-downs on the buttons of the message kind. Run
 * accepts only a CBJGenericPopupInfo of the CCB or message type, lets the base class open it, then
 * starts the timeouts. MakeMessageView supplies the layout for messages, and OnButtonPressed
 * closes the popup and reports the press to the information's handler.
 */
#include "blackjack/controller/CBJGenericPopupController.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "blackjack/storage/CBJGenericPopupInfo.h"
#include "blackjack/ui/widget/CBJCountDownButton.h"

namespace blackjack
{
namespace controller
{

namespace
{

const int kButtonSound = 2;

void StartCountDown(QVTemplate::ui::CMenuItemImage* button, int seconds)
{
    if (seconds <= 0)
        return;
    // The cast gives null both for a missing button and for a plain one, so a layout without
    // count-down buttons still works, just without the seconds.
    if (auto* countDown = dynamic_cast<ui::CBJCountDownButton*>(button))
        countDown->ShowCountDown(seconds);
}

} // namespace

std::string CBJGenericPopupController::s_strCCBPath = "ccb/BJGenericMessagePopup.ccbi";

CBJGenericPopupController::CBJGenericPopupController() = default;

CBJGenericPopupController::~CBJGenericPopupController() = default;

bool CBJGenericPopupController::Run(long long popupId, engine::Scene* scene,
                                    const Poco::AutoPtr<QVTemplate::storage::CBaseInfo>& info)
{
    Poco::AutoPtr<storage::CBJGenericPopupInfo> game = info.cast<storage::CBJGenericPopupInfo>();
    // Nothing on screen would ever report a close: the queue must not wait for one.
    if (game.isNull())
        return false;
    if (game->GetType() != QVTemplate::storage::CGenericPopupInfo::ePOPUPTYPE_CCB &&
        game->GetType() != QVTemplate::storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE)
        return false;
    // The buttons are reached through m_pPopup, so the base class has to run before any count-down
    // can start.
    if (!CGenericPopupController::Run(popupId, scene, info))
        return false;
    const bool message = game->GetType() == QVTemplate::storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE;
    // A CCB popup gets no count-downs, and neither does a message without a view; both still count
    // as run.
    if (!message || !m_pPopup)
        return true;
    StartCountDown(m_pPopup->GetYesButton(), game->GetYesButtonTimeout());
    StartCountDown(m_pPopup->GetNoButton(), game->GetNoButtonTimeout());
    StartCountDown(m_pPopup->GetOkButton(), game->GetOkButtonTimeout());
    return true;
}

QVTemplate::ui::CGenericPopup* CBJGenericPopupController::MakeMessageView(int touchPriority)
{
    return QVTemplate::ui::CGenericPopup::MakeMessagePopupWithCCB(s_strCCBPath, touchPriority);
}

void CBJGenericPopupController::OnButtonPressed(engine::Object* sender, unsigned int /*tag*/)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node)
        return;
    QVTemplate::manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
    // The kept information outlives the popup's close.
    Poco::AutoPtr<QVTemplate::storage::CGenericPopupInfo> info = m_spInfo;
    // The close comes before the handler call, so a popup opened by the handler is not hit by it.
    if (m_pPopup)
        ClosePopup();
    // The press is identified by the node's own tag; the tag argument is ignored.
    if (!info.isNull() && info->GetHandler())
        info->GetHandler()->OnPopupEvent(info->GetPopupTag(), node->getTag());
}

} // namespace controller
} // namespace blackjack
