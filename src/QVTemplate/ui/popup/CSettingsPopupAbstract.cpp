/*
 * Loads the settings layout and routes its presses to one listener; it changes no setting itself.
 * Menu buttons arrive through the handler that onResolveMenuItemSelector returns, while the
 * support zone is wired in Init and arrives through OnSupportBtnPressed. Both paths meet in
 * OnButtonPressed, which forwards to the listener if one is set. The node pointers are filled by
 * onAssignMember from the layout, so each use here checks for null.
 */
#include "QVTemplate/ui/popup/CSettingsPopupAbstract.h"

#include <cstring>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"

namespace QVTemplate { namespace ui {

// Read when Init runs, so a different layout has to be set before MakePopup.
std::string CSettingsPopupAbstract::s_strCCBPath = "ccb/SettingsPopup.ccbi";

CSettingsPopupAbstract* CSettingsPopupAbstract::MakePopup()
{
    return CBaseLayer::MakeLayer<CSettingsPopupAbstract>();
}

CSettingsPopupAbstract::CSettingsPopupAbstract()
    : m_pTitleLabel(nullptr),
      m_pVersionLabel(nullptr),
      m_pGameSpeedBtn(nullptr),
      m_pGameMusicBtn(nullptr),
      m_pSoundEffectsBtn(nullptr),
      m_pVibrationBtn(nullptr),
      m_pChangeUserBtn(nullptr),
      m_pFacebookBtn(nullptr),
      m_pHelpBtn(nullptr),
      m_pRateBtn(nullptr),
      m_pSupportHitZone(nullptr),
      m_pListener(nullptr)
{
}

CSettingsPopupAbstract::~CSettingsPopupAbstract()
{
    // Gives up the nodes bound in onAssignMember. The listener is left alone because the popup
    // does not own it.
    QV_RELEASE_MEMBER(m_pTitleLabel);
    QV_RELEASE_MEMBER(m_pVersionLabel);
    QV_RELEASE_MEMBER(m_pGameSpeedBtn);
    QV_RELEASE_MEMBER(m_pGameMusicBtn);
    QV_RELEASE_MEMBER(m_pSoundEffectsBtn);
    QV_RELEASE_MEMBER(m_pVibrationBtn);
    QV_RELEASE_MEMBER(m_pChangeUserBtn);
    QV_RELEASE_MEMBER(m_pFacebookBtn);
    QV_RELEASE_MEMBER(m_pHelpBtn);
    QV_RELEASE_MEMBER(m_pRateBtn);
    QV_RELEASE_MEMBER(m_pSupportHitZone);
}

bool CSettingsPopupAbstract::Init()
{
    // The layout is loaded only after the base popup is ready, and a failure of either stops
    // before any wiring.
    if (!CPopupLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // Must come after AddCCBNode, which is what gives the zone its value. A layout without the
    // zone is accepted and simply has no support press.
    if (m_pSupportHitZone)
        m_pSupportHitZone->AddTarget(this, engine::controlHandler(this, &CSettingsPopupAbstract::OnSupportBtnPressed));
    return true;
}

void CSettingsPopupAbstract::SetStardardViewEventListener(controller::IStandardViewEvent* listener)
{
    // Replaces the earlier listener; null switches forwarding off.
    m_pListener = listener;
}

void CSettingsPopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

void CSettingsPopupAbstract::OnSupportBtnPressed(engine::Object* sender, unsigned int events)
{
    QV_LOG_DEBUG("CSettingsPopupAbstract::OnSupportBtnPressed");
    // The second value here is the control's events, not a menu tag, so a listener has to
    // recognise the support zone by the sender. Going through the virtual OnButtonPressed lets a
    // subclass catch this press together with the others.
    OnButtonPressed(sender, events);
}

void CSettingsPopupAbstract::HideChangeUserBtn(bool hide)
{
    // The argument is inverted: hide true gives setVisible(false).
    if (m_pChangeUserBtn)
        m_pChangeUserBtn->setVisible(!hide);
}

engine::MenuHandler CSettingsPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // Both the target and the exact, case-sensitive name must match. Any other name gets no
    // handler, and the base class is not asked.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler(this, &CSettingsPopupAbstract::OnButtonPressed);
    return nullptr;
}

engine::ControlHandler CSettingsPopupAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    // This class adds no control handlers of its own, so names such as a close button's are left
    // to the base popup.
    return CPopupLayer::onResolveControlSelector(target, name);
}

bool CSettingsPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // Each quoted name must equal the node's name in the layout, and the node must be of the given
    // type. A renamed node leaves its pointer null, and its feature goes quiet without an error.
    ENGINE_BIND_MEMBER(target, name, node, "TitleLabel", CLabel, m_pTitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "VersionLabel", CLabel, m_pVersionLabel);
    ENGINE_BIND_MEMBER(target, name, node, "GameSpeedBtn", CMenuItemImage, m_pGameSpeedBtn);
    ENGINE_BIND_MEMBER(target, name, node, "GameMusicBtn", CMenuItemImage, m_pGameMusicBtn);
    ENGINE_BIND_MEMBER(target, name, node, "SoundEffectsBtn", CMenuItemImage, m_pSoundEffectsBtn);
    ENGINE_BIND_MEMBER(target, name, node, "VibrationBtn", CMenuItemImage, m_pVibrationBtn);
    ENGINE_BIND_MEMBER(target, name, node, "ChangeUserBtn", CMenuItemImage, m_pChangeUserBtn);
    ENGINE_BIND_MEMBER(target, name, node, "FacebookBtn", CMenuItemImage, m_pFacebookBtn);
    ENGINE_BIND_MEMBER(target, name, node, "HelpBtn", CMenuItemImage, m_pHelpBtn);
    ENGINE_BIND_MEMBER(target, name, node, "RateBtn", CMenuItemImage, m_pRateBtn);
    ENGINE_BIND_MEMBER(target, name, node, "SupportHitZone", CHitZone, m_pSupportHitZone);
    // Names not taken above are offered to the base popup.
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
