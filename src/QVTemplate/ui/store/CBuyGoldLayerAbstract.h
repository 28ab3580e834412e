/*
 * Declares the gold variant of a store tab. The shared base does the work, and this class supplies
 * what differs: the layout to load and which product list of the product info to show.
 */
#pragma once
#include "QVTemplate/ui/store/CBuyLayerAbstractBase.h"

namespace QVTemplate { namespace ui {

// The store's gold tab: the gold packs.
class CBuyGoldLayerAbstract : public CBuyLayerAbstractBase
{
public:
    // Not const, so another layout can be set before a tab is made.
    static std::string s_strCCBPath;

    // Null when the tab cannot be built.
    static CBuyGoldLayerAbstract* MakeLayer(controller::IStandardViewEvent* listener,
                                             controller::IIAPControlHandler* purchaseHandler,
                                             CIAPProductInfoPtr productInfo, CPromoInfoListPtr promotions,
                                             storage::CAccountInfoPtr accountInfo, std::string notice);

    using CBuyLayerAbstractBase::CBuyLayerAbstractBase;

    bool Init() override { return InitTab(s_strCCBPath); }
    // Fetches the product info anew at each call and hands it to the base, without keeping a copy
    // here.
    void UpdateCurrentProductList() override { TakeProductInfo(CurrentProductInfo()); }

protected:
    // The one place that selects gold, whatever product info the base passes in.
    storage::CIAPProductListPtr KindOf(storage::CIAPProductInfo& info) const override { return info.GetGoldProductList(); }
};

// The default of the store popup's gold tab hook.
CBaseLayer* CreateBuyGoldLayer(controller::IStandardViewEvent* listener,
                                           controller::IIAPControlHandler* purchaseHandler,
                                           CBuyLayerAbstractBase::CIAPProductInfoPtr productInfo,
                                           CBuyLayerAbstractBase::CPromoInfoListPtr promotions,
                                           storage::CAccountInfoPtr accountInfo, std::string notice);

}} // namespace QVTemplate::ui
