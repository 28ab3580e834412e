#pragma once
#include <string>
#include <vector>

#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/user/CAccountInfo.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace QVTemplate { namespace controller { class IStandardViewEvent; class IIAPControlHandler; } }
namespace QVTemplate { namespace storage { class CIAPProductInfo; class CPromoInfo; } }

namespace QVTemplate { namespace ui {

class IIAPViewHandler;

// The store popup's frame: the chips and the gold tab, each a layer made the first time it is
// shown and kept (hidden when the other tab shows) until the popup closes. The tab layers come
// through two hooks; only the first one made is told why the store opened.
class CStorePopupAbstract : public CPopupLayer
{
public:
    enum EStorePopupTab
    {
        eSTORE_TAB_CHIPS = 1,
        eSTORE_TAB_GOLD = 2,
    };

    typedef Poco::SharedPtr<storage::CIAPProductInfo> CProductInfoPtr;
    typedef Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CPromoInfo>>> CPromoListPtr;
    // (view-event listener, purchase handler, products, promotions, the user's account, reason).
    typedef CBaseLayer* (*FpCreateTabLayer)(controller::IStandardViewEvent*, controller::IIAPControlHandler*,
                                            CProductInfoPtr, CPromoListPtr, storage::CAccountInfoPtr,
                                            std::string);

    static std::string s_strCCBPath;
    // The two tab layers (defaults: the template's chip and gold tabs); a null hook shows an empty tab.
    static FpCreateTabLayer s_fpCreateBuyChipsLayer;
    static FpCreateTabLayer s_fpCreateBuyGoldLayer;

    // Null when the popup cannot be built.
    static CStorePopupAbstract* MakePopup(controller::IStandardViewEvent* listener,
                                          controller::IIAPControlHandler* iapHandler, CProductInfoPtr products,
                                          CPromoListPtr promotions, EStorePopupTab tab, std::string reason);

    CStorePopupAbstract();
    ~CStorePopupAbstract() override;

    using CPopupLayer::Init;
    virtual bool Init(controller::IStandardViewEvent* listener, controller::IIAPControlHandler* iapHandler,
                      CProductInfoPtr products, CPromoListPtr promotions, EStorePopupTab tab, std::string reason);
    virtual CBaseLayer* CreateBuyChipsLayer();
    virtual CBaseLayer* CreateBuyGoldLayer();

    void SwitchToTab(int tab);
    void HideCurrentTab();
    // The shown tab's layer as the purchase results reach it; null when there is none.
    IIAPViewHandler* GetCurrentView();
    int GetCurrentTab() const { return m_iCurrentTab; }
    CBaseLayer* GetBuyChipsLayer() const { return m_pBuyChipsLayer; }
    CBaseLayer* GetBuyGoldLayer() const { return m_pBuyGoldLayer; }
    // Tab layers report to no one once the controller let the popup go.
    void SetStardardViewEventListener(controller::IStandardViewEvent* listener) { m_pListener = listener; }

    void OnClosePressed(engine::Object* sender, unsigned controlEvent) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;

protected:
    CBaseLayer* CreateTab(FpCreateTabLayer hook);
    CBaseLayer* LayerOf(int tab) const;

    int m_iCurrentTab;
    controller::IStandardViewEvent* m_pListener;   // not owned
    controller::IIAPControlHandler* m_pIAPHandler; // not owned
    CProductInfoPtr m_spProducts;
    CPromoListPtr m_spPromotions;
    std::string m_strReason;
    CBaseLayer* m_pBuyChipsLayer; // children of the popup
    CBaseLayer* m_pBuyGoldLayer;
};

}} // namespace QVTemplate::ui
