/*
 * Switches a list cell between its looks by toggling the visibility of nodes that the layout file
 * supplies. While the layout is read, onAssignMember fills the six node pointers; from then on
 * SetState picks a Show method, which hides all six nodes and shows one background and layer pair.
 * m_eState remembers the last request and is what lets SetState skip a repeated one. The layout
 * has to be loaded before the first SetState, because a request made while the pointers are null
 * is still recorded and the same request later does nothing.
 */
#include "QVTemplate/ui/base/list/CTableCellLayer.h"

#include "engine/layout/MemberAssigner.h"
#include "engine/nodes/Sprite.h"

#include <cstring>

namespace QVTemplate { namespace ui {

CTableCellLayer::CTableCellLayer()
    : m_eState(eSTATE_NONE), m_pNormalBgSprite(nullptr), m_pSelectedBgSprite(nullptr), m_pDisabledBgSprite(nullptr),
      m_pNormalLayer(nullptr), m_pSelectedLayer(nullptr), m_pDisabledLayer(nullptr)
{
}

// Gives back the references held on the bound nodes; a node that the layout did not name is still
// null here.
CTableCellLayer::~CTableCellLayer()
{
    QV_RELEASE_MEMBER(m_pNormalBgSprite);
    QV_RELEASE_MEMBER(m_pSelectedBgSprite);
    QV_RELEASE_MEMBER(m_pDisabledBgSprite);
    QV_RELEASE_MEMBER(m_pNormalLayer);
    QV_RELEASE_MEMBER(m_pSelectedLayer);
    QV_RELEASE_MEMBER(m_pDisabledLayer);
}

bool CTableCellLayer::Init() { return CBaseLayer::Init(); }

void CTableCellLayer::SetState(EState state)
{
    // A new cell holds eSTATE_NONE (0), so a first request for eSTATE_NORMAL (1) differs and gets
    // through; a second one stops here without touching any node.
    if (state == m_eState)
        return;
    switch (state)
    {
    case eSTATE_SELECTED:
        ShowSelectedState();
        break;
    case eSTATE_DISABLED:
        ShowDisabledState();
        break;
    case eSTATE_NORMAL:
        ShowNormalState();
        break;
    // eSTATE_NONE changes no visibility but is still recorded below, so the next request for a
    // real look is carried out even if that look is already on screen.
    default:
        break;
    }
    // Only this line records the look. Calling a Show method directly changes the nodes but leaves
    // m_eState as it was.
    m_eState = state;
}

const CTableCellLayer::EState& CTableCellLayer::GetState() const { return m_eState; }
CTableCellLayer::EState& CTableCellLayer::GetState() { return m_eState; }
engine::Sprite* CTableCellLayer::GetNormalBgSprite() const { return m_pNormalBgSprite; }
engine::Sprite* CTableCellLayer::GetNormalBgSprite() { return m_pNormalBgSprite; }
engine::Sprite* CTableCellLayer::GetSelectedBgSprite() const { return m_pSelectedBgSprite; }
engine::Sprite* CTableCellLayer::GetSelectedBgSprite() { return m_pSelectedBgSprite; }
engine::Sprite* CTableCellLayer::GetDisabledBgSprite() const { return m_pDisabledBgSprite; }
engine::Sprite* CTableCellLayer::GetDisabledBgSprite() { return m_pDisabledBgSprite; }
engine::Layer* CTableCellLayer::GetNormalLayer() const { return m_pNormalLayer; }
engine::Layer* CTableCellLayer::GetNormalLayer() { return m_pNormalLayer; }
engine::Layer* CTableCellLayer::GetSelectedLayer() const { return m_pSelectedLayer; }
engine::Layer* CTableCellLayer::GetSelectedLayer() { return m_pSelectedLayer; }
engine::Layer* CTableCellLayer::GetDisabledLayer() const { return m_pDisabledLayer; }
engine::Layer* CTableCellLayer::GetDisabledLayer() { return m_pDisabledLayer; }

// Hiding everything first means the previous look need not be known. Either argument may be null:
// a state with a layer but no background shows just the layer, and one with neither leaves the
// cell blank.
void CTableCellLayer::ShowPair(engine::Sprite* background, engine::Layer* layer)
{
    HideAllState();
    if (background)
        background->setVisible(true);
    if (layer)
        layer->setVisible(true);
}

void CTableCellLayer::ShowNormalState() { ShowPair(m_pNormalBgSprite, m_pNormalLayer); }
void CTableCellLayer::ShowSelectedState() { ShowPair(m_pSelectedBgSprite, m_pSelectedLayer); }
void CTableCellLayer::ShowDisabledState() { ShowPair(m_pDisabledBgSprite, m_pDisabledLayer); }

void CTableCellLayer::HideAllState()
{
    // The casts give sprites and layers one common pointer type, which a braced list in a
    // range-for needs.
    for (engine::Node* node : {static_cast<engine::Node*>(m_pNormalBgSprite), static_cast<engine::Node*>(m_pSelectedBgSprite),
                               static_cast<engine::Node*>(m_pDisabledBgSprite), static_cast<engine::Node*>(m_pNormalLayer),
                               static_cast<engine::Node*>(m_pSelectedLayer), static_cast<engine::Node*>(m_pDisabledLayer)})
        if (node)
            node->setVisible(false);
}

// Called for named nodes in the layout. The strings must match the names used in the layout file
// exactly; a name that is not one of these six is passed on to the base layer.
bool CTableCellLayer::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "NormalBgSprite", engine::Sprite, m_pNormalBgSprite);
    ENGINE_BIND_MEMBER(target, name, node, "SelectedBgSprite", engine::Sprite, m_pSelectedBgSprite);
    ENGINE_BIND_MEMBER(target, name, node, "DisabledBgSprite", engine::Sprite, m_pDisabledBgSprite);
    ENGINE_BIND_MEMBER(target, name, node, "NormalLayer", engine::Layer, m_pNormalLayer);
    ENGINE_BIND_MEMBER(target, name, node, "SelectedLayer", engine::Layer, m_pSelectedLayer);
    ENGINE_BIND_MEMBER(target, name, node, "DisabledLayer", engine::Layer, m_pDisabledLayer);
    return CBaseLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
