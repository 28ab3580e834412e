#pragma once
#include <string>

#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/storage/model/shop/CShopItem.h"
#include "QVTemplate/storage/model/user/CVip.h"
#include "QVTemplate/ui/base/list/CTableCellLayer.h"

namespace engine { class Sprite; }

namespace QVTemplate { namespace ui {

class CLabel;

// One gift of the shop's list: its picture, name, how long it shows (the VIP tier lengthens it)
// and its price in chips (abbreviated) or gold (in comma groups). Selected, it shows its
// selected labels instead of the normal ones.
class CGiftShopCellPopupAbstract : public CTableCellLayer
{
public:
    static std::string s_strCCBPath;

    static CGiftShopCellPopupAbstract* MakeLayer(const Poco::SharedPtr<storage::CShopItem>& shopItem,
                                                 const Poco::SharedPtr<storage::CItem>& item,
                                                 const Poco::SharedPtr<storage::CVip>& vip);

    CGiftShopCellPopupAbstract();
    ~CGiftShopCellPopupAbstract() override;

    using CTableCellLayer::Init;
    virtual bool Init(const Poco::SharedPtr<storage::CShopItem>& shopItem, const Poco::SharedPtr<storage::CItem>& item,
                      const Poco::SharedPtr<storage::CVip>& vip);
    virtual const int& GetIid() const { return m_iIid; }
    virtual int& GetIid() { return m_iIid; }
    void ShowNormalState() override;
    void ShowSelectedState() override;

    // The picture of an item's first frame.
    const std::string& GetImagePathFormat() const { return m_strImagePathFormat; }
    std::string ImagePathOf(int itemId) const;
    engine::Sprite* GetGiftPic() const { return m_pGiftPic; }
    CLabel* GetItemNameLabel() const { return m_pItemNameLabel; }
    CLabel* GetTimeLabel() const { return m_pTimeLabel; }
    CLabel* GetPriceLabel() const { return m_pPriceLabel; }
    CLabel* GetSelectedPriceLabel() const { return m_pSelectedPriceLabel; }
    engine::Sprite* GetChipSprite() const { return m_pChipSprite; }
    engine::Sprite* GetGoldSprite() const { return m_pGoldSprite; }

    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    virtual void RefreshItem(const Poco::SharedPtr<storage::CShopItem>& shopItem,
                             const Poco::SharedPtr<storage::CItem>& item, const Poco::SharedPtr<storage::CVip>& vip);

    int m_iIid;
    std::string m_strImagePathFormat;
    engine::Sprite* m_pGiftPic;
    CLabel* m_pItemNameLabel;
    CLabel* m_pTimeLabel;
    CLabel* m_pPriceLabel;
    CLabel* m_pSelectedItemNameLabel;
    CLabel* m_pSelectedTimeLabel;
    CLabel* m_pSelectedPriceLabel;
    engine::Sprite* m_pChipSprite;
    engine::Sprite* m_pGoldSprite;
};

// The default cell factory of the gift shop.
CGiftShopCellPopupAbstract* CreateGiftShopCellPopup(const Poco::SharedPtr<storage::CShopItem>& shopItem,
                                                    const Poco::SharedPtr<storage::CItem>& item,
                                                    const Poco::SharedPtr<storage::CVip>& vip);

}} // namespace QVTemplate::ui
