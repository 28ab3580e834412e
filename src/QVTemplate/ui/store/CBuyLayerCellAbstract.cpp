/*
 * Builds the cell for one store pack and works out the paths of its icon. MakeLayer constructs the
 * cell, Init loads the layout, and RefreshItem writes the product into both the normal and the
 * selected widgets, so a change of look needs no refill. The icon paths come from two static
 * strings shared by all cells, which are completed the first time a path is asked for.
 */
#include "QVTemplate/ui/store/CBuyLayerCellAbstract.h"

#include <cstdio>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace ui {

std::string CBuyLayerCellAbstract::s_strCCBPath = "ccb/BuyLayerCell.ccbi";
// Filled on first use: the configuration's strings of another file may not be built yet while
// this file's statics are.
std::string CBuyLayerCellAbstract::s_strItemIconPath;
std::string CBuyLayerCellAbstract::s_strDefaultItemIconPath;

namespace {
// Both path methods call this first, so their order does not matter. Each string is filled only
// while empty: a value set earlier survives, and a later change of the configured folder has no
// effect.
void FillIconPaths()
{
    if (CBuyLayerCellAbstract::s_strItemIconPath.empty())
        CBuyLayerCellAbstract::s_strItemIconPath =
            "media/" + Config::s_strCommonImgFolderName + "/popup/6a_StoreChips/icon/%s/%d.png";
    if (CBuyLayerCellAbstract::s_strDefaultItemIconPath.empty())
        CBuyLayerCellAbstract::s_strDefaultItemIconPath =
            "media/" + Config::s_strCommonImgFolderName + "/popup/6a_StoreChips/icon/";
}
} // namespace

CBuyLayerCellAbstract* CreateBuyLayerCell(Poco::SharedPtr<storage::CIAPProduct> product,
                                          CBuyLayerCellAbstract::EBuyCellType type)
{
    return CBuyLayerCellAbstract::MakeLayer(product, type);
}

CBuyLayerCellAbstract* CBuyLayerCellAbstract::MakeLayer(Poco::SharedPtr<storage::CIAPProduct> product,
                                                        EBuyCellType type)
{
    auto* cell = new CBuyLayerCellAbstract(product, type);
    // The cell is under deferred release, so the caller has to add it to a parent or retain it to
    // keep it.
    return AutoreleasedIf(cell, cell->Init());
}

std::string CBuyLayerCellAbstract::ItemIconPath(EBuyCellType type, long long refId)
{
    FillIconPaths();
    // With an image folder named "common", chips and id 42 give
    // "media/common/popup/6a_StoreChips/icon/clip/42.png". Types other than chips use the gold
    // folder.
    return FormatIconPath(s_strItemIconPath, type == eBUY_CELL_TYPE_CHIPS ? "clip" : "gold", refId);
}

std::string CBuyLayerCellAbstract::FormatIconPath(const std::string& format, const char* folder, long long refId)
{
    // The "%d" slot gets the 64-bit id in full.
    std::string wide = format;
    // The id is passed as a long long, and reading it through "%d" would be undefined behaviour.
    // "%s/%d.png" therefore becomes "%s/%lld.png". Only the first "%d" is changed, and the format
    // must name the folder before the id, in the order of the arguments below.
    const std::string::size_type slot = wide.find("%d");
    if (slot != std::string::npos)
        wide.replace(slot, 2, "%lld");
    char path[512];
    // A longer path is cut to 511 characters and still ends in a null.
    std::snprintf(path, sizeof path, wide.c_str(), folder, refId);
    return path;
}

std::string CBuyLayerCellAbstract::DefaultItemIconPath(EBuyCellType type)
{
    FillIconPaths();
    // Plain joining, with no format slots: the default string must end in a slash, as the
    // subfolder follows directly.
    return s_strDefaultItemIconPath + (type == eBUY_CELL_TYPE_CHIPS ? "clip/dim_clip.png" : "gold/gold_normal.png");
}

std::string CBuyLayerCellAbstract::VipPointText(int points)
{
    // The plural starts above 1, so zero and negative values keep the bare unit.
    return std::to_string(points) + Config::s_strVipPointUnit + (points > 1 ? "s" : "");
}

// The widget pointers stay null until the layout binds them, and a layout may leave some labels
// out; RefreshItem checks each label for that reason.
CBuyLayerCellAbstract::CBuyLayerCellAbstract(Poco::SharedPtr<storage::CIAPProduct> product, EBuyCellType type)
    : m_eCellType(type), m_spProduct(product), m_pNormalItemIcon(nullptr), m_pSelectedItemIcon(nullptr),
      m_pItemTag(nullptr), m_pNormalItemLabel(nullptr), m_pSelectedItemLabel(nullptr), m_pNormalItemDesc(nullptr),
      m_pSelectedItemDesc(nullptr), m_pNormalPriceLabel(nullptr), m_pSelectedPriceLabel(nullptr),
      m_pNormalVipLabel(nullptr), m_pSelectedVipLabel(nullptr)
{
}

