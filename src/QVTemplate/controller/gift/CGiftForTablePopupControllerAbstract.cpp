/*
 * Shows a popup offering one item and, on its buy button, sends that item to all listed receivers
 * through the base class. Run attaches the view to the scene, and the controller then listens to
 * it for buttons and for its closing. The OK of the success popup closes the view, as does a call
 * to ClosePopup from outside.
 */
#include "QVTemplate/controller/gift/CGiftForTablePopupControllerAbstract.h"

#include <vector>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "engine/nodes/Scene.h"

namespace QVTemplate
{
namespace controller
{

namespace
{
const int kOkButton = 303;
} // namespace

CGiftForTablePopupControllerAbstract::CGiftForTablePopupControllerAbstract(
    Poco::SharedPtr<storage::CItem> item, PlayerList players, const Poco::SharedPtr<storage::CInGameIdentity>& identity)
    : CBaseGiftShopPopupController(players, identity), m_spItem(item)
{
}

CGiftForTablePopupControllerAbstract::~CGiftForTablePopupControllerAbstract() = default;

bool CGiftForTablePopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                               const Poco::AutoPtr<storage::CBaseInfo>&)
{
    if (!scene)
        return false;
    ui::CGiftForTablePopupAbstract* popup = ui::CGiftForTablePopupAbstract::MakePopup(m_spItem);
    if (!m_popup.Attach(popup, popupId, scene))
        return false;
    // The controller hears the close itself and lets the holder forget the view.
    popup->SetStardardViewEventListener(this);
    popup->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

void CGiftForTablePopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    // The button is recognised by the sender node's own tag; the tag argument is ignored.
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() != static_cast<int>(kBuyButtonTag))
        return;
    // Null receivers are skipped, so 5, null, 9 gives the ids 5 and 9.
    std::vector<long long> ids;
    if (m_spReceivers)
        for (const auto& receiver : *m_spReceivers)
            if (receiver)
                ids.push_back(receiver->GetPid());
    SendGiftAction(m_spItem ? m_spItem->GetIid() : 0, ids);
}

void CGiftForTablePopupControllerAbstract::OnPopupEvent(std::string popupTag, int button)
{
    QV_LOG_DEBUG("PopupTag = %s, ButtonType= %d", popupTag.c_str(), button);
    // The extra reference keeps the controller alive until the base call at the end, even if
    // closing makes its owner let go of it.
    Poco::AutoPtr<CGiftForTablePopupControllerAbstract> keep(this, true);
    if (popupTag == kSuccessPopupTag && button == kOkButton)
        ClosePopup();
    CBaseGiftShopPopupController::OnPopupEvent(popupTag, button);
}

void CGiftForTablePopupControllerAbstract::OnPopupClose()
{
    m_popup.Forget();
}

void CGiftForTablePopupControllerAbstract::ClosePopup()
{
    // Counts every call, including the one from the success popup's OK and those made after the
    // view is gone.
    ++m_iCloseCalls;
    Poco::AutoPtr<CGiftForTablePopupControllerAbstract> keep(this, true);
    m_popup.Close();
}

} // namespace controller
} // namespace QVTemplate
