#pragma once
#include <string>
#include <vector>

#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/bonus/CBonus.h"
#include "QVTemplate/storage/model/user/CUserBonus.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

// The daily bonus popup: the user's bonus days and the claim button (tag 1000), whose press it
// reports to its listener. This body has the claim button only; the bonus screens add the day
// cells.
class CDailyBonusPopupAbstract : public CPopupLayer
{
public:
    typedef Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CBonus>>> CBonusListPtr;

    static constexpr int kClaimTag = 1000;
    static std::string s_strCCBPath;

    // Null when the popup cannot be built.
    static CDailyBonusPopupAbstract* MakePopup(Poco::SharedPtr<storage::CUserBonus> userBonus, CBonusListPtr bonusList);

    CDailyBonusPopupAbstract();
    ~CDailyBonusPopupAbstract() override;

    using CPopupLayer::Init;
    virtual bool Init(Poco::SharedPtr<storage::CUserBonus> userBonus, CBonusListPtr bonusList);
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener);
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;

protected:
    Poco::SharedPtr<storage::CUserBonus> m_spUserBonus;
    CBonusListPtr m_spBonusList;
    controller::IStandardViewEvent* m_pListener; // not owned
};

}} // namespace QVTemplate::ui
