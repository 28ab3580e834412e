/*
 * Holds what the grid tabs of the profile share: loading the layout, marking the tab's own button,
 * showing the player's name and creating the grid on first use. A subclass calls InitTab from its
 * set-up and ShowGrid once it has data, then wraps its rows with CellWith when the grid asks for
 * cells.
 */
#include "QVTemplate/ui/profile/CPlayerProfileGridTabLayer.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/popup/ListCells.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/Label.h"
#include "engine/ui/TableViewCell.h"

namespace QVTemplate
{
namespace ui
{

// Keeps the pointer, not a copy, so the text must outlive the layer; a string literal does.
CPlayerProfileGridTabLayer::CPlayerProfileGridTabLayer(const char* tabMember) : m_szTabMember(tabMember) {}

CPlayerProfileGridTabLayer::~CPlayerProfileGridTabLayer()
{
    QV_RELEASE_MEMBER(m_pPlayerNameLabel);
    QV_RELEASE_MEMBER(m_pOwnTab);
    QV_RELEASE_MEMBER(m_pTableViewLayer);
    QV_RELEASE_MEMBER(m_pDummyCellLayer);
}

bool CPlayerProfileGridTabLayer::Init()
{
    // Loads no layout, as the path is known only to the subclass, which passes it to InitTab.
    return CBaseLayer::Init();
}

bool CPlayerProfileGridTabLayer::InitTab(storage::CPlayerPtr player, IProfilePopupControlHandler* handler,
                                         const std::string& layout)
{
    if (!CPlayerProfileTabLayer::InitWithData(player, handler) || !AddCCBNode(layout))
        return false;
    // Checked only after AddCCBNode, since the members are bound while the layout loads.
    if (m_pOwnTab)
    {
        m_pOwnTab->setEnabled(false);
        m_pOwnTab->selected();
    }
    if (m_pPlayerNameLabel && !player.isNull())
        m_pPlayerNameLabel->setString(player->GetName());
    return true;
}

void CPlayerProfileGridTabLayer::UpdateData()
{
    CPlayerProfileTabLayer::UpdateData();
    if (m_pPlayerNameLabel && !m_spPlayer.isNull())
        m_pPlayerNameLabel->setString(m_spPlayer->GetName());
}

void CPlayerProfileGridTabLayer::ShowGrid(int count)
{
    // The new size and count must be set before reloadData, which reads them through the data
    // source. Without a dummy cell the size is the default one.
    InitTableViewDataSource(m_pDummyCellLayer ? m_pDummyCellLayer->getContentSize() : engine::Size(), count);
    if (m_pGridView)
    {
        m_pGridView->setVisible(true);
        m_pGridView->reloadData();
        return;
    }
    // Reached only the first time; later calls reuse this grid, so it is added as a child just
    // once.
    m_pGridView = MakeGridList(this, m_pTableViewLayer, kListViewTag);
    addChild(m_pGridView);
    m_pGridView->reloadData();
    // Next frame: the grid takes the popup's touch priority.
    scheduleOnce(&CBaseLayer::resetChildrenTouchPriority, 0.0f);
}

engine::TableViewCell* CPlayerProfileGridTabLayer::CellWith(engine::TableView* grid, engine::Node* row)
{
    engine::TableViewCell* cell = ReusableCell(grid);
    // A null row gives an empty cell, so the grid still receives one.
    if (row)
        cell->addChild(row, 0, kCellLayerTag);
    return cell;
}

void CPlayerProfileGridTabLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    QV_LOG_DEBUG("cell touched at index: %i", cell ? static_cast<int>(cell->getIdx()) : -1);
}

bool CPlayerProfileGridTabLayer::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "PlayerNameLabel", engine::Label, m_pPlayerNameLabel);
    // The one name that differs between tabs, taken from the constructor.
    ENGINE_BIND_MEMBER(target, name, node, m_szTabMember, CMenuItemImage, m_pOwnTab);
    ENGINE_BIND_MEMBER(target, name, node, "TableViewLayer", engine::Layer, m_pTableViewLayer);
    ENGINE_BIND_MEMBER(target, name, node, "DummyCellLayer", engine::Layer, m_pDummyCellLayer);
    return CPlayerProfileTabLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace QVTemplate
