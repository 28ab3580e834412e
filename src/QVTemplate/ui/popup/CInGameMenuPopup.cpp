/*
 * Loads the in-game menu from a layout path held by each instance and relays its presses to a
 * listener. The class is itself an IStandardViewEvent, so it can also stand as the listener of
 * another view.
 */
#include "QVTemplate/ui/popup/CInGameMenuPopup.h"

#include <cstring>

#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"

namespace QVTemplate { namespace ui {

const char* const CInGameMenuPopup::kDefaultCcbFile = "ccb/InGameMenuPopup.ccbi";

CInGameMenuPopup* CInGameMenuPopup::MakePopup()
{
    return CBaseLayer::MakeLayer<CInGameMenuPopup>();
}

CInGameMenuPopup::CInGameMenuPopup() : m_strCcbFile(kDefaultCcbFile), m_pListener(nullptr), m_pStandUpLabel(nullptr) {}

CInGameMenuPopup::~CInGameMenuPopup()
{
    QV_RELEASE_MEMBER(m_pStandUpLabel);
}

bool CInGameMenuPopup::Init()
{
    // The path is read here, after the base has succeeded, so SetCcbFile must be called before
    // Init to have an effect.
    return CPopupLayer::Init() && AddCCBNode(m_strCcbFile);
}

void CInGameMenuPopup::SetStardardViewEventListener(controller::IStandardViewEvent* listener)
{
    m_pListener = listener;
}

void CInGameMenuPopup::SetCcbFile(const std::string& path)
{
    m_strCcbFile = path;
}

void CInGameMenuPopup::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    // Without a listener the press is dropped. The popup must not be made its own listener, since
    // this call would then repeat without end.
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

engine::MenuHandler CInGameMenuPopup::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // Menu items reach OnButtonPressed only through this name on this object; a layout using
    // another name falls to the base.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler(this, &CInGameMenuPopup::OnButtonPressed);
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

engine::ControlHandler CInGameMenuPopup::onResolveControlSelector(engine::Object* target, const char* name)
{
    return CPopupLayer::onResolveControlSelector(target, name);
}

bool CInGameMenuPopup::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "StandUpLabel", CLabel, m_pStandUpLabel);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
