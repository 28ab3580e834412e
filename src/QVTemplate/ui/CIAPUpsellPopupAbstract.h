#pragma once
#include "QVTemplate/storage/model/shop/CIAPProductInfo.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

#include <Poco/SharedPtr.h>

#include <string>
#include <vector>

namespace engine { class MenuItem; class Sprite; }
namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

class CLabel;

// The purchase upsell popup: two store packs side by side, each with its icon, name, price,
// description and a buy button (tags 1000 and 1001) whose press goes to the view-event listener.
// A plan whose pack is unknown is hidden and its button disabled; the popup holds no purchase logic.
class CIAPUpsellPopupAbstract : public CPopupLayer
{
public:
    static constexpr int kPlan1Tag = 1000;
    static constexpr int kPlan2Tag = 1001;
    static constexpr int kPlanCount = 2;

    static std::string s_strCCBPath;
    // Folder word and reference id, as the store cells' icons; filled on first use unless set.
    static std::string s_strItemIconPath;

    CIAPUpsellPopupAbstract();
    ~CIAPUpsellPopupAbstract() override;

    // Null when the popup cannot be built.
    static CIAPUpsellPopupAbstract* MakePopup(Poco::SharedPtr<std::vector<std::string>> productIds);

    using CPopupLayer::Init;
    virtual bool Init(Poco::SharedPtr<std::vector<std::string>> productIds);
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener);
    virtual void SetPlanData(Poco::SharedPtr<std::vector<std::string>> productIds, storage::CIAPProductMap* products);
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    // Plan 0 is the first.
    engine::Sprite* GetIconSprite(int plan) const { return m_pIconSprite[plan]; }
    CLabel* GetTitleLabel(int plan) const { return m_pTitleLabel[plan]; }
    CLabel* GetPriceLabel(int plan) const { return m_pPriceLabel[plan]; }
    CLabel* GetDescLabel(int plan) const { return m_pDescLabel[plan]; }
    engine::MenuItem* GetBuyBtn(int plan) const { return m_pBuyBtn[plan]; }

protected:
    // Hides the plan's texts and icon and disables its button.
    void HidePlan(int plan);
    static std::string IconPath(long long refId);

    controller::IStandardViewEvent* m_pViewEventListener; // not owned
    engine::Sprite* m_pIconSprite[kPlanCount];
    CLabel* m_pTitleLabel[kPlanCount];
    CLabel* m_pPriceLabel[kPlanCount];
    CLabel* m_pDescLabel[kPlanCount];
    engine::MenuItem* m_pBuyBtn[kPlanCount];
};

}} // namespace QVTemplate::ui
