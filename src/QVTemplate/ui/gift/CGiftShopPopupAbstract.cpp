/*
 * Runs the gift shop popup: a list of gifts, category tabs, the user's balance and the buy
 * buttons. Tabs ask the handler for a category; InitTableView takes a list and RefreshTableView
 * rebuilds the rows, with room for a promotion banner when one is running. A tap on a row stores
 * its id in m_iSelectedItemId and reveals the buy buttons, which send that id with the receivers'
 * ids to the handler. Init must set the handler, receivers, mode and VIP record before the first
 * list is built.
 */
#include "QVTemplate/ui/gift/CGiftShopPopupAbstract.h"

#include <cstring>

#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/base/menu/CRadioMenu.h"
#include "QVTemplate/ui/gift/CGiftShopCellPopupAbstract.h"
#include "QVTemplate/ui/gift/IGiftShopPopupControlHandler.h"
#include "QVTemplate/ui/popup/ListCells.h"
#include "QVTemplate/ui/store/CDynamicPromoteBannerLayerAbstract.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "QVTemplate/utils/CWallClock.h"

namespace QVTemplate { namespace ui {

std::string CGiftShopPopupAbstract::s_strCCBPath = "ccb/GiftShopPopup.ccbi";
// Replaceable row factory. It must point to a function, because tableCellAtIndex calls it without
// a test, but that function may return null.
CGiftShopPopupAbstract::CreateCellFn CGiftShopPopupAbstract::s_fpCreateGiftShopCellPopup = &CreateGiftShopCellPopup;

namespace {

const int kButtonSound = 2;
// Category type sent by the popular tab; the other tabs use 1 to 5.
const int kPopular = 200;

void PlayButtonSound()
{
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
}

// Visibility and the enabled flag move together, so a hidden buy button does not stay active.
void ShowButton(CMenuItemImage* button, bool on)
{
    if (!button)
        return;
    button->setVisible(on);
    button->setEnabled(on);
}

const storage::CShopItemList& NoItems()
{
    // Static because GetItemList returns a reference, which must still be valid after the call.
    static const storage::CShopItemList empty;
    return empty;
}

} // namespace

CGiftShopPopupAbstract* CGiftShopPopupAbstract::MakePopup(IGiftShopPopupControlHandler* handler,
                                                          Poco::SharedPtr<storage::CShopItemInfo> info,
                                                          ReceiverList receivers, EShopMode mode, int startType)
{
    auto* popup = new CGiftShopPopupAbstract();
    return AutoreleasedIf(popup, popup->Init(handler, info, receivers, mode, startType));
}

CGiftShopPopupAbstract::CGiftShopPopupAbstract()
    : m_pHandler(nullptr),
      m_pTableViewLayer(nullptr),
      m_pDummyCellLayer(nullptr),
      m_pPromoBanner(nullptr),
      m_pPlayerNameLabel(nullptr),
      m_pGoldLabel(nullptr),
      m_pChipLabel(nullptr),
      m_pBuyBtn1(nullptr),
      m_pBuyBtn2(nullptr),
      m_pBuyForTableBtn(nullptr),
      m_pTapMenu(nullptr),
      m_pListContainer(nullptr),
      m_pTableView(nullptr),
      m_iSelectedItemId(0),
      m_eShopMode(eSHOP_MODE_ONE_RECEIVER),
      m_bItemSelected(false)
{
}

CGiftShopPopupAbstract::~CGiftShopPopupAbstract()
{
    // These ten come from the layout. The handler is a plain pointer without ownership, and the
    // list belongs to the node tree.
    QV_RELEASE_MEMBER(m_pTableViewLayer);
    QV_RELEASE_MEMBER(m_pDummyCellLayer);
    QV_RELEASE_MEMBER(m_pPromoBanner);
    QV_RELEASE_MEMBER(m_pPlayerNameLabel);
    QV_RELEASE_MEMBER(m_pGoldLabel);
    QV_RELEASE_MEMBER(m_pChipLabel);
    QV_RELEASE_MEMBER(m_pBuyBtn1);
    QV_RELEASE_MEMBER(m_pBuyBtn2);
    QV_RELEASE_MEMBER(m_pBuyForTableBtn);
    QV_RELEASE_MEMBER(m_pTapMenu);
}

bool CGiftShopPopupAbstract::Init(IGiftShopPopupControlHandler* handler, Poco::SharedPtr<storage::CShopItemInfo> info,
                                  ReceiverList receivers, EShopMode mode, int startType)
{
    if (!CPopupLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    m_pHandler = handler;
    m_spReceivers = receivers;
    m_eShopMode = mode;
    // Null without a handler; the code below has to cope with an unknown user.
    Poco::SharedPtr<storage::CPlayer> user = m_pHandler ? m_pHandler->GetCurrentUser() : nullptr;
    // Exactly one non-null receiver puts that player's name on the popup. For no receivers or
    // several, the current user's name is shown instead.
    if (m_spReceivers && m_spReceivers->size() == 1 && m_spReceivers->front())
    {
        const Poco::SharedPtr<storage::CPlayer>& receiver = m_spReceivers->front();
        // The label changes when the gift goes to someone else. For user 7 and receiver 9 it
        // becomes "Buy & Send"; for receiver 7 the layout's own text stays. An unknown user counts
        // as someone else.
        if (m_pBuyBtn1 && (!user || receiver->GetPid() != user->GetPid()))
            m_pBuyBtn1->SetLabelString("Buy & Send");
        if (m_pPlayerNameLabel)
            m_pPlayerNameLabel->setString(receiver->GetName());
    }
    else if (m_pPlayerNameLabel)
    {
        m_pPlayerNameLabel->setString(user ? user->GetName() : std::string());
    }
    UpdateUserInfo(user);
    // Nothing is selected yet, so this hides the buttons of the given mode.
    SetBuyBtnByGameMode(mode);
    // Types 1 to 5 double as tab indexes, so 3 selects tab 3. Anything else, such as 0 or 200,
    // falls back to tab 0.
    if (m_pTapMenu)
        m_pTapMenu->setSelectedItemByIdx(startType >= 1 && startType <= 5 ? static_cast<unsigned>(startType) : 0);
    // Has to be set before InitTableView, because each row is created with it to work out its
    // duration.
    m_spVip = m_pHandler ? m_pHandler->GetCurrentUserVipInfo() : nullptr;
    InitTableView(info);
    return true;
}

const storage::CShopItemList& CGiftShopPopupAbstract::GetItemList() const
{
    return m_spItemList ? *m_spItemList : NoItems();
}

void CGiftShopPopupAbstract::InitTableView(Poco::SharedPtr<storage::CShopItemInfo> info)
{
    // Any missing link in the chain from info to category ends in a null list, which
    // RefreshTableView handles like an empty one.
    m_spItemList = info && info->GetItemCate() ? info->GetItemCate()->GetShopItemList() : storage::CShopItemListPtr();
    RefreshTableView();
}

// A null player leaves the labels as they are instead of clearing them.
void CGiftShopPopupAbstract::UpdateUserInfo(Poco::SharedPtr<storage::CPlayer> player)
{
    if (!player)
        return;
    Poco::AutoPtr<manager::CAccountManager> accounts = manager::CCore::GetInstance()->GetAccountManager();
    // Frozen chips are taken off the shown balance: 5000 chips with 1200 frozen appear as 3,800.
    // Gold has no such deduction.
    const long long frozen = accounts.isNull() ? 0 : accounts->GetFrozenChipAmt();
    if (m_pGoldLabel)
        m_pGoldLabel->setString(
            utils::CStringUtil::FormatNumber(player->GetGold(), utils::eFORMAT_NUMBER_FULL, 1, 10, 1000));
    if (m_pChipLabel)
        m_pChipLabel->setString(
            utils::CStringUtil::FormatNumber(player->GetChip() - frozen, utils::eFORMAT_NUMBER_FULL, 1, 10, 1000));
}

// Applies the current selection flag to the buttons of one mode: two in table mode, one otherwise.
// The other mode's buttons are left as they are.
void CGiftShopPopupAbstract::SetBuyBtnByGameMode(EShopMode mode)
{
    if (mode == eSHOP_MODE_TABLE)
    {
        ShowButton(m_pBuyBtn2, m_bItemSelected);
        ShowButton(m_pBuyForTableBtn, m_bItemSelected);
        return;
    }
    ShowButton(m_pBuyBtn1, m_bItemSelected);
}

// The list was shortened to make room for the banner, so it is rebuilt in full. The ended
// promotion now fails IsOnSalePromo, which hides the banner and gives the height back.
void CGiftShopPopupAbstract::PromoTimeIsUp()
{
    RefreshTableView();
}

bool CGiftShopPopupAbstract::IsOnSalePromo(const Poco::SharedPtr<storage::CPromoInfo>& promotion) const
{
    if (!promotion)
        return false;
    Poco::SharedPtr<manager::CAppsManager> apps = manager::CCore::GetInstance()->GetAppsManager();
    // The device clock is corrected by the delay from the apps manager, if there is one. With a
    // clock of 990, a delay of 15 and an end at 1000, the result is -5 and the promotion is over.
    // An end equal to the corrected time also counts as over.
    const long long now = utils::CWallClock::Now() + (apps.isNull() ? 0 : apps->GetClientTsDelay());
    // In 64 bits: the end of a promotion after 2038 is still ahead.
    return static_cast<long long>(promotion->GetEndTs()) - now > 0;
}

// Works without a list too. Both pointers are cleared because the table view is a child of the
// container and may go with it.
void CGiftShopPopupAbstract::RemoveList()
{
    if (m_pListContainer)
        m_pListContainer->removeFromParentAndCleanup(true);
    m_pListContainer = nullptr;
    m_pTableView = nullptr;
}

void CGiftShopPopupAbstract::RefreshTableView()
{
    // Reset before the buttons are updated below, so a new list starts with the buy buttons hidden
    // until a row is tapped.
    m_bItemSelected = false;
    if (!m_spItemList || m_spItemList->empty())
    {
        // With nothing to sell, the buttons of both modes and the banner are hidden, whatever the
        // current mode is.
        RemoveList();
        ShowButton(m_pBuyBtn1, false);
        ShowButton(m_pBuyBtn2, false);
        ShowButton(m_pBuyForTableBtn, false);
        if (m_pPromoBanner)
            m_pPromoBanner->setVisible(false);
        return;
    }
    RemoveList();
    const engine::Size cellSize = m_pDummyCellLayer ? m_pDummyCellLayer->getContentSize() : m_cellSize;
    InitTableViewDataSource(cellSize, static_cast<int>(m_spItemList->size()));

    engine::Size listSize = ListSize(m_pTableViewLayer);
    Poco::SharedPtr<manager::CAppsManager> apps = manager::CCore::GetInstance()->GetAppsManager();
    manager::CAppsManager::CPromoInfoListPtr promotions =
        apps.isNull() ? manager::CAppsManager::CPromoInfoListPtr() : apps->GetShopPromoInfoList();
    // The first promotion alone decides; later entries in the list are not looked at.
    const bool onSale = promotions && !promotions->empty() && IsOnSalePromo(promotions->front());
    if (onSale && m_pPromoBanner)
    {
        // The banner takes its height from the list: 600 less a banner of 100 leaves 500. The
        // timer handler is set before the update so that PromoTimeIsUp can be reached once the new
        // promotion runs.
        listSize.height -= m_pPromoBanner->getContentSize().height;
        m_pPromoBanner->SetPromoTimerHandler(this);
        m_pPromoBanner->OnUpdated(promotions->front());
    }

    engine::TableView* list = MakeGridList(this, m_pTableViewLayer, listSize, kListViewTag);
    m_pTableView = list;
    m_pListContainer = engine::Layer::create();
    m_pListContainer->addChild(list);
    addChild(m_pListContainer);
    // The rows are requested through tableCellAtIndex, so this follows the data source setup, and
    // m_pTableView is already set for GetCellLayer.
    list->reloadData();
    // Next frame: the new list takes the popup's touch priority.
    scheduleOnce(&CBaseLayer::resetChildrenTouchPriority, 0.0f);

    SetBuyBtnByGameMode(m_eShopMode);
    if (m_pPromoBanner)
        m_pPromoBanner->setVisible(onSale);
}

// Sends the request and leaves the present rows alone; a new list has to come in through
// InitTableView. The click is heard even without a handler.
void CGiftShopPopupAbstract::AskCategory(int type)
{
    PlayButtonSound();
    if (m_pHandler)
        m_pHandler->GetGiftItemListByType(type);
}

// These thin methods give each tab the argument-free form that the table in
// onResolveMenuItemSelector needs.
void CGiftShopPopupAbstract::OnPopularBtnPressed() { AskCategory(kPopular); }
void CGiftShopPopupAbstract::OnTreateBtnPressed() { AskCategory(1); }
void CGiftShopPopupAbstract::OnEmoteBtnPressed() { AskCategory(2); }
void CGiftShopPopupAbstract::OnPetBtnPressed() { AskCategory(3); }
void CGiftShopPopupAbstract::OnChipBtnPressed() { AskCategory(4); }
void CGiftShopPopupAbstract::OnGoldBtnPressed() { AskCategory(5); }

void CGiftShopPopupAbstract::OnBuyBtnPressed()
{
    PlayButtonSound();
    if (!m_spReceivers || m_spReceivers->empty() || !m_pHandler)
        return;
    std::vector<long long> ids;
    // One receiver means the gift goes to that player. With several, this button buys for the
    // current user alone: receivers 7, 8 and 9 with user 8 give just 8.
    if (m_spReceivers->size() == 1)
    {
        if (m_spReceivers->front())
            ids.push_back(m_spReceivers->front()->GetPid());
    }
    else if (Poco::SharedPtr<storage::CPlayer> user = m_pHandler->GetCurrentUser())
    {
        ids.push_back(user->GetPid());
    }
    // A null receiver or an unknown user leaves the ids empty, and then no purchase is sent.
    if (!ids.empty())
        m_pHandler->SendGiftAction(m_iSelectedItemId, ids);
}

void CGiftShopPopupAbstract::OnBuyForTableBtnPressed()
{
    PlayButtonSound();
    if (!m_spReceivers || !m_pHandler)
        return;
    std::vector<long long> ids;
    // Null entries are skipped, so 7, null and 9 become 7 and 9. All ids go to the handler in a
    // single call.
    for (const auto& receiver : *m_spReceivers)
        if (receiver)
            ids.push_back(receiver->GetPid());
    m_pHandler->SendGiftAction(m_iSelectedItemId, ids);
}

// Returns null when there is no list, when the view has no cell for the index or when the cell
// carries no gift layer, so callers must test the result.
CGiftShopCellPopupAbstract* CGiftShopPopupAbstract::GetCellLayer(unsigned index) const
{
    engine::TableViewCell* cell = m_pTableView ? m_pTableView->cellAtIndex(index) : nullptr;
    return cell ? dynamic_cast<CGiftShopCellPopupAbstract*>(cell->getChildByTag(kCellLayerTag)) : nullptr;
}

engine::TableViewCell* CGiftShopPopupAbstract::tableCellAtIndex(engine::TableView* view, unsigned idx)
{
    engine::TableViewCell* cell = ReusableCell(view);
    if (!m_spItemList || idx >= m_spItemList->size())
        return cell;
    const Poco::SharedPtr<storage::CShopItem>& shopItem = (*m_spItemList)[idx];
    // The shop entry holds just an id here; the details are looked up through the handler. The
    // item may be null, and the row is still created.
    Poco::SharedPtr<storage::CItem> item =
        m_pHandler && shopItem ? m_pHandler->GetItemByItemId(shopItem->GetIid()) : Poco::SharedPtr<storage::CItem>();
    CGiftShopCellPopupAbstract* layer = s_fpCreateGiftShopCellPopup(shopItem, item, m_spVip);
    if (!layer)
        return cell;
    // The row's size, so a touch anywhere on the row lands on its gift.
    layer->setContentSize(m_cellSize);
    cell->addChild(layer, 0, kCellLayerTag);
    // Rows are rebuilt as the list needs them, so the selected look is restored from the stored id
    // instead of being remembered by the row.
    if (shopItem && shopItem->GetIid() == m_iSelectedItemId)
        layer->SetState(CTableCellLayer::eSTATE_SELECTED);
    return cell;
}

void CGiftShopPopupAbstract::tableCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    // The first tap after a rebuild reveals the buy buttons; later taps find them shown already.
    if (!m_bItemSelected)
    {
        m_bItemSelected = true;
        SetBuyBtnByGameMode(m_eShopMode);
    }
    auto* layer = cell ? dynamic_cast<CGiftShopCellPopupAbstract*>(cell->getChildByTag(kCellLayerTag)) : nullptr;
    if (!layer)
        return;
    m_iSelectedItemId = layer->GetIid();
    // A tap on the row that is already selected ends here, as there is no look to change.
    if (layer->GetState() != CTableCellLayer::eSTATE_NORMAL)
        return;
    const unsigned count = m_spItemList ? static_cast<unsigned>(m_spItemList->size()) : 0;
    // Resets the rows the view can return now; a row without a cell gets its look when
    // tableCellAtIndex builds it. The tapped row is reset as well, so it must be marked after the
    // loop.
    for (unsigned i = 0; i < count; ++i)
        if (CGiftShopCellPopupAbstract* other = GetCellLayer(i))
            other->SetState(CTableCellLayer::eSTATE_NORMAL);
    layer->SetState(CTableCellLayer::eSTATE_SELECTED);
}

engine::MenuHandler CGiftShopPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    if (target == this)
    {
        // Maps layout callback names to methods. A new button needs an entry here with exactly the
        // name used in the layout.
        static const struct
        {
            const char* name;
            void (CGiftShopPopupAbstract::*pressed)();
        } kButtons[] = {
            {"OnPopularBtnPressed", &CGiftShopPopupAbstract::OnPopularBtnPressed},
            {"OnTreateBtnPressed", &CGiftShopPopupAbstract::OnTreateBtnPressed},
            {"OnEmoteBtnPressed", &CGiftShopPopupAbstract::OnEmoteBtnPressed},
            {"OnPetBtnPressed", &CGiftShopPopupAbstract::OnPetBtnPressed},
            {"OnChipBtnPressed", &CGiftShopPopupAbstract::OnChipBtnPressed},
            {"OnGoldBtnPressed", &CGiftShopPopupAbstract::OnGoldBtnPressed},
            {"OnBuyBtnPressed", &CGiftShopPopupAbstract::OnBuyBtnPressed},
            {"OnBuyForTableBtnPressed", &CGiftShopPopupAbstract::OnBuyForTableBtnPressed},
        };
        for (const auto& button : kButtons)
            if (std::strcmp(name, button.name) == 0)
            {
                auto pressed = button.pressed;
                // The method pointer is copied into the handler, while the popup is held as a
                // plain pointer and must still exist when the handler runs.
                return [this, pressed](engine::Object*) { (this->*pressed)(); };
            }
    }
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

// Nodes missing from the layout leave their members null, and the popup then works without that
// part: no banner means no height taken from the list, and no sample cell means m_cellSize is
// used.
bool CGiftShopPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "TableViewLayer", engine::Layer, m_pTableViewLayer);
    ENGINE_BIND_MEMBER(target, name, node, "DummyCellLayer", engine::Layer, m_pDummyCellLayer);
    ENGINE_BIND_MEMBER(target, name, node, "PromoBanner", CDynamicPromoteBannerLayerAbstract, m_pPromoBanner);
    ENGINE_BIND_MEMBER(target, name, node, "PlayerNameLabel", CLabel, m_pPlayerNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "GoldLabel", CLabel, m_pGoldLabel);
    ENGINE_BIND_MEMBER(target, name, node, "ChipLabel", CLabel, m_pChipLabel);
    ENGINE_BIND_MEMBER(target, name, node, "BuyBtn1", CMenuItemImage, m_pBuyBtn1);
    ENGINE_BIND_MEMBER(target, name, node, "BuyBtn2", CMenuItemImage, m_pBuyBtn2);
    ENGINE_BIND_MEMBER(target, name, node, "BuyForTableBtn", CMenuItemImage, m_pBuyForTableBtn);
    ENGINE_BIND_MEMBER(target, name, node, "TapMenu", CRadioMenu, m_pTapMenu);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
