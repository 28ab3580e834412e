/*
 * Builds the settings popup and routes a help touch area into the same press handler as the
 * popup's buttons. MakePopup creates the object and runs Init, and the binding in onAssignMember
 * supplies the hit zone that Init connects. The remaining overrides forward to the template
 * unchanged.
 */
#include "blackjack/ui/popup/CBJSettingsPopup.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"

namespace blackjack
{
namespace ui
{

QVTemplate::ui::CSettingsPopupAbstract* CBJSettingsPopup::MakePopup()
{
    CBJSettingsPopup* popup = new CBJSettingsPopup();
    return QVTemplate::ui::AutoreleasedIf(popup, popup->Init());
}

// Null has to be the starting value, because Init reads the pointer to learn whether a node was
// bound.
CBJSettingsPopup::CBJSettingsPopup() : m_pHelpHitZone(nullptr) {}

CBJSettingsPopup::~CBJSettingsPopup() { QV_RELEASE_MEMBER(m_pHelpHitZone); }

bool CBJSettingsPopup::Init()
{
    if (!CSettingsPopupAbstract::Init())
        return false;
    // Comes after the base Init, so a popup that failed there registers no handler; without a hit
    // zone the popup still initialises.
    if (m_pHelpHitZone)
        m_pHelpHitZone->AddTarget(this, engine::controlHandler(this, &CBJSettingsPopup::OnButtonPressed));
    return true;
}

void CBJSettingsPopup::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    CSettingsPopupAbstract::OnButtonPressed(sender, tag);
}

void CBJSettingsPopup::OnSupportBtnPressed(engine::Object* sender, unsigned int events)
{
    CSettingsPopupAbstract::OnSupportBtnPressed(sender, events);
}

engine::MenuHandler CBJSettingsPopup::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    return CSettingsPopupAbstract::onResolveMenuItemSelector(target, name);
}

engine::ControlHandler CBJSettingsPopup::onResolveControlSelector(engine::Object* target, const char* name)
{
    return CSettingsPopupAbstract::onResolveControlSelector(target, name);
}

bool CBJSettingsPopup::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "HelptHitZone", QVTemplate::ui::CHitZone, m_pHelpHitZone);
    return CSettingsPopupAbstract::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace blackjack
