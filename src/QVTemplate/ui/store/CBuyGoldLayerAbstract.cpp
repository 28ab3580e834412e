/*
 * Builds the store's gold tab along the same path as the chips tab: a free function forwards to
 * MakeLayer, which constructs the layer and passes it to MakeTab. Only the class, the layout path
 * and the cell type differ.
 */
#include "QVTemplate/ui/store/CBuyGoldLayerAbstract.h"

namespace QVTemplate { namespace ui {

// Read by Init when the tab loads its layout, so a change has effect just for tabs built
// afterwards.
std::string CBuyGoldLayerAbstract::s_strCCBPath = "ccb/StoreGoldLayer.ccbi";

CBaseLayer* CreateBuyGoldLayer(controller::IStandardViewEvent* listener,
                                           controller::IIAPControlHandler* purchaseHandler,
                                           CBuyLayerAbstractBase::CIAPProductInfoPtr productInfo,
                                           CBuyLayerAbstractBase::CPromoInfoListPtr promotions,
                                           storage::CAccountInfoPtr accountInfo, std::string notice)
{
    return CBuyGoldLayerAbstract::MakeLayer(listener, purchaseHandler, productInfo, promotions, accountInfo, notice);
}

CBuyGoldLayerAbstract* CBuyGoldLayerAbstract::MakeLayer(controller::IStandardViewEvent* listener,
                                                          controller::IIAPControlHandler* purchaseHandler,
                                                          CIAPProductInfoPtr productInfo, CPromoInfoListPtr promotions,
                                                          storage::CAccountInfoPtr accountInfo, std::string notice)
{
    // The gold cell type goes with KindOf, which picks the gold products; change one and the other
    // must follow.
    return MakeTab(new CBuyGoldLayerAbstract(listener, purchaseHandler, productInfo, promotions, accountInfo,
                                              std::move(notice), CBuyLayerCellAbstract::eBUY_CELL_TYPE_GOLD));
}

}} // namespace QVTemplate::ui
