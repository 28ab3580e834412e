#pragma once
#include <string>

#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/getinfo/game/CGetInfoBaseDailyBonusList.h"
#include "QVTemplate/storage/model/user/CUserMhourBonus.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace engine { class Layer; class MenuItem; }
namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

class CLabel;

// The multi-hour bonus popup: where the chips of this collection come from (the bonus step with
// the steps before and after it, a counted source, a bought package or the button to buy one)
// and their total, with the claim (tag 1001) and buy-package (tag 1000) buttons.
class CMhourBonusPopupAbstract : public CPopupLayer
{
public:
    static std::string s_strCCBPath;

    // Null (destroyed) when Init fails.
    static CMhourBonusPopupAbstract* MakePopup(Poco::SharedPtr<storage::CUserMhourBonus> bonus,
                                               storage::CBonusListPtr table);

    CMhourBonusPopupAbstract();
    ~CMhourBonusPopupAbstract() override;

    using CPopupLayer::Init;
    virtual bool Init(Poco::SharedPtr<storage::CUserMhourBonus> bonus, storage::CBonusListPtr table);
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener);
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);

    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;

    long long GetTotal() const { return m_iTotal; }
    engine::Layer* GetSrc3Layer() const { return m_pSrc3Layer; }
    engine::MenuItem* GetBuyPackageBtn() const { return m_pBuyPackageBtn; }
    // The bound label of that member name, or null.
    CLabel* Label(const std::string& name) const;

protected:
    controller::IStandardViewEvent* m_pListener; // not owned
    long long m_iTotal;
    engine::Layer* m_pSrc3Layer;
    engine::MenuItem* m_pBuyPackageBtn;
    CLabel* m_pSrc1LastChipLabel;
    CLabel* m_pSrc1NowChipLabel;
    CLabel* m_pSrc1NextChipLabel;
    CLabel* m_pSrc1ChipLabel;
    CLabel* m_pSrc2QtyLabel;
    CLabel* m_pSrc2ChipLabel;
    CLabel* m_pSrc3QtyLabel;
    CLabel* m_pSrc3ChipLabel;
    CLabel* m_pTotalChipLabel;
};

}} // namespace QVTemplate::ui
