/*
 * Keeps the viewed player and the controller for the profile tabs, swaps in the signed-in record
 * on refresh, and turns button presses into calls on the popup. The layout's selector names are
 * resolved to lambdas that capture this layer and call the virtual handlers, so a subclass
 * override takes effect. A press is ignored while SetHandler has not supplied a popup.
 */
#include "QVTemplate/ui/profile/CPlayerProfileTabLayer.h"

#include "QVFramework/logging/QVLoggerUtil.h"

#include <cstring>

namespace QVTemplate
{
namespace ui
{

bool CPlayerProfileTabLayer::InitWithData(storage::CPlayerPtr player, IProfilePopupControlHandler* handler)
{
    // The base layer goes first, so a failed start leaves the player and the controller unset.
    if (!CBaseLayer::Init())
        return false;
    m_spPlayer = player;
    m_pControlHandler = handler;
    return true;
}

void CPlayerProfileTabLayer::UpdateData()
{
    ++m_iUpdateDataCount;
    // On someone else's profile the record given at the start stays in use. The same holds below
    // when the controller has no current user to offer.
    if (!m_pControlHandler || !m_pControlHandler->GetIsCurrentUser())
        return;
    if (storage::CUserPtr user = m_pControlHandler->GetCurrentUser())
        m_spPlayer = user;
}

void CPlayerProfileTabLayer::OnClosePressed(engine::Object*, unsigned)
{
    if (m_pPopupHandler)
        m_pPopupHandler->ClosePopup();
}

void CPlayerProfileTabLayer::OnProfileTabPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnProfileTabPressed");
    if (m_pPopupHandler)
        m_pPopupHandler->SwitchToTab(ePROFILE_TAB_DETAILS);
}

void CPlayerProfileTabLayer::OnStatTabPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnStatTabPressed");
    if (m_pPopupHandler)
        m_pPopupHandler->SwitchToTab(ePROFILE_TAB_STAT);
}

void CPlayerProfileTabLayer::OnTrophyTabPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnTrophyTabPressed");
    if (m_pPopupHandler)
        m_pPopupHandler->SwitchToTab(ePROFILE_TAB_TROPHY);
}

void CPlayerProfileTabLayer::OnGiftsTabPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnGiftsTabPressed");
    if (m_pPopupHandler)
        m_pPopupHandler->SwitchToTab(ePROFILE_TAB_GIFTS);
}

engine::MenuHandler CPlayerProfileTabLayer::onResolveMenuItemSelector(engine::Object* target,
                                                                      const char* name)
{
    // Names count only for this layer as target. A tab with more buttons resolves its own names
    // first and then falls back to this method, where an unknown name gives an empty handler.
    if (target == this)
    {
        if (std::strcmp(name, "OnProfileTabPressed") == 0)
            return [this](engine::Object* s) { OnProfileTabPressed(s); };
        if (std::strcmp(name, "OnStatTabPressed") == 0)
            return [this](engine::Object* s) { OnStatTabPressed(s); };
        if (std::strcmp(name, "OnTrophyTabPressed") == 0)
            return [this](engine::Object* s) { OnTrophyTabPressed(s); };
        if (std::strcmp(name, "OnGiftsTabPressed") == 0)
            return [this](engine::Object* s) { OnGiftsTabPressed(s); };
    }
    return engine::MenuHandler();
}

engine::ControlHandler CPlayerProfileTabLayer::onResolveControlSelector(engine::Object* target,
                                                                        const char* name)
{
    if (target == this && std::strcmp(name, "OnClosePressed") == 0)
        return [this](engine::Object* s, unsigned events) { OnClosePressed(s, events); };
    return engine::ControlHandler();
}

} // namespace ui
} // namespace QVTemplate
