#pragma once
#include <string>
#include <vector>

#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/storage/model/shop/CPromoInfo.h"
#include "QVTemplate/storage/model/shop/CShopItem.h"
#include "QVTemplate/storage/model/shop/CShopItemInfo.h"
#include "QVTemplate/storage/model/user/CVip.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "QVTemplate/ui/base/list/CTableViewSuite.h"
#include "QVTemplate/ui/store/IPromoteTimerHandler.h"

namespace engine { class TableView; }

namespace QVTemplate { namespace ui {

class CDynamicPromoteBannerLayerAbstract;
class CGiftShopCellPopupAbstract;
class CLabel;
class CMenuItemImage;
class CRadioMenu;
class IGiftShopPopupControlHandler;

// The gift shop: six category tabs over a list of gifts, the user's gold and chips, the name of
// the receiver and the buy buttons of the shop's mode. The buy buttons stay hidden after every
// rebuilt list until a gift is touched; the chosen gift stays chosen across the tabs. Every
// action goes to the controller through IGiftShopPopupControlHandler. While the first shop promotion
// runs its banner sits above a shorter list; its end rebuilds the list at full height.
class CGiftShopPopupAbstract : public CPopupLayer, public CTableViewSuite, public IPromoteTimerHandler
{
public:
    // Any other value is treated as one receiver.
    enum EShopMode : int
    {
        eSHOP_MODE_ONE_RECEIVER = 1,
        eSHOP_MODE_TABLE = 2,
    };
    typedef Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CPlayer>>> ReceiverList;
    typedef CGiftShopCellPopupAbstract* (*CreateCellFn)(const Poco::SharedPtr<storage::CShopItem>&,
                                                        const Poco::SharedPtr<storage::CItem>&,
                                                        const Poco::SharedPtr<storage::CVip>&);

    static constexpr int kListViewTag = 1;
    static constexpr int kCellLayerTag = 2;
    static std::string s_strCCBPath;
    static CreateCellFn s_fpCreateGiftShopCellPopup;

    // Null when the popup cannot be built.
    static CGiftShopPopupAbstract* MakePopup(IGiftShopPopupControlHandler* handler,
                                             Poco::SharedPtr<storage::CShopItemInfo> info, ReceiverList receivers,
                                             EShopMode mode, int startType);

    CGiftShopPopupAbstract();
    ~CGiftShopPopupAbstract() override;

    using CPopupLayer::Init;
    virtual bool Init(IGiftShopPopupControlHandler* handler, Poco::SharedPtr<storage::CShopItemInfo> info,
                      ReceiverList receivers, EShopMode mode, int startType);
    virtual void InitTableView(Poco::SharedPtr<storage::CShopItemInfo> info);
    virtual void SetBuyBtnByGameMode(EShopMode mode);
    virtual void UpdateUserInfo(Poco::SharedPtr<storage::CPlayer> player);
    void PromoTimeIsUp() override;
    virtual void OnPopularBtnPressed();
    virtual void OnTreateBtnPressed();
    virtual void OnEmoteBtnPressed();
    virtual void OnPetBtnPressed();
    virtual void OnChipBtnPressed();
    virtual void OnGoldBtnPressed();
    virtual void OnBuyBtnPressed();
    virtual void OnBuyForTableBtnPressed();
    virtual void RefreshTableView();
    void tableCellTouched(engine::TableView* view, engine::TableViewCell* cell) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* view, unsigned idx) override;

    // The controller stops being asked once it lets go of the popup.
    void SetControlHandler(IGiftShopPopupControlHandler* handler) { m_pHandler = handler; }
    // The first shop promotion, when it is still running on the server's clock.
    bool IsOnSalePromo(const Poco::SharedPtr<storage::CPromoInfo>& promotion) const;

    int GetSelectedItemId() const { return m_iSelectedItemId; }
    bool IsItemSelected() const { return m_bItemSelected; }
    EShopMode GetShopMode() const { return m_eShopMode; }
    engine::TableView* GetListView() const { return m_pTableView; }
    const storage::CShopItemList& GetItemList() const;
    CLabel* GetPlayerNameLabel() const { return m_pPlayerNameLabel; }
    CLabel* GetGoldLabel() const { return m_pGoldLabel; }
    CLabel* GetChipLabel() const { return m_pChipLabel; }
    CMenuItemImage* GetBuyBtn1() const { return m_pBuyBtn1; }
    CMenuItemImage* GetBuyBtn2() const { return m_pBuyBtn2; }
    CMenuItemImage* GetBuyForTableBtn() const { return m_pBuyForTableBtn; }
    CRadioMenu* GetTapMenu() const { return m_pTapMenu; }
    CDynamicPromoteBannerLayerAbstract* GetPromoBanner() const { return m_pPromoBanner; }
    // The cell layer at a row of the list, when the row is on screen.
    CGiftShopCellPopupAbstract* GetCellLayer(unsigned index) const;

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    void AskCategory(int type);
    void RemoveList();

    ReceiverList m_spReceivers;
    storage::CShopItemListPtr m_spItemList;
    IGiftShopPopupControlHandler* m_pHandler; // not owned
    engine::Layer* m_pTableViewLayer;
    engine::Layer* m_pDummyCellLayer;
    CDynamicPromoteBannerLayerAbstract* m_pPromoBanner;
    CLabel* m_pPlayerNameLabel;
    CLabel* m_pGoldLabel;
    CLabel* m_pChipLabel;
    CMenuItemImage* m_pBuyBtn1;
    CMenuItemImage* m_pBuyBtn2;
    CMenuItemImage* m_pBuyForTableBtn;
    CRadioMenu* m_pTapMenu;
    engine::Layer* m_pListContainer; // a child of the popup, or null
    engine::TableView* m_pTableView; // inside the container
    int m_iSelectedItemId;
    EShopMode m_eShopMode;
    Poco::SharedPtr<storage::CVip> m_spVip;
    bool m_bItemSelected;
};

}} // namespace QVTemplate::ui
