/*
 * Loads the VIP layout, keeps its five tier rows in an array and passes shop presses to a
 * listener. The rows are nodes of the layout, bound by onAssignMember, and this class does not
 * fill them: the owner fetches each through GetVIPLayer and updates it. The shop zone is wired in
 * Init, whereas the close control gets its handler by name from onResolveControlSelector.
 */
#include "QVTemplate/ui/popup/CVIPStatusPopupAbstract.h"

#include <cstring>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/popup/CVIPStatusPopupCellLayerAbstract.h"

namespace QVTemplate { namespace ui {

std::string CVIPStatusPopupAbstract::s_strCCBPath = "ccb/VIPStatusPopup.ccbi";

CVIPStatusPopupAbstract* CVIPStatusPopupAbstract::MakePopup() { return CBaseLayer::MakeLayer<CVIPStatusPopupAbstract>(); }

CVIPStatusPopupAbstract::CVIPStatusPopupAbstract() : m_pListener(nullptr), m_pShopZone(nullptr), m_pDescLabel(nullptr)
{
    // The array is missing from the initializer list, so its slots are cleared here. The getters
    // and the destructor read them even if no layout was loaded. The loop needs a reference, as a
    // copy would leave the slots unset.
    for (CVIPStatusPopupCellLayerAbstract*& row : m_pVIPLayers)
        row = nullptr;
}

CVIPStatusPopupAbstract::~CVIPStatusPopupAbstract()
{
    QV_RELEASE_MEMBER(m_pShopZone);
    QV_RELEASE_MEMBER(m_pDescLabel);
    // Also by reference, so the macro works on the array slot itself.
    for (CVIPStatusPopupCellLayerAbstract*& row : m_pVIPLayers)
        QV_RELEASE_MEMBER(row);
}

bool CVIPStatusPopupAbstract::Init()
{
    if (!CPopupLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // The zone is null until AddCCBNode has run, so the order matters.
    if (m_pShopZone)
        m_pShopZone->AddTarget(this, engine::controlHandler(this, &CVIPStatusPopupAbstract::OnButtonPressed));
    return true;
}

CVIPStatusPopupCellLayerAbstract* CVIPStatusPopupAbstract::GetVIPLayer(int tier)
{
    // Tiers count from 1 and the array from 0, so tier 3 gives m_pVIPLayers[2]. Going through the
    // virtual getters keeps a subclass's replacement row in effect. The result can be null for a
    // valid tier as well, when the layout lacks that row.
    switch (tier)
    {
    case 1:
        return GetVIP1Layer();
    case 2:
        return GetVIP2Layer();
    case 3:
        return GetVIP3Layer();
    case 4:
        return GetVIP4Layer();
    case 5:
        return GetVIP5Layer();
    default:
        return nullptr;
    }
}

void CVIPStatusPopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    QV_LOG_DEBUG("Begin");
    // Reached as a control handler from the shop zone, so the tag argument then holds control
    // events.
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
    QV_LOG_DEBUG("End");
}

// Closes the popup without telling the listener.
void CVIPStatusPopupAbstract::OnClosePressed(engine::Object*, unsigned) { Close(); }

engine::MenuHandler CVIPStatusPopupAbstract::onResolveMenuItemSelector(engine::Object*, const char*) { return nullptr; }

engine::ControlHandler CVIPStatusPopupAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    // The close handler is resolved here and not by the base class; other control names get none.
    if (target == this && std::strcmp(name, "OnClosePressed") == 0)
        return engine::controlHandler(this, &CVIPStatusPopupAbstract::OnClosePressed);
    return nullptr;
}

bool CVIPStatusPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "ShopZone", CHitZone, m_pShopZone);
    ENGINE_BIND_MEMBER(target, name, node, "DescLabel", CLabel, m_pDescLabel);
    // The number in the name is one above the index, so VIP1Layer fills slot 0. The nodes must be
    // of the row class, or the slot stays null.
    ENGINE_BIND_MEMBER(target, name, node, "VIP1Layer", CVIPStatusPopupCellLayerAbstract, m_pVIPLayers[0]);
    ENGINE_BIND_MEMBER(target, name, node, "VIP2Layer", CVIPStatusPopupCellLayerAbstract, m_pVIPLayers[1]);
    ENGINE_BIND_MEMBER(target, name, node, "VIP3Layer", CVIPStatusPopupCellLayerAbstract, m_pVIPLayers[2]);
    ENGINE_BIND_MEMBER(target, name, node, "VIP4Layer", CVIPStatusPopupCellLayerAbstract, m_pVIPLayers[3]);
    ENGINE_BIND_MEMBER(target, name, node, "VIP5Layer", CVIPStatusPopupCellLayerAbstract, m_pVIPLayers[4]);
    return false;
}

}} // namespace QVTemplate::ui
