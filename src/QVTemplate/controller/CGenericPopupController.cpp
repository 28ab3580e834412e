/*
 * Builds a popup view from an info object, puts it in a scene and turns a button press into one
 * call to the info's handler. Run retains the view and registers this controller as both of its
 * listeners; ForgetPopup undoes exactly that, whether the view closes itself, a button closes it
 * or the controller is destroyed. The view pointer doubles as the "is shown" state, so it must be
 * set and cleared only together with the reference and the listeners.
 */
#include "QVTemplate/controller/CGenericPopupController.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "engine/nodes/Scene.h"

namespace QVTemplate
{
namespace controller
{

namespace
{
const int kButtonSound = 2;
} // namespace

CGenericPopupController::CGenericPopupController() : m_pPopup(nullptr) {}

CGenericPopupController::~CGenericPopupController()
{
    ForgetPopup();
}

// Listeners are detached before the reference goes, since the scene may keep the view alive longer
// than this controller. Calling it again is harmless because the pointer is null by then.
void CGenericPopupController::ForgetPopup()
{
    if (!m_pPopup)
        return;
    m_pPopup->SetPopupListener(nullptr);
    m_pPopup->SetStardardViewEventListener(nullptr);
    m_pPopup->release();
    m_pPopup = nullptr;
}

ui::CGenericPopup* CGenericPopupController::MakeMessageView(int touchPriority)
{
    return ui::CGenericPopup::MakeMessagePopup(touchPriority);
}

bool CGenericPopupController::RunMessage(long long popupId, engine::Scene* scene, const std::string& title,
                                         const std::string& message)
{
    Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetTitle(title);
    info->SetMessage(message);
    // The qualified name skips virtual dispatch, so a subclass whose own Run calls RunMessage does
    // not end up calling itself.
    return CGenericPopupController::Run(popupId, scene, info.cast<storage::CBaseInfo>());
}

bool CGenericPopupController::Run(long long popupId, engine::Scene* scene,
                                  const Poco::AutoPtr<storage::CBaseInfo>& info)
{
    QV_LOG_DEBUG("CGenericPopupController:: Run");
    // The cast gives null when the info is of another type, and Run then refuses it.
    Poco::AutoPtr<storage::CGenericPopupInfo> generic = info.cast<storage::CGenericPopupInfo>();
    if (generic.isNull() || !scene)
        return false;

    ui::CGenericPopup* popup = nullptr;
    if (generic->GetType() == storage::CGenericPopupInfo::ePOPUPTYPE_CCB)
    {
        popup = ui::CGenericPopup::MakePopupWithCCB(generic->GetCcbFile(), generic->GetTouchPriority());
    }
    else
    {
        m_spInfo = generic;
        popup = MakeMessageView(generic->GetTouchPriority());
    }
    if (!popup)
        return false;
    // Happens only once the new view exists, so a failed build leaves an earlier view attached.
    ForgetPopup();
    m_pPopup = popup;
    m_pPopup->retain();
    popup->SetPopupId(popupId);
    popup->SetStardardViewEventListener(this);
    popup->SetPopupListener(this);

    // A layout popup takes its texts and buttons from its file, so none of the info's texts are
    // applied to it.
    if (generic->GetType() != storage::CGenericPopupInfo::ePOPUPTYPE_CCB)
    {
        popup->SetBackgroundWithCloseButton(generic->GetWithCloseButton());
        // Only the chosen row is switched on; nothing here hides the other one, so its state is
        // whatever the view was built with.
        if (generic->GetButtonType() == storage::CGenericPopupInfo::eBUTTONTYPE_YES_NO &&
            popup->GetDecisionMenu())
            popup->GetDecisionMenu()->setVisible(true);
        if (generic->GetButtonType() == storage::CGenericPopupInfo::eBUTTONTYPE_OK && popup->GetConfirmMenu())
            popup->GetConfirmMenu()->setVisible(true);
        if (popup->GetTitleLabel())
            popup->GetTitleLabel()->setString(generic->GetTitle());
        if (popup->GetMessageLabel())
            popup->GetMessageLabel()->setString(generic->GetMessage());
        // An empty text keeps the label the view was built with.
        if (!generic->GetYesButtonText().empty() && popup->GetYesButton())
            popup->GetYesButton()->SetLabelString(generic->GetYesButtonText());
        if (!generic->GetNoButtonText().empty() && popup->GetNoButton())
            popup->GetNoButton()->SetLabelString(generic->GetNoButtonText());
        if (!generic->GetOkButtonText().empty() && popup->GetOkButton())
            popup->GetOkButton()->SetLabelString(generic->GetOkButtonText());
    }

    // A z-order of 0 or below means "not given" and leaves the order to the scene's default.
    if (generic->GetZOrder() > 0)
        scene->addChild(popup, generic->GetZOrder());
    else
        scene->addChild(popup);
    popup->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

void CGenericPopupController::OnButtonPressed(engine::Object* sender, unsigned int)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node)
        return;
    // The code comes from the sender's own tag, not from the second argument; a node tagged 301
    // reports Yes.
    const int code = node->getTag();
    switch (code)
    {
    case kYes:
        QV_LOG_DEBUG("CGenericMessagePopup::OnButtonPressed - YES");
        break;
    case kNo:
        QV_LOG_DEBUG("CGenericMessagePopup::OnButtonPressed - NO");
        break;
    case kOk:
        QV_LOG_DEBUG("CGenericMessagePopup::OnButtonPressed - OK");
        break;
    default:
        QV_LOG_DEBUG("CGenericMessagePopup::OnButtonPressed");
        break;
    }
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
    // Must be read before ClosePopup, which clears the pointer. A further press after closing
    // finds it null and so does not tell the handler twice.
    const bool hadView = m_pPopup != nullptr;
    // Closing may drop the queue's reference to this controller at the next close; keep it
    // until the handler has been told.
    Poco::AutoPtr<CGenericPopupController> self(this, true);
    ClosePopup();
    if (hadView && !m_spInfo.isNull() && m_spInfo->GetHandler())
        m_spInfo->GetHandler()->OnPopupEvent(m_spInfo->GetPopupTag(), code);
}

void CGenericPopupController::OnPopupClose()
{
    ForgetPopup();
}

void CGenericPopupController::ClosePopup()
{
    if (!m_pPopup)
        return;
    // Close can come back through OnPopupClose, which clears m_pPopup and drops its reference. The
    // local pointer with a reference of its own keeps the view valid until the last line.
    ui::CGenericPopup* popup = m_pPopup;
    popup->retain();
    popup->Close();
    // A view that left with its scene never told its listener.
    ForgetPopup();
    popup->release();
}

} // namespace controller
} // namespace QVTemplate
