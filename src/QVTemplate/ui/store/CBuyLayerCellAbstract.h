#pragma once
#include <string>

#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/shop/CIAPProduct.h"
#include "QVTemplate/ui/base/list/CTableCellLayer.h"

namespace engine { class Sprite; }

namespace QVTemplate { namespace ui {

class CLabel;

// One store pack in a tab's list: icon, name, description, price and VIP points, in a normal and
// a selected look (the base's "NormalLayer"/"SelectedLayer" and backgrounds), and a tag badge
// when the pack has a tag.
class CBuyLayerCellAbstract : public CTableCellLayer
{
public:
    enum EBuyCellType
    {
        eBUY_CELL_TYPE_CHIPS = 1,
        eBUY_CELL_TYPE_GOLD = 2,
    };

    static std::string s_strCCBPath;
    // Folder word and reference id; the pictures of one kind lie in one folder. Both are filled
    // with the configured image folder on first use unless the game set them.
    static std::string s_strItemIconPath;
    static std::string s_strDefaultItemIconPath;

    // Null when the cell cannot be built.
    static CBuyLayerCellAbstract* MakeLayer(Poco::SharedPtr<storage::CIAPProduct> product, EBuyCellType type);
    // The icon of a pack of this kind: the format filled with the folder word and the 64-bit id.
    static std::string ItemIconPath(EBuyCellType type, long long refId);
    static std::string DefaultItemIconPath(EBuyCellType type);
    // An icon format ("...%s/%d.png") filled with a folder word and a 64-bit id in full.
    static std::string FormatIconPath(const std::string& format, const char* folder, long long refId);
    // "0pt", "1pt", "5pts".
    static std::string VipPointText(int points);

    CBuyLayerCellAbstract(Poco::SharedPtr<storage::CIAPProduct> product, EBuyCellType type);
    ~CBuyLayerCellAbstract() override;

    bool Init() override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    void ShowNormalState() override;
    void ShowSelectedState() override;
    virtual const Poco::SharedPtr<storage::CIAPProduct>& GetIAPProduct() const;
    virtual Poco::SharedPtr<storage::CIAPProduct>& GetIAPProduct();

    void RefreshItem(Poco::SharedPtr<storage::CIAPProduct> product);

    EBuyCellType GetCellType() const { return m_eCellType; }
    engine::Sprite* GetNormalItemIcon() const { return m_pNormalItemIcon; }
    engine::Sprite* GetSelectedItemIcon() const { return m_pSelectedItemIcon; }
    engine::Sprite* GetItemTag() const { return m_pItemTag; }

protected:
    EBuyCellType m_eCellType;
    Poco::SharedPtr<storage::CIAPProduct> m_spProduct;
    engine::Sprite* m_pNormalItemIcon;
    engine::Sprite* m_pSelectedItemIcon;
    engine::Sprite* m_pItemTag;
    CLabel* m_pNormalItemLabel;
    CLabel* m_pSelectedItemLabel;
    CLabel* m_pNormalItemDesc;
    CLabel* m_pSelectedItemDesc;
    CLabel* m_pNormalPriceLabel;
    CLabel* m_pSelectedPriceLabel;
    CLabel* m_pNormalVipLabel;
    CLabel* m_pSelectedVipLabel;
};

// The default of the tabs' cell hook.
CBuyLayerCellAbstract* CreateBuyLayerCell(Poco::SharedPtr<storage::CIAPProduct> product,
                                          CBuyLayerCellAbstract::EBuyCellType type);

}} // namespace QVTemplate::ui
