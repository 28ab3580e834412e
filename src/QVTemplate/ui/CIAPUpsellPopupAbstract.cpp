/*
 * Fills a popup of two purchase plans from the store's product list and reports button presses to
 * a listener. Init loads the layout before anything else, because onAssignMember fills the sprite,
 * label and button arrays while the layout is read. SetPlanData then looks up one product per plan
 * and fills that plan's nodes, or passes the plan to HidePlan. One index, 0 or 1, links a plan's
 * entries across the arrays and also picks its identifier in the product list. A node the layout
 * does not supply leaves a null entry.
 */
#include "QVTemplate/ui/CIAPUpsellPopupAbstract.h"

#include <cstring>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/store/CBuyLayerCellAbstract.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace QVTemplate { namespace ui {

// Read whenever a popup is initialised, so a game that wants another layout must set it before
// MakePopup.
std::string CIAPUpsellPopupAbstract::s_strCCBPath = "ccb/IAPUpsellPopup.ccbi";
std::string CIAPUpsellPopupAbstract::s_strItemIconPath;

// The arrays have no values of their own, so every slot is cleared here. The destructor and the
// null tests read them even if the layout binds nothing.
CIAPUpsellPopupAbstract::CIAPUpsellPopupAbstract() : m_pViewEventListener(nullptr)
{
    for (int i = 0; i < kPlanCount; ++i)
    {
        m_pIconSprite[i] = nullptr;
        m_pTitleLabel[i] = nullptr;
        m_pPriceLabel[i] = nullptr;
        m_pDescLabel[i] = nullptr;
        m_pBuyBtn[i] = nullptr;
    }
}

// Gives back the nodes bound by onAssignMember. The listener is not owned and is left alone.
CIAPUpsellPopupAbstract::~CIAPUpsellPopupAbstract()
{
    for (int i = 0; i < kPlanCount; ++i)
    {
        QV_RELEASE_MEMBER(m_pIconSprite[i]);
        QV_RELEASE_MEMBER(m_pTitleLabel[i]);
        QV_RELEASE_MEMBER(m_pPriceLabel[i]);
        QV_RELEASE_MEMBER(m_pDescLabel[i]);
        QV_RELEASE_MEMBER(m_pBuyBtn[i]);
    }
}

CIAPUpsellPopupAbstract* CIAPUpsellPopupAbstract::MakePopup(Poco::SharedPtr<std::vector<std::string>> productIds)
{
    CIAPUpsellPopupAbstract* popup = new CIAPUpsellPopupAbstract();
    return AutoreleasedIf(popup, popup->Init(productIds));
}

// Fails only when the base Init fails. The result of loading the layout is not tested, so a popup
// with empty members is still returned.
bool CIAPUpsellPopupAbstract::Init(Poco::SharedPtr<std::vector<std::string>> productIds)
{
    if (!CPopupLayer::Init())
        return false;
    AddCCBNode(s_strCCBPath);
    Poco::SharedPtr<iap::CIAPManager> iap = manager::CCore::GetInstance()->GetIAPManager();
    // The product info is asked for only when the manager reports products. Otherwise it stays
    // null and both plans are hidden, so no placeholder texts from the layout remain on view.
    Poco::SharedPtr<storage::CIAPProductInfo> info = iap->HasProduct() ? iap->GetIAPProductInfo() : nullptr;
    if (!info.isNull())
        SetPlanData(productIds, info->GetProductMap());
    else
        for (int plan = 0; plan < kPlanCount; ++plan)
            HidePlan(plan);
    return true;
}

void CIAPUpsellPopupAbstract::SetStardardViewEventListener(controller::IStandardViewEvent* listener)
{
    m_pViewEventListener = listener;
}

// The template is built once and then kept, so a later change of the common image folder does not
// reach it. A value set before the first call is used as it is. The %s takes the folder word and
// the %d the reference id.
std::string CIAPUpsellPopupAbstract::IconPath(long long refId)
{
    if (s_strItemIconPath.empty())
        s_strItemIconPath = "media/" + Config::s_strCommonImgFolderName + "/popup/6a_StoreChips/icon/%s/%d.png";
    // Both plans show chip packs' pictures, as the store's chip cells do.
    return CBuyLayerCellAbstract::FormatIconPath(s_strItemIconPath, "clip", refId);
}

