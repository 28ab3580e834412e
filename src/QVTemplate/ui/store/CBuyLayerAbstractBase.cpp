/*
 * Builds a store tab from its layout file and keeps its money labels, notice, promotion banner and
 * list of packs up to date. InitTab loads the layout first, then fills the labels and ends in
 * InitTableView. ReLoadProductList throws the old list away and builds a new one, both at the
 * start and when the banner's countdown ends. The table callbacks then look up packs by index in
 * m_spCurrentProductList, so that list and the visible table must change together. A touched cell
 * shows its selected look for a moment while its pack's identifier goes to the purchase handler.
 */
#include "QVTemplate/ui/store/CBuyLayerAbstractBase.h"

#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/IIAPControlHandler.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/popup/ListCells.h"
#include "QVTemplate/ui/store/CDynamicPromoteBannerLayerAbstract.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "QVTemplate/utils/CWallClock.h"

namespace QVTemplate { namespace ui {

// A static, so one assignment changes the cells of all tabs that keep the default CreateLayerCell.
// Set to null, it makes CreateLayerCell return null and the rows stay bare.
CBuyLayerAbstractBase::FpCreateBuyLayerCell CBuyLayerAbstractBase::s_fpCreateBuyLayerCell = &CreateBuyLayerCell;

// The current list starts empty, not null. It cannot be filled here, because KindOf is pure
// virtual and a derived version is out of reach during base construction; InitTab does it.
CBuyLayerAbstractBase::CBuyLayerAbstractBase(controller::IStandardViewEvent* listener,
                                             controller::IIAPControlHandler* purchaseHandler,
                                             CIAPProductInfoPtr productInfo, CPromoInfoListPtr promotions,
                                             storage::CAccountInfoPtr accountInfo, std::string notice,
                                             CBuyLayerCellAbstract::EBuyCellType cellType)
    : m_pListener(listener), m_pPurchaseHandler(purchaseHandler), m_pTitleLabel(nullptr), m_pNoticeLabel(nullptr),
      m_pGoldLabel(nullptr), m_pChipLabel(nullptr), m_pTableViewLayer(nullptr), m_pTableCellLayer(nullptr),
      m_pPromoBanner(nullptr), m_pListView(nullptr), m_eCellType(cellType), m_spProductInfo(productInfo),
      m_spCurrentProductList(new storage::CIAPProductList), m_spPromotions(promotions),
      m_spAccountInfo(accountInfo), m_strNotice(std::move(notice)), m_pTouchedCell(nullptr)
{
}

// The listener, the purchase handler and m_pListView are left alone: the first two are not owned,
// and the list belongs to the tab as a child.
CBuyLayerAbstractBase::~CBuyLayerAbstractBase()
{
    QV_RELEASE_MEMBER(m_pTitleLabel);
    QV_RELEASE_MEMBER(m_pNoticeLabel);
    QV_RELEASE_MEMBER(m_pGoldLabel);
    QV_RELEASE_MEMBER(m_pChipLabel);
    QV_RELEASE_MEMBER(m_pTableViewLayer);
    QV_RELEASE_MEMBER(m_pTableCellLayer);
    QV_RELEASE_MEMBER(m_pPromoBanner);
    // Still set if the tab goes away before FakeTouchEnd has run; this balances the retain in
    // tableCellTouched.
    QV_RELEASE_MEMBER(m_pTouchedCell);
}

bool CBuyLayerAbstractBase::InitTab(const std::string& ccbPath)
{
    if (!CBaseLayer::Init())
        return false;
    // Must come before the updates below, which skip a label that is still null.
    AddCCBNode(ccbPath);
    // A copy: the replies write the shared record on the workers.
    UpdateUserInfo(m_spAccountInfo.isNull() ? storage::CUserPtr()
                                            : storage::CGetInfoUserInfo::Snapshot(m_spAccountInfo->GetUser()));
    UpdateNotice();
    // Without product info the constructor's empty list stays; TakeProductInfo would replace it
    // with a null one.
    if (!m_spProductInfo.isNull())
        TakeProductInfo(m_spProductInfo);
    InitTableView();
    return true;
}

void CBuyLayerAbstractBase::TakeProductInfo(CIAPProductInfoPtr productInfo)
{
    m_spProductInfo = productInfo;
    // The list can become null here as well as empty, so its readers have to check for both.
    m_spCurrentProductList = productInfo.isNull() ? storage::CIAPProductListPtr() : KindOf(*productInfo);
}

CBuyLayerAbstractBase::CIAPProductInfoPtr CBuyLayerAbstractBase::CurrentProductInfo()
{
    return manager::CCore::GetInstance()->GetIAPManager()->GetIAPProductInfo();
}

void CBuyLayerAbstractBase::UpdateUserInfo(storage::CUserPtr user)
{
    if (user.isNull())
        return;
    if (m_pGoldLabel)
        m_pGoldLabel->setString(utils::CStringUtil::FormatNumber(user->GetGold(), utils::eFORMAT_NUMBER_FULL, 1, 10, 1000));
    if (m_pChipLabel)
        m_pChipLabel->setString(utils::CStringUtil::FormatNumber(user->GetChip(), utils::eFORMAT_NUMBER_FULL, 1, 10, 1000));
}

void CBuyLayerAbstractBase::UpdateNotice()
{
    // With no label bound the text is kept, since the clear below is not reached.
    if (!m_pNoticeLabel || m_strNotice.empty())
        return;
    m_pNoticeLabel->setString(m_strNotice);
    m_strNotice.clear();
}

void CBuyLayerAbstractBase::InitTableView()
{
    // Hidden until ReLoadProductList has found the promotion still running.
    if (m_pPromoBanner)
        m_pPromoBanner->setVisible(false);
    if (!m_pPurchaseHandler)
        return;
    // With products at hand the list is drawn at once and the handler is asked with false.
    // Otherwise it is asked with true and no list exists until ReLoadProductList is called.
    if (m_pPurchaseHandler->HasProduct())
    {
        ReLoadProductList();
        m_pPurchaseHandler->UpdateProductList(false);
    }
    else
    {
        m_pPurchaseHandler->UpdateProductList(true);
    }
}

bool CBuyLayerAbstractBase::IsOnSalePromo(Poco::SharedPtr<storage::CPromoInfo> promotion)
{
    if (promotion.isNull())
        return false;
    // Promotion ends are 32-bit unix seconds; the difference is taken wide so it cannot wrap.
    const long long now =
        utils::CWallClock::Now() + manager::CCore::GetInstance()->GetAppsManager()->GetClientTsDelay();
    // The end second itself no longer counts: with an end of 1000, the promotion runs at 999 (1
    // left) and is over at 1000 (0 left).
    return static_cast<long long>(promotion->GetEndTs()) - now > 0;
}

void CBuyLayerAbstractBase::ReLoadProductList()
{
    // Comes first, as the emptiness check, the row count and the cells all read the list that this
    // hook renews.
    UpdateCurrentProductList();
    // The old list goes before the check for packs, so a kind that has lost its packs shows no
    // stale rows. The pointer is cleared because removal may free the list.
    if (m_pListView)
    {
        m_pListView->removeFromParentAndCleanup(true);
        m_pListView = nullptr;
    }
    // No packs of this kind: no list, and the banner as it was.
    if (m_spCurrentProductList.isNull() || m_spCurrentProductList->empty())
        return;
    bool onSale = false;
    const engine::Size cellSize = m_pTableCellLayer ? m_pTableCellLayer->getContentSize() : m_cellSize;
    InitTableViewDataSource(cellSize, static_cast<int>(m_spCurrentProductList->size()));
    engine::Size listSize = ListSize(m_pTableViewLayer);
    if (!m_spPromotions.isNull() && !m_spPromotions->empty())
    {
        // Only the first promotion counts; once it has ended, later entries are not tried.
        const Poco::SharedPtr<storage::CPromoInfo>& first = m_spPromotions->front();
        onSale = IsOnSalePromo(first);
        if (onSale && m_pPromoBanner)
        {
            // The banner takes its height from the list: an area 600 high with a banner of 120
            // leaves 480.
            listSize.height -= m_pPromoBanner->getContentSize().height;
            // The handler is set before OnUpdated starts the countdown, so its end always finds
            // the tab.
            m_pPromoBanner->SetPromoTimerHandler(this);
            m_pPromoBanner->OnUpdated(first);
        }
    }
    // Also hides the banner when there are no promotions or the first has ended; the list then has
    // the full height.
    if (m_pPromoBanner)
        m_pPromoBanner->setVisible(onSale);

    QV_LOG_DEBUG("_tableViewLayer content size: %f x %f", listSize.width, listSize.height);
    engine::TableView* list = MakeGridList(this, m_pTableViewLayer, listSize, kListViewTag);
    addChild(list);
    m_pListView = list;
    list->reloadData();
    // Next frame: the new list takes the tab's touch priority.
    scheduleOnce(&CBaseLayer::resetChildrenTouchPriority, 0.0f);
}

// The rebuild checks the clock again. If the promotion is over, the banner disappears and the list
// grows; if a second is still left, the countdown starts again with the rest.
void CBuyLayerAbstractBase::PromoTimeIsUp()
{
    ReLoadProductList();
}

void CBuyLayerAbstractBase::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    QV_LOG_DEBUG("CBuyLayerAbstractBase::OnButtonPressed");
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

CBuyLayerCellAbstract* CBuyLayerAbstractBase::CreateLayerCell(Poco::SharedPtr<storage::CIAPProduct> product)
{
    return s_fpCreateBuyLayerCell ? s_fpCreateBuyLayerCell(product, m_eCellType) : nullptr;
}

engine::TableViewCell* CBuyLayerAbstractBase::tableCellAtIndex(engine::TableView* view, unsigned idx)
{
    engine::TableViewCell* cell = ReusableCell(view);
    // An index past the end, or a pack whose cell could not be made, leaves the row without a
    // pack; tableCellTouched ignores such a row.
    if (!m_spCurrentProductList.isNull() && idx < m_spCurrentProductList->size())
        if (CBuyLayerCellAbstract* item = CreateLayerCell((*m_spCurrentProductList)[idx]))
            cell->addChild(item, 0, kCellLayerTag);
    return cell;
}

void CBuyLayerAbstractBase::tableCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    if (!cell || cell->getChildren().empty())
        return;
    // Relies on tableCellAtIndex having put the pack's cell in as the first child.
    auto* item = dynamic_cast<CBuyLayerCellAbstract*>(cell->getChildren().front());
    if (!item)
        return;
    item->SetState(CTableCellLayer::eSTATE_SELECTED);
    // A second touch within the 0.2 s puts the first pack back at once.
    if (m_pTouchedCell && m_pTouchedCell != item)
        m_pTouchedCell->SetState(CTableCellLayer::eSTATE_NORMAL);
    // Retained before the old one is released, so that touching the same pack twice cannot drop
    // its last reference in between.
    item->retain();
    QV_RELEASE_MEMBER(m_pTouchedCell);
    m_pTouchedCell = item;
    // Restarts the delay: after touches at 0 s and 0.15 s the look ends at 0.35 s, not at 0.2 s.
    unschedule(&CBuyLayerAbstractBase::FakeTouchEnd);
    scheduleOnce(&CBuyLayerAbstractBase::FakeTouchEnd, kTouchedSeconds);
    // The purchase comes last, with the cell already retained, so the product reference holds even
    // if the handler rebuilds the list during the call.
    const Poco::SharedPtr<storage::CIAPProduct>& product = item->GetIAPProduct();
    if (m_pPurchaseHandler && !product.isNull())
        m_pPurchaseHandler->BuyProduct(product->GetIdentifier());
}

void CBuyLayerAbstractBase::FakeTouchEnd(float)
{
    // The retain keeps this call valid even when the list was rebuilt in the meantime.
    if (m_pTouchedCell)
        m_pTouchedCell->SetState(CTableCellLayer::eSTATE_NORMAL);
    QV_RELEASE_MEMBER(m_pTouchedCell);
}

engine::MenuHandler CBuyLayerAbstractBase::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // Buttons wired in the layout file arrive with tag 0; other names and targets go to the base.
    if (target == this && std::string(name) == "OnButtonPressed")
        return [this](engine::Object* sender) { OnButtonPressed(sender, 0); };
    return CBaseLayer::onResolveMenuItemSelector(target, name);
}

// Each member bound here has its release in the destructor, so a new one needs both.
bool CBuyLayerAbstractBase::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "TitleLabel", CLabel, m_pTitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "NoticeLabel", CLabel, m_pNoticeLabel);
    ENGINE_BIND_MEMBER(target, name, node, "GoldLabel", CLabel, m_pGoldLabel);
    ENGINE_BIND_MEMBER(target, name, node, "ChipLabel", CLabel, m_pChipLabel);
    ENGINE_BIND_MEMBER(target, name, node, "TableViewLayer", engine::Layer, m_pTableViewLayer);
    ENGINE_BIND_MEMBER(target, name, node, "TableCellLayer", engine::Layer, m_pTableCellLayer);
    ENGINE_BIND_MEMBER(target, name, node, "PromoBanner", CDynamicPromoteBannerLayerAbstract, m_pPromoBanner);
    return CBaseLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
