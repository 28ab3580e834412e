#pragma once
#include <string>
#include <vector>

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/shop/CIAPProductInfo.h"
#include "QVTemplate/storage/model/shop/CPromoInfo.h"
#include "QVTemplate/storage/model/user/CAccountInfo.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "QVTemplate/ui/base/list/CTableViewSuite.h"
#include "QVTemplate/ui/store/CBuyLayerCellAbstract.h"
#include "QVTemplate/ui/IIAPViewHandler.h"
#include "QVTemplate/ui/store/IPromoteTimerHandler.h"

namespace QVTemplate { namespace controller {
class IIAPControlHandler;
class IStandardViewEvent;
}} // namespace QVTemplate::controller

namespace QVTemplate { namespace ui {

class CDynamicPromoteBannerLayerAbstract;
class CLabel;

// What the chip and gold tabs of the store share: the player's gold and chips, the notice the
// store was opened with (shown once), the first shop promotion's banner while it runs, and the
// list of packs of the tab's kind. A touched pack is bought at once through the purchase handler.
class CBuyLayerAbstractBase : public CBaseLayer,
                              public CTableViewSuite,
                              public IIAPViewHandler,
                              public IPromoteTimerHandler
{
public:
    typedef Poco::SharedPtr<storage::CIAPProductInfo> CIAPProductInfoPtr;
    typedef Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CPromoInfo>>> CPromoInfoListPtr;
    typedef CBuyLayerCellAbstract* (*FpCreateBuyLayerCell)(Poco::SharedPtr<storage::CIAPProduct>,
                                                           CBuyLayerCellAbstract::EBuyCellType);

    static constexpr int kListViewTag = 1;
    static constexpr int kCellLayerTag = 2;
    // How long a touched pack shows its selected look.
    static constexpr float kTouchedSeconds = 0.2f;

    static FpCreateBuyLayerCell s_fpCreateBuyLayerCell;

    CBuyLayerAbstractBase(controller::IStandardViewEvent* listener, controller::IIAPControlHandler* purchaseHandler,
                          CIAPProductInfoPtr productInfo, CPromoInfoListPtr promotions,
                          storage::CAccountInfoPtr accountInfo, std::string notice,
                          CBuyLayerCellAbstract::EBuyCellType cellType);
    ~CBuyLayerAbstractBase() override;

    bool Init() override = 0;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    void ReLoadProductList() override;
    void UpdateUserInfo(storage::CUserPtr user) override;
    void PromoTimeIsUp() override;
    virtual void InitTableView();
    virtual void UpdateCurrentProductList() = 0;
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);
    virtual CBuyLayerCellAbstract* CreateLayerCell(Poco::SharedPtr<storage::CIAPProduct> product);
    void tableCellTouched(engine::TableView* view, engine::TableViewCell* cell) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* view, unsigned idx) override;

    void UpdateNotice();
    bool IsOnSalePromo(Poco::SharedPtr<storage::CPromoInfo> promotion);
    void FakeTouchEnd(float dt);

    CBuyLayerCellAbstract::EBuyCellType GetCellType() const { return m_eCellType; }
    engine::TableView* GetListView() const { return m_pListView; }
    CDynamicPromoteBannerLayerAbstract* GetPromoBanner() const { return m_pPromoBanner; }
    CLabel* GetNoticeLabel() const { return m_pNoticeLabel; }
    CLabel* GetGoldLabel() const { return m_pGoldLabel; }
    CLabel* GetChipLabel() const { return m_pChipLabel; }
    const storage::CIAPProductListPtr& GetCurrentProductList() const { return m_spCurrentProductList; }

protected:
    // A tab whose Init succeeded, under deferred release; null (and freed) otherwise.
    template <class T> static T* MakeTab(T* tab)
    {
        return AutoreleasedIf(tab, tab->Init());
    }
    // The Init of both tabs with the tab's file.
    bool InitTab(const std::string& ccbPath);
    // The product info becomes this one and the current list its packs of the tab's kind.
    void TakeProductInfo(CIAPProductInfoPtr productInfo);
    // The core's product info of the moment.
    static CIAPProductInfoPtr CurrentProductInfo();
    virtual storage::CIAPProductListPtr KindOf(storage::CIAPProductInfo& productInfo) const = 0;

    controller::IStandardViewEvent* m_pListener;        // not owned
    controller::IIAPControlHandler* m_pPurchaseHandler; // not owned
    CLabel* m_pTitleLabel;
    CLabel* m_pNoticeLabel;
    CLabel* m_pGoldLabel;
    CLabel* m_pChipLabel;
    engine::Layer* m_pTableViewLayer;
    engine::Layer* m_pTableCellLayer;
    CDynamicPromoteBannerLayerAbstract* m_pPromoBanner;
    engine::TableView* m_pListView; // a child of the tab
    CBuyLayerCellAbstract::EBuyCellType m_eCellType;
    CIAPProductInfoPtr m_spProductInfo;
    storage::CIAPProductListPtr m_spCurrentProductList;
    CPromoInfoListPtr m_spPromotions;
    storage::CAccountInfoPtr m_spAccountInfo;
    std::string m_strNotice;
    CBuyLayerCellAbstract* m_pTouchedCell; // retained until its look returns to normal
};

}} // namespace QVTemplate::ui
