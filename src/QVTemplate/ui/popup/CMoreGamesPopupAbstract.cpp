/*
 * Shows cross-sell campaigns as a grid inside a popup. Init loads the layout, whose layers arrive
 * through onAssignMember, and starts a timer after which GetCampaignList asks the cross-sell
 * handler. Campaigns come in through RefreshList, which stores them and rebuilds the grid; the
 * table then pulls its cells by index from that stored vector. A touch goes from the table cell to
 * the campaign item inside it, found by tag.
 */
#include "QVTemplate/ui/popup/CMoreGamesPopupAbstract.h"

#include <cstring>
#include <iostream>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/IXSControlHandler.h"
#include "QVTemplate/ui/popup/CMoreGamesPopupCellAbstract.h"
#include "QVTemplate/ui/popup/ListCells.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "engine/ui/Control.h"

namespace QVTemplate { namespace ui {

std::string CMoreGamesPopupAbstract::s_strCCBPath = "ccb/MoreGamesPopup.ccbi";
// The ui:: prefix picks the free function; without it the name would mean the member function
// CreateMoreGamesCellLayer. The pointer must not be null when a cell is made, because it is called
// unchecked.
CMoreGamesPopupCellAbstract* (*CMoreGamesPopupAbstract::s_fpCreateMoreGamesPopupCell)(XSECampaign) =
    &ui::CreateMoreGamesCellLayer;

CMoreGamesPopupAbstract* CMoreGamesPopupAbstract::MakePopup()
{
    return CBaseLayer::MakeLayer<CMoreGamesPopupAbstract>();
}

CMoreGamesPopupAbstract::CMoreGamesPopupAbstract()
    : m_pListHolder(nullptr),
      m_pTableViewLayer(nullptr),
      m_pDummyCellLayer(nullptr),
      m_pListener(nullptr),
      m_pListView(nullptr),
      m_pXSControlHandler(nullptr)
{
}

CMoreGamesPopupAbstract::~CMoreGamesPopupAbstract()
{
    // The two layout layers are released here. The list holder and list view are not, since they
    // belong to the popup's child tree.
    QV_RELEASE_MEMBER(m_pTableViewLayer);
    QV_RELEASE_MEMBER(m_pDummyCellLayer);
}

bool CMoreGamesPopupAbstract::Init()
{
    if (!CPopupLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // The handler has to be set before this delay runs out: GetCampaignList does nothing while it
    // is null, and nothing here schedules a second request.
    scheduleOnce(&CMoreGamesPopupAbstract::GetCampaignList, kAskDelay);
    return true;
}

void CMoreGamesPopupAbstract::GetCampaignList(float)
{
    if (m_pXSControlHandler)
        m_pXSControlHandler->GetCampaignList();
}

void CMoreGamesPopupAbstract::SetStardardViewEventListener(controller::IStandardViewEvent* listener)
{
    m_pListener = listener;
}

void CMoreGamesPopupAbstract::SetXSControlHandler(controller::IXSControlHandler* handler)
{
    m_pXSControlHandler = handler;
}

void CMoreGamesPopupAbstract::RemoveList()
{
    if (m_pListHolder)
        m_pListHolder->removeFromParentAndCleanup(true);
    // The list view sits inside the holder and goes with it, so both pointers are cleared together
    // to keep GetListView from returning a removed view.
    m_pListHolder = nullptr;
    m_pListView = nullptr;
}

void CMoreGamesPopupAbstract::RefreshList(std::vector<XSECampaign> campaigns)
{
    QV_LOG_DEBUG("CMoreGamesPopupAbstract::RefreshList");
    // The vector is replaced before reloadData, because ListCellAtIndex reads the campaigns from
    // it. With 7 campaigns the count given to the data source is 7 and the valid indices are 0 to
    // 6.
    m_vecCampaigns = std::move(campaigns);
    RemoveList();
    if (m_vecCampaigns.empty())
        return;
    // The layout's dummy cell sets the grid's cell size; without one the inherited m_cellSize is
    // used.
    const engine::Size cellSize = m_pDummyCellLayer ? m_pDummyCellLayer->getContentSize() : m_cellSize;
    InitTableViewDataSource(cellSize, static_cast<int>(m_vecCampaigns.size()));
    m_pListView = MakeGridList(this, m_pTableViewLayer, kListViewTag);
    QV_LOG_DEBUG("_tableViewLayer content size: %f x %f", m_pListView->getViewSize().width,
                 m_pListView->getViewSize().height);
    m_pListHolder = engine::Layer::create();
    m_pListHolder->addChild(m_pListView);
    addChild(m_pListHolder);
    m_pListView->reloadData();
    // Next frame: the new list takes the popup's touch priority.
    scheduleOnce(&CBaseLayer::resetChildrenTouchPriority, 0.0f);
}

void CMoreGamesPopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    QV_LOG_DEBUG("Begin");
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
    QV_LOG_DEBUG("End");
}

void CMoreGamesPopupAbstract::OnClosePressed(engine::Object*, unsigned)
{
    QV_LOG_WARNING("No APPublisher in android on this moment");
    Close();
}

CMoreGamesPopupCellAbstract* CMoreGamesPopupAbstract::CreateMoreGamesCellLayer(XSECampaign campaign)
{
    return s_fpCreateMoreGamesPopupCell(campaign);
}

engine::TableViewCell* CMoreGamesPopupAbstract::ListCellAtIndex(engine::TableView* view, unsigned int index)
{
    engine::TableViewCell* cell = ReusableCell(view);
    // An index past the end, or a factory that returns null, leaves the cell without an item,
    // which OnListCellTouched has to expect.
    if (index < m_vecCampaigns.size())
        if (CMoreGamesPopupCellAbstract* item = CreateMoreGamesCellLayer(m_vecCampaigns[index]))
            cell->addChild(item, 0, kCellLayerTag);
    return cell;
}

void CMoreGamesPopupAbstract::OnListCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    // The tag must be the one ListCellAtIndex adds the item with. A null cell, a missing item and
    // a child of another type all end as null here.
    auto* item = cell ? dynamic_cast<CMoreGamesPopupCellAbstract*>(cell->getChildByTag(kCellLayerTag)) : nullptr;
    if (!item)
    {
        std::cout << "CMoreGamesPopupAbstract::OnListCellTouched - no campaign in the cell" << std::endl;
        return;
    }
    item->InstallButton();
}

engine::TableViewCell* CMoreGamesPopupAbstract::tableCellAtIndex(engine::TableView* table, unsigned idx)
{
    return ListCellAtIndex(table, idx);
}

void CMoreGamesPopupAbstract::tableCellTouched(engine::TableView* table, engine::TableViewCell* cell)
{
    OnListCellTouched(table, cell);
}

engine::MenuHandler CMoreGamesPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler(this, &CMoreGamesPopupAbstract::OnButtonPressed);
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

engine::ControlHandler CMoreGamesPopupAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    if (target == this && std::strcmp(name, "OnClosePressed") == 0)
        return engine::controlHandler(this, &CMoreGamesPopupAbstract::OnClosePressed);
    return CPopupLayer::onResolveControlSelector(target, name);
}

bool CMoreGamesPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "TableViewLayer", engine::Layer, m_pTableViewLayer);
    ENGINE_BIND_MEMBER(target, name, node, "DummyCellLayer", engine::Layer, m_pDummyCellLayer);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