// Gives back the nodes bound in onAssignMember; the two lists have to stay in step.
CBuyLayerCellAbstract::~CBuyLayerCellAbstract()
{
    QV_RELEASE_MEMBER(m_pNormalItemIcon);
    QV_RELEASE_MEMBER(m_pSelectedItemIcon);
    QV_RELEASE_MEMBER(m_pItemTag);
    QV_RELEASE_MEMBER(m_pNormalItemLabel);
    QV_RELEASE_MEMBER(m_pSelectedItemLabel);
    QV_RELEASE_MEMBER(m_pNormalItemDesc);
    QV_RELEASE_MEMBER(m_pSelectedItemDesc);
    QV_RELEASE_MEMBER(m_pNormalPriceLabel);
    QV_RELEASE_MEMBER(m_pSelectedPriceLabel);
    QV_RELEASE_MEMBER(m_pNormalVipLabel);
    QV_RELEASE_MEMBER(m_pSelectedVipLabel);
}

bool CBuyLayerCellAbstract::Init()
{
    if (!CTableCellLayer::Init())
        return false;
    AddCCBNode(s_strCCBPath);
    // Needs the layout loaded, as labels not yet bound would be skipped without notice. A null
    // product does not make Init fail.
    RefreshItem(m_spProduct);
    return true;
}

void CBuyLayerCellAbstract::RefreshItem(Poco::SharedPtr<storage::CIAPProduct> product)
{
    m_spProduct = product;
    // The look is reset before the null check, so a cell given no product loses its selection but
    // keeps the texts it had.
    SetState(eSTATE_NORMAL);
    if (product.isNull())
        return;
    const std::string vip = VipPointText(product->GetVipPoint());
    for (CLabel* label : {m_pNormalVipLabel, m_pSelectedVipLabel})
        if (label)
            label->setString(vip);
    for (CLabel* label : {m_pNormalItemLabel, m_pSelectedItemLabel})
        if (label)
            label->setString(product->GetName());
    for (CLabel* label : {m_pNormalItemDesc, m_pSelectedItemDesc})
        if (label)
            label->setString(product->GetDesc());
    for (CLabel* label : {m_pNormalPriceLabel, m_pSelectedPriceLabel})
        if (label)
            label->setString(product->GetDisplayPrice());
    // Set in both directions, so a refresh from a tagged pack to an untagged one hides the badge
    // again.
    if (m_pItemTag)
        m_pItemTag->setVisible(!product->GetTag().empty());
    // Both looks share one picture, and the default picture of the cell's kind is passed along as
    // the fallback.
    const std::string icon = ItemIconPath(m_eCellType, product->GetRefId());
    const std::string fallback = DefaultItemIconPath(m_eCellType);
    utils::CCommonUtil::SetSpriteTexture(m_pNormalItemIcon, icon, fallback);
    utils::CCommonUtil::SetSpriteTexture(m_pSelectedItemIcon, icon, fallback);
}

void CBuyLayerCellAbstract::ShowNormalState()
{
    CTableCellLayer::ShowNormalState();
}

void CBuyLayerCellAbstract::ShowSelectedState()
{
    // A cell may have no product, in which case the log shows an empty id.
    QV_LOG_DEBUG("CBuyLayerCellAbstract::ShowSelectedState: id: %s",
                 m_spProduct.isNull() ? "" : m_spProduct->GetIdentifier().c_str());
    CTableCellLayer::ShowSelectedState();
    // Done after the base has switched the look, so the base cannot leave the label hidden.
    // ShowNormalState here does not undo it.
    if (m_pSelectedItemLabel)
        m_pSelectedItemLabel->setVisible(true);
}

// The reference is to the cell's own pointer: it lives as long as the cell and shows another
// product after RefreshItem.
const Poco::SharedPtr<storage::CIAPProduct>& CBuyLayerCellAbstract::GetIAPProduct() const { return m_spProduct; }
// Assigning through this reference changes the product that a touch buys but not what the cell
// displays; RefreshItem changes both.
Poco::SharedPtr<storage::CIAPProduct>& CBuyLayerCellAbstract::GetIAPProduct() { return m_spProduct; }

// The cell adds no menu names of its own, so the base alone decides.
engine::MenuHandler CBuyLayerCellAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    return CTableCellLayer::onResolveMenuItemSelector(target, name);
}

engine::ControlHandler CBuyLayerCellAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    return CTableCellLayer::onResolveControlSelector(target, name);
}

// Names that are not the cell's own go on to the base, which looks after the layers of the two
// looks.
bool CBuyLayerCellAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "NormalItemIcon", engine::Sprite, m_pNormalItemIcon);
    ENGINE_BIND_MEMBER(target, name, node, "SelectedItemIcon", engine::Sprite, m_pSelectedItemIcon);
    ENGINE_BIND_MEMBER(target, name, node, "ItemTag", engine::Sprite, m_pItemTag);
    ENGINE_BIND_MEMBER(target, name, node, "NormalItemLabel", CLabel, m_pNormalItemLabel);
    ENGINE_BIND_MEMBER(target, name, node, "SelectedItemLabel", CLabel, m_pSelectedItemLabel);
    ENGINE_BIND_MEMBER(target, name, node, "NormalItemDesc", CLabel, m_pNormalItemDesc);
    ENGINE_BIND_MEMBER(target, name, node, "SelectedItemDesc", CLabel, m_pSelectedItemDesc);
    ENGINE_BIND_MEMBER(target, name, node, "NormalPriceLabel", CLabel, m_pNormalPriceLabel);
    ENGINE_BIND_MEMBER(target, name, node, "SelectedPriceLabel", CLabel, m_pSelectedPriceLabel);
    ENGINE_BIND_MEMBER(target, name, node, "NormalVipLabel", CLabel, m_pNormalVipLabel);
    ENGINE_BIND_MEMBER(target, name, node, "SelectedVipLabel", CLabel, m_pSelectedVipLabel);
    return CTableCellLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
