/*
 * Draws one gift row and switches it between its normal and selected looks. Init loads the layout
 * and calls RefreshItem, which turns the item and the VIP record into a picture, a name, a
 * duration and a price. Each text is written to a normal label and to its selected twin, so a
 * later state change needs to swap visibility and nothing more. The stored item id is what the
 * owning list reads when the row is tapped.
 */
#include "QVTemplate/ui/gift/CGiftShopCellPopupAbstract.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/gift/GiftImagePath.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace ui {

std::string CGiftShopCellPopupAbstract::s_strCCBPath = "ccb/GiftShopPopupCell.ccbi";

namespace {

// Accepts a null label, so a layout may leave out any of the texts.
void SetText(CLabel* label, const std::string& text)
{
    if (label)
        label->setString(text);
}

// The same null tolerance for visibility, shared by labels and sprites.
void Show(engine::Node* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}

} // namespace

CGiftShopCellPopupAbstract* CreateGiftShopCellPopup(const Poco::SharedPtr<storage::CShopItem>& shopItem,
                                                    const Poco::SharedPtr<storage::CItem>& item,
                                                    const Poco::SharedPtr<storage::CVip>& vip)
{
    return CGiftShopCellPopupAbstract::MakeLayer(shopItem, item, vip);
}

CGiftShopCellPopupAbstract* CGiftShopCellPopupAbstract::MakeLayer(const Poco::SharedPtr<storage::CShopItem>& shopItem,
                                                                  const Poco::SharedPtr<storage::CItem>& item,
                                                                  const Poco::SharedPtr<storage::CVip>& vip)
{
    auto* cell = new CGiftShopCellPopupAbstract();
    return AutoreleasedIf(cell, cell->Init(shopItem, item, vip));
}

// The id starts at 0 and is replaced by RefreshItem. The picture format takes int ids, matching
// the parameter of ImagePathOf.
CGiftShopCellPopupAbstract::CGiftShopCellPopupAbstract()
    : m_iIid(0),
      m_strImagePathFormat("media/" + Config::s_strCommonImgFolderName + "/common/gift/%d/%d_1.png"),
      m_pGiftPic(nullptr),
      m_pItemNameLabel(nullptr),
      m_pTimeLabel(nullptr),
      m_pPriceLabel(nullptr),
      m_pSelectedItemNameLabel(nullptr),
      m_pSelectedTimeLabel(nullptr),
      m_pSelectedPriceLabel(nullptr),
      m_pChipSprite(nullptr),
      m_pGoldSprite(nullptr)
{
}

CGiftShopCellPopupAbstract::~CGiftShopCellPopupAbstract()
{
    QV_RELEASE_MEMBER(m_pGiftPic);
    QV_RELEASE_MEMBER(m_pItemNameLabel);
    QV_RELEASE_MEMBER(m_pTimeLabel);
    QV_RELEASE_MEMBER(m_pPriceLabel);
    QV_RELEASE_MEMBER(m_pSelectedItemNameLabel);
    QV_RELEASE_MEMBER(m_pSelectedTimeLabel);
    QV_RELEASE_MEMBER(m_pSelectedPriceLabel);
    QV_RELEASE_MEMBER(m_pChipSprite);
    QV_RELEASE_MEMBER(m_pGoldSprite);
}

std::string CGiftShopCellPopupAbstract::ImagePathOf(int itemId) const
{
    return GiftImagePath(m_strImagePathFormat, itemId);
}

