/*
 * Builds the store's chips tab. The free function has the plain signature a hook can hold and
 * passes its arguments on to MakeLayer, which constructs the tab and hands it to MakeTab.
 */
#include "QVTemplate/ui/store/CBuyChipsLayerAbstract.h"

namespace QVTemplate { namespace ui {

std::string CBuyChipsLayerAbstract::s_strCCBPath = "ccb/StoreChipLayer.ccbi";

// Returns the base type, so the caller needs no knowledge of the concrete tab class.
CBaseLayer* CreateBuyChipsLayer(controller::IStandardViewEvent* listener,
                                           controller::IIAPControlHandler* purchaseHandler,
                                           CBuyLayerAbstractBase::CIAPProductInfoPtr productInfo,
                                           CBuyLayerAbstractBase::CPromoInfoListPtr promotions,
                                           storage::CAccountInfoPtr accountInfo, std::string notice)
{
    return CBuyChipsLayerAbstract::MakeLayer(listener, purchaseHandler, productInfo, promotions, accountInfo, notice);
}

CBuyChipsLayerAbstract* CBuyChipsLayerAbstract::MakeLayer(controller::IStandardViewEvent* listener,
                                                          controller::IIAPControlHandler* purchaseHandler,
                                                          CIAPProductInfoPtr productInfo, CPromoInfoListPtr promotions,
                                                          storage::CAccountInfoPtr accountInfo, std::string notice)
{
    // The cell type is the one value chosen here and must agree with the tab's product kind. The
    // notice is this function's own copy and not used again, so it can be moved.
    return MakeTab(new CBuyChipsLayerAbstract(listener, purchaseHandler, productInfo, promotions, accountInfo,
                                              std::move(notice), CBuyLayerCellAbstract::eBUY_CELL_TYPE_CHIPS));
}

}} // namespace QVTemplate::ui