void CIAPUpsellPopupAbstract::SetPlanData(Poco::SharedPtr<std::vector<std::string>> productIds,
                                          storage::CIAPProductMap* products)
{
    for (int plan = 0; plan < kPlanCount; ++plan)
    {
        // A plan without an identifier, or whose pack the store does not list, shows nothing
        // and buys nothing: never another pack in its place.
        Poco::SharedPtr<storage::CIAPProduct> product;
        // The tests run from left to right and guard the lookup below: a null list, a list that is
        // too short, then a null map. With one identifier in the list, plan 0 is looked up, while
        // plan 1 fails 1 < 1 and is hidden.
        if (!productIds.isNull() && static_cast<size_t>(plan) < productIds->size() && products)
        {
            auto found = products->find((*productIds)[plan]);
            if (found != products->end())
                product = found->second;
        }
        // Also true when the map has an entry for the identifier but that entry holds a null
        // product.
        if (product.isNull())
        {
            HidePlan(plan);
            continue;
        }
        if (m_pTitleLabel[plan])
            m_pTitleLabel[plan]->setString(product->GetName());
        if (m_pPriceLabel[plan])
            m_pPriceLabel[plan]->setString(product->GetDisplayPrice());
        if (m_pDescLabel[plan])
            m_pDescLabel[plan]->setString(product->GetDesc());
        utils::CCommonUtil::SetSpriteTexture(m_pIconSprite[plan], IconPath(product->GetRefId()), "");
    }
}

// The button is disabled rather than hidden, so it stays in the layout but takes no press. The
// casts give the list one element type, which the loop over mixed node classes needs.
void CIAPUpsellPopupAbstract::HidePlan(int plan)
{
    for (engine::Node* node : {static_cast<engine::Node*>(m_pTitleLabel[plan]), static_cast<engine::Node*>(m_pIconSprite[plan]),
                               static_cast<engine::Node*>(m_pPriceLabel[plan]), static_cast<engine::Node*>(m_pDescLabel[plan])})
        if (node)
            node->setVisible(false);
    if (m_pBuyBtn[plan])
        m_pBuyBtn[plan]->setEnabled(false);
}

void CIAPUpsellPopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    QV_LOG_DEBUG("Begin");
    if (m_pViewEventListener)
        m_pViewEventListener->OnButtonPressed(sender, tag);
    QV_LOG_DEBUG("End");
}

engine::MenuHandler CIAPUpsellPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return [this](engine::Object* sender) { OnButtonPressed(sender, 0); };
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

engine::ControlHandler CIAPUpsellPopupAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    return CPopupLayer::onResolveControlSelector(target, name);
}

// The layout counts its names from 1 and the arrays from 0, so IconSprite2 goes to slot 1. The
// strings must match the layout's spelling, including the small l in Titlelabel. Other names go on
// to the base class.
bool CIAPUpsellPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "IconSprite1", engine::Sprite, m_pIconSprite[0]);
    ENGINE_BIND_MEMBER(target, name, node, "IconSprite2", engine::Sprite, m_pIconSprite[1]);
    ENGINE_BIND_MEMBER(target, name, node, "Titlelabel1", CLabel, m_pTitleLabel[0]);
    ENGINE_BIND_MEMBER(target, name, node, "Titlelabel2", CLabel, m_pTitleLabel[1]);
    ENGINE_BIND_MEMBER(target, name, node, "PriceLabel1", CLabel, m_pPriceLabel[0]);
    ENGINE_BIND_MEMBER(target, name, node, "PriceLabel2", CLabel, m_pPriceLabel[1]);
    ENGINE_BIND_MEMBER(target, name, node, "DescLabel1", CLabel, m_pDescLabel[0]);
    ENGINE_BIND_MEMBER(target, name, node, "DescLabel2", CLabel, m_pDescLabel[1]);
    ENGINE_BIND_MEMBER(target, name, node, "BuyBtn1", engine::MenuItem, m_pBuyBtn[0]);
    ENGINE_BIND_MEMBER(target, name, node, "BuyBtn2", engine::MenuItem, m_pBuyBtn[1]);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
