/*
 * Shows a shared list of news items as a grid inside a popup. MakePopupWithData runs InitWithData,
 * which loads the layout, keeps the list and builds the grid, while MakePopup goes through Init
 * and sets up the base popup alone. The table asks for cells through tableCellAtIndex, and
 * ListCellAtIndex builds each item from the kept list with the replaceable cell factory.
 */
#include "QVTemplate/ui/popup/CNewsPopupAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/popup/CNewsPopupCellLayerAbstract.h"
#include "QVTemplate/ui/popup/ListCells.h"
#include "engine/ui/MultiColumnTableView.h"

namespace QVTemplate { namespace ui {

std::string CNewsPopupAbstract::s_strCCBPath = "ccb/NewsPopup.ccbi";
// ListCellAtIndex calls this pointer unchecked, so a replacement must not be null.
CNewsPopupCellLayerAbstract* (*CNewsPopupAbstract::s_fpCreateNewsPopupCellLayer)(Poco::SharedPtr<storage::CNews>) =
    &CreateNewsPopupCellLayer;

CNewsPopupAbstract* CNewsPopupAbstract::MakePopup()
{
    return CBaseLayer::MakeLayer<CNewsPopupAbstract>();
}

CNewsPopupAbstract* CNewsPopupAbstract::MakePopupWithData(CNewsListPtr news)
{
    auto* popup = new CNewsPopupAbstract();
    return AutoreleasedIf(popup, popup->InitWithData(news));
}

CNewsPopupAbstract::CNewsPopupAbstract()
    : m_pListView(nullptr), m_pListener(nullptr), m_pTableViewLayer(nullptr), m_pDummyCellLayer(nullptr)
{
}

CNewsPopupAbstract::~CNewsPopupAbstract()
{
    QV_RELEASE_MEMBER(m_pTableViewLayer);
    QV_RELEASE_MEMBER(m_pDummyCellLayer);
}

bool CNewsPopupAbstract::Init()
{
    return CPopupLayer::Init();
}

bool CNewsPopupAbstract::InitWithData(CNewsListPtr news)
{
    // The layout is loaded before the grid is built because it supplies the list area and the
    // dummy cell used below.
    if (!CPopupLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // The popup shares the vector with the caller instead of copying it, and keeps it alive for
    // cells requested later. The count below is taken once, so items added afterwards do not show
    // by themselves.
    m_spNews = news;
    const int count = news.isNull() ? 0 : static_cast<int>(news->size());
    // A null or empty list still counts as success: the popup opens with its layout, and
    // GetListView stays null on a new popup.
    if (count == 0)
        return true;
    const engine::Size cellSize = m_pDummyCellLayer ? m_pDummyCellLayer->getContentSize() : m_cellSize;
    InitTableViewDataSource(cellSize, count);
    // An existing grid is reloaded with the new size and count rather than added a second time.
    if (m_pListView)
    {
        m_pListView->reloadData();
        return true;
    }
    m_pListView = MakeGridList(this, m_pTableViewLayer, kListViewTag);
    addChild(m_pListView);
    m_pListView->reloadData();
    // Next frame: the list takes the popup's touch priority.
    scheduleOnce(&CBaseLayer::resetChildrenTouchPriority, 0.0f);
    return true;
}

void CNewsPopupAbstract::SetStardardViewEventListener(controller::IStandardViewEvent* listener)
{
    m_pListener = listener;
}

engine::TableViewCell* CNewsPopupAbstract::ListCellAtIndex(engine::TableView* view, unsigned int index)
{
    engine::TableViewCell* cell = ReusableCell(view);
    // The index is checked against the current size because the shared vector may have shrunk
    // since the count was taken; the cell then comes back without a news item.
    if (!m_spNews.isNull() && index < m_spNews->size())
        if (CNewsPopupCellLayerAbstract* item = s_fpCreateNewsPopupCellLayer((*m_spNews)[index]))
            cell->addChild(item, 0, kCellLayerTag);
    return cell;
}

void CNewsPopupAbstract::OnListCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    // A null cell is logged as index -1.
    QV_LOG_DEBUG("cell touched at index: %i", cell ? static_cast<int>(cell->getIdx()) : -1);
}

engine::TableViewCell* CNewsPopupAbstract::tableCellAtIndex(engine::TableView* table, unsigned idx)
{
    return ListCellAtIndex(table, idx);
}

void CNewsPopupAbstract::tableCellTouched(engine::TableView* table, engine::TableViewCell* cell)
{
    OnListCellTouched(table, cell);
}

engine::MenuHandler CNewsPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

engine::ControlHandler CNewsPopupAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    return CPopupLayer::onResolveControlSelector(target, name);
}

bool CNewsPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // Without a bound DummyCellLayer, InitWithData uses the inherited m_cellSize.
    ENGINE_BIND_MEMBER(target, name, node, "TableViewLayer", engine::Layer, m_pTableViewLayer);
    ENGINE_BIND_MEMBER(target, name, node, "DummyCellLayer", engine::Layer, m_pDummyCellLayer);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