bool CGiftShopCellPopupAbstract::Init(const Poco::SharedPtr<storage::CShopItem>& shopItem,
                                      const Poco::SharedPtr<storage::CItem>& item,
                                      const Poco::SharedPtr<storage::CVip>& vip)
{
    // The row is filled after the layout is in place, since the labels and sprites are still null
    // before that.
    if (!CTableCellLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    RefreshItem(shopItem, item, vip);
    return true;
}

// The shop item is not used here: the id, name, duration and both prices come from the item
// record. An override can still make use of it.
void CGiftShopCellPopupAbstract::RefreshItem(const Poco::SharedPtr<storage::CShopItem>&,
                                             const Poco::SharedPtr<storage::CItem>& item,
                                             const Poco::SharedPtr<storage::CVip>& vip)
{
    // Stands in for a null item, so the code below needs no further checks. It must live as long
    // as the reference that may point to it.
    const storage::CItem empty;
    const storage::CItem& record = item ? *item : empty;
    m_iIid = record.GetIid();
    utils::CCommonUtil::SetSpriteTexture(m_pGiftPic, ImagePathOf(m_iIid), std::string());
    SetText(m_pItemNameLabel, record.GetName());
    SetText(m_pSelectedItemNameLabel, record.GetName());
    // Both parts are in seconds, and a missing VIP record adds nothing. An item lasting 3600 with
    // a VIP bonus of 1800 gives 5400, which is then turned into text.
    const int seconds = record.GetDur() + (vip ? vip->GetGiftDur() : 0);
    const std::string duration = utils::CStringUtil::DurationUnit(utils::CStringUtil::SecToTimeInfo(seconds));
    SetText(m_pTimeLabel, duration);
    SetText(m_pSelectedTimeLabel, duration);
    // A positive chip price wins even when a gold price exists too. With chips 500 and gold 3 the
    // row shows the chip icon and 500; with chips 0 it shows the gold icon and 3. If both are 0,
    // it shows gold with 0.
    const bool chips = record.GetChipPrice() > 0;
    Show(m_pChipSprite, chips);
    Show(m_pGoldSprite, !chips);
    const std::string price =
        chips ? utils::CStringUtil::FormatNumber(record.GetChipPrice(), utils::eFORMAT_NUMBER_ABBREVIATED, 1, 10, 1000)
              : utils::CStringUtil::FormatNumber(record.GetGoldPrice(), utils::eFORMAT_NUMBER_FULL, 1, 10, 1000);
    SetText(m_pPriceLabel, price);
    SetText(m_pSelectedPriceLabel, price);
    // Comes last so that a refreshed row starts unselected whatever it showed before. The owner
    // marks it as selected afterwards if needed.
    SetState(eSTATE_NORMAL);
}

// Mirror of ShowSelectedState: the two must cover the same label pairs, or a row would show both
// versions of a text or neither. The picture and the currency icons are shared by both looks and
// stay untouched.
void CGiftShopCellPopupAbstract::ShowNormalState()
{
    CTableCellLayer::ShowNormalState();
    Show(m_pItemNameLabel, true);
    Show(m_pTimeLabel, true);
    Show(m_pPriceLabel, true);
    Show(m_pSelectedItemNameLabel, false);
    Show(m_pSelectedTimeLabel, false);
    Show(m_pSelectedPriceLabel, false);
}

void CGiftShopCellPopupAbstract::ShowSelectedState()
{
    CTableCellLayer::ShowSelectedState();
    Show(m_pItemNameLabel, false);
    Show(m_pTimeLabel, false);
    Show(m_pPriceLabel, false);
    Show(m_pSelectedItemNameLabel, true);
    Show(m_pSelectedTimeLabel, true);
    Show(m_pSelectedPriceLabel, true);
}

// A name that matches none of these goes to the base cell, which may bind nodes of its own.
bool CGiftShopCellPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "GiftPic", engine::Sprite, m_pGiftPic);
    ENGINE_BIND_MEMBER(target, name, node, "ItemNameLabel", CLabel, m_pItemNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "TimeLabel", CLabel, m_pTimeLabel);
    ENGINE_BIND_MEMBER(target, name, node, "PriceLabel", CLabel, m_pPriceLabel);
    ENGINE_BIND_MEMBER(target, name, node, "SelectedItemNameLabel", CLabel, m_pSelectedItemNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "SelectedTimeLabel", CLabel, m_pSelectedTimeLabel);
    ENGINE_BIND_MEMBER(target, name, node, "SelectedPriceLabel", CLabel, m_pSelectedPriceLabel);
    ENGINE_BIND_MEMBER(target, name, node, "ChipSprite", engine::Sprite, m_pChipSprite);
    ENGINE_BIND_MEMBER(target, name, node, "GoldSprite", engine::Sprite, m_pGoldSprite);
    return CTableCellLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
