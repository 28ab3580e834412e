/*
 * Shows a shared list of requesting players as a grid with a count above it. Init loads the layout
 * and then calls RefreshList, which drops the old grid and builds a new one; reloadData then makes
 * the grid ask tableCellAtIndex for its cells. Rows come from a replaceable factory and get the
 * popup's handler, so the answers go to the controller and not through the popup. The list pointer
 * is shared, so its contents can change between two refreshes.
 */
#include "QVTemplate/ui/society/CFriendRequestPopupAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/society/IFriendRequestPopupControlHandler.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/popup/ListCells.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/Label.h"
#include "engine/ui/TableViewCell.h"

namespace QVTemplate
{
namespace ui
{

namespace
{
const int kListViewTag = 1;
const int kCellLayerTag = 2;
} // namespace

const std::string CFriendRequestPopupAbstract::s_strCCBPath = "ccb/FriendRequestListPopup.ccbi";
// A plain function pointer, so another row type can be put in for every popup at once. Null is
// allowed: the cells then stay empty.
CFriendRequestCellPopupAbstract* (*CFriendRequestPopupAbstract::s_fpCreateFriendRequestCellPopup)(
    const storage::CPlayer&, controller::IFriendRequestPopupControlHandler*) = &CreateFriendRequestCellPopup;

CFriendRequestPopupAbstract*
CFriendRequestPopupAbstract::MakePopup(storage::CPlayerValueListPtr list,
                                       controller::IFriendRequestPopupControlHandler* handler)
{
    auto* popup = new CFriendRequestPopupAbstract();
    return AutoreleasedIf(popup, popup->Init(list, handler));
}

CFriendRequestPopupAbstract::~CFriendRequestPopupAbstract()
{
    // Gives back the references held on the bound layout nodes. The grid is not among them,
    // because it is a child and goes with the node tree.
    QV_RELEASE_MEMBER(m_pTableViewLayer);
    QV_RELEASE_MEMBER(m_pDummyCellLayer);
    QV_RELEASE_MEMBER(m_pFriendNoLabel);
}

bool CFriendRequestPopupAbstract::Init(storage::CPlayerValueListPtr list,
                                       controller::IFriendRequestPopupControlHandler* handler)
{
    if (!CPopupLayer::Init())
        return false;
    m_spList = list;
    m_pHandler = handler;
    // The layout must be loaded before RefreshList, which writes to the label and takes the row
    // size from the layer that onAssignMember binds.
    if (!AddCCBNode(s_strCCBPath))
        return false;
    RefreshList(list);
    return true;
}

void CFriendRequestPopupAbstract::RefreshList(storage::CPlayerValueListPtr list)
{
    m_spList = list;
    // A null list counts as empty, so the label shows 0 in both cases.
    const int count = list.isNull() ? 0 : static_cast<int>(list->size());
    if (m_pFriendNoLabel)
        m_pFriendNoLabel->setString(std::to_string(count));
    // The old grid goes before the empty check, so a list that has run empty leaves no stale rows.
    // The pointer is cleared because the parent held the grid, and the next refresh would
    // otherwise remove a dead node.
    if (m_pGridView)
    {
        m_pGridView->removeFromParentAndCleanup(true);
        m_pGridView = nullptr;
    }
    if (count == 0)
        return;
    // Cell size and count must be set before reloadData asks for cells. The size is that of the
    // layout's dummy cell, or a default Size if none is bound.
    InitTableViewDataSource(m_pDummyCellLayer ? m_pDummyCellLayer->getContentSize() : engine::Size(), count);
    if (m_pTableViewLayer)
        QV_LOG_DEBUG("_tableViewLayer content size: %f x %f", m_pTableViewLayer->getContentSize().width,
                     m_pTableViewLayer->getContentSize().height);
    m_pGridView = MakeGridList(this, m_pTableViewLayer, kListViewTag);
    addChild(m_pGridView);
    m_pGridView->reloadData();
    // Next frame: the new grid takes the popup's touch priority.
    scheduleOnce(&CBaseLayer::resetChildrenTouchPriority, 0.0f);
}

engine::TableViewCell* CFriendRequestPopupAbstract::tableCellAtIndex(engine::TableView* table, unsigned idx)
{
    engine::TableViewCell* cell = ReusableCell(table);
    // The controller may have shortened the shared list since the count was taken. With 3 rows
    // announced and 2 left, idx 2 fails the size test and gets a bare cell instead of reading past
    // the end.
    if (!m_spList.isNull() && idx < m_spList->size() && s_fpCreateFriendRequestCellPopup)
    {
        const storage::CPlayer record = (*m_spList)[idx];
        if (CFriendRequestCellPopupAbstract* row = s_fpCreateFriendRequestCellPopup(record, m_pHandler))
            cell->addChild(row, 0, kCellLayerTag);
    }
    return cell;
}

void CFriendRequestPopupAbstract::tableCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    // A touch on the row itself has no effect beyond this log line, with -1 standing for a null
    // cell.
    QV_LOG_DEBUG("cell touched at index: %i", cell ? static_cast<int>(cell->getIdx()) : -1);
}

void CFriendRequestPopupAbstract::OnClosePressed(engine::Object*, unsigned)
{
    QV_LOG_DEBUG("CFriendRequestPopupAbstract::OnClosePressed");
    // The popup does not remove itself; it just tells the handler. The test is needed because
    // SetHandler may have cleared the pointer while the popup is still on screen.
    if (m_pHandler)
        m_pHandler->OnCloseBtnPressed();
}

bool CFriendRequestPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "TableViewLayer", engine::Layer, m_pTableViewLayer);
    ENGINE_BIND_MEMBER(target, name, node, "DummyCellLayer", engine::Layer, m_pDummyCellLayer);
    ENGINE_BIND_MEMBER(target, name, node, "FriendNoLabel", engine::Label, m_pFriendNoLabel);
    return CPopupLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace QVTemplate
