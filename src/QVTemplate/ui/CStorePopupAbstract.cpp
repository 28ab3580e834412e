/*
 * Runs a store popup whose tab layers are built on first use and afterwards only hidden and shown.
 * Init stores the listener, the purchase handler and the promotions before it opens the first tab,
 * because CreateTab hands them to the hook. SwitchToTab hides the old tab, shows or builds the new
 * one and records its number, from which LayerOf and GetCurrentView find the active layer.
 */
#include "QVTemplate/ui/CStorePopupAbstract.h"

#include <cstring>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/IIAPViewHandler.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/store/CBuyChipsLayerAbstract.h"
#include "QVTemplate/ui/store/CBuyGoldLayerAbstract.h"

namespace QVTemplate { namespace ui {

std::string CStorePopupAbstract::s_strCCBPath = "ccb/StorePopup.ccbi";
CStorePopupAbstract::FpCreateTabLayer CStorePopupAbstract::s_fpCreateBuyChipsLayer = &ui::CreateBuyChipsLayer;
CStorePopupAbstract::FpCreateTabLayer CStorePopupAbstract::s_fpCreateBuyGoldLayer = &ui::CreateBuyGoldLayer;

CStorePopupAbstract* CStorePopupAbstract::MakePopup(controller::IStandardViewEvent* listener,
                                                    controller::IIAPControlHandler* iapHandler,
                                                    CProductInfoPtr products, CPromoListPtr promotions,
                                                    EStorePopupTab tab, std::string reason)
{
    CStorePopupAbstract* popup = new CStorePopupAbstract();
    // Init runs before AutoreleasedIf is entered, and its result decides whether the caller gets
    // the popup or null.
    return AutoreleasedIf(popup, popup->Init(listener, iapHandler, products, promotions, tab, std::move(reason)));
}

CStorePopupAbstract::CStorePopupAbstract()
    : m_iCurrentTab(0),
      m_pListener(nullptr),
      m_pIAPHandler(nullptr),
      m_pBuyChipsLayer(nullptr),
      m_pBuyGoldLayer(nullptr)
{
}

CStorePopupAbstract::~CStorePopupAbstract()
{
    // Gives back the reference that SwitchToTab took with retain().
    QV_RELEASE_MEMBER(m_pBuyChipsLayer);
    QV_RELEASE_MEMBER(m_pBuyGoldLayer);
}

bool CStorePopupAbstract::Init(controller::IStandardViewEvent* listener, controller::IIAPControlHandler* iapHandler,
                               CProductInfoPtr products, CPromoListPtr promotions, EStorePopupTab tab,
                               std::string reason)
{
    if (!CPopupLayer::Init())
        return false;
    // The tabs bring their own content, so the store still opens without its frame.
    if (!AddCCBNode(s_strCCBPath))
        QV_LOG_ERROR("CStorePopupAbstract::Init cannot read %s", s_strCCBPath.c_str());
    m_pListener = listener;
    m_pIAPHandler = iapHandler;
    m_spProducts = products;
    m_spPromotions = promotions;
    m_strReason = std::move(reason);
    // Must follow the assignments above, since building the tab reads them. An unknown tab number
    // does not make Init fail; the popup then opens without a tab.
    SwitchToTab(tab);
    return true;
}

CBaseLayer* CStorePopupAbstract::CreateTab(FpCreateTabLayer hook)
{
    if (!hook)
        return nullptr;
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    // The account is fetched when the tab is built, so a tab first opened later gets the account
    // info of that moment, while the promotions stay those given to Init.
    return hook(m_pListener, m_pIAPHandler, core->GetIAPManager()->GetIAPProductInfo(), m_spPromotions,
                core->GetAccountManager()->GetAccInfo(), m_strReason);
}

CBaseLayer* CStorePopupAbstract::CreateBuyChipsLayer() { return CreateTab(s_fpCreateBuyChipsLayer); }

CBaseLayer* CStorePopupAbstract::CreateBuyGoldLayer() { return CreateTab(s_fpCreateBuyGoldLayer); }

CBaseLayer* CStorePopupAbstract::LayerOf(int tab) const
{
    switch (tab)
    {
    case eSTORE_TAB_CHIPS:
        return m_pBuyChipsLayer;
    case eSTORE_TAB_GOLD:
        return m_pBuyGoldLayer;
    default:
        return nullptr;
    }
}

void CStorePopupAbstract::SwitchToTab(int tab)
{
    // Choosing the shown tab again does nothing. If its layer could not be built, a new attempt is
    // made only after another tab has been chosen in between.
    if (tab == m_iCurrentTab)
        return;
    HideCurrentTab();
    if (tab == eSTORE_TAB_CHIPS || tab == eSTORE_TAB_GOLD)
    {
        // A reference to the member pointer, so the assignment below stores the new layer in the
        // popup itself. Example: going 0, 1, 2, 1 builds chips, hides chips and builds gold, then
        // hides gold and calls Appear on the chips layer already there.
        CBaseLayer*& slot = tab == eSTORE_TAB_CHIPS ? m_pBuyChipsLayer : m_pBuyGoldLayer;
        if (slot)
            slot->Appear();
        else if ((slot = tab == eSTORE_TAB_CHIPS ? CreateBuyChipsLayer() : CreateBuyGoldLayer()) != nullptr)
        {
            // The popup's own reference, beside the one the scene graph holds through addChild,
            // keeps the pointer valid even if the layer is removed from its parent.
            slot->retain();
            addChild(slot);
        }
    }
    else
        QV_LOG_DEBUG("Unknown eStorePopupTab %d", tab);
    // Cleared even when no layer was built, so a tab made later receives an empty reason.
    m_strReason.clear();
    // An unknown number is recorded too. After SwitchToTab(7) GetCurrentView returns null, and the
    // next switch logs 7 and hides nothing.
    m_iCurrentTab = tab;
}

void CStorePopupAbstract::HideCurrentTab()
{
    if (m_iCurrentTab == 0)
        return;
    if (m_iCurrentTab != eSTORE_TAB_CHIPS && m_iCurrentTab != eSTORE_TAB_GOLD)
    {
        QV_LOG_DEBUG("Unknown eStorePopupTab %d", m_iCurrentTab);
        return;
    }
    if (CBaseLayer* layer = LayerOf(m_iCurrentTab))
        layer->Disappear();
}

// A cast across to another interface: it yields null when the layer does not implement
// IIAPViewHandler, and also when there is no layer.
IIAPViewHandler* CStorePopupAbstract::GetCurrentView() { return dynamic_cast<IIAPViewHandler*>(LayerOf(m_iCurrentTab)); }

void CStorePopupAbstract::OnClosePressed(engine::Object*, unsigned) { Close(); }

engine::ControlHandler CStorePopupAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    // Only names addressed to this popup are resolved here; the base class gets the others.
    if (target == this && std::strcmp(name, "OnClosePressed") == 0)
        return engine::controlHandler(this, &CStorePopupAbstract::OnClosePressed);
    return CPopupLayer::onResolveControlSelector(target, name);
}

}} // namespace QVTemplate::ui
