#pragma once
#include <string>
#include <vector>

#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/bonus/CBonus.h"
#include "QVTemplate/storage/model/user/CUserBonus.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace engine { class Layer; }
namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

class CDailyBonusCellLayerAbstract;

// The daily bonus popup: one cell per day of the plan (at most eight, in the placeholders tagged
// 1 to 8 of AllBonusLayer), marked by the user's consecutive days, and the claim button (tag
// 1000), whose press it reports to its listener.
class CDailyBonusPopupAbstract : public CPopupLayer
{
public:
    typedef Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CBonus>>> CBonusListPtr;
    typedef CBaseLayer* (*FpCreateDailyBonusCellLayer)(Poco::SharedPtr<storage::CBonus> bonus, int dayIndex,
                                                       Poco::SharedPtr<storage::CUserBonus> userBonus);

    static constexpr int kClaimTag = 1000;
    static constexpr int kMaxDays = 8;
    static std::string s_strCCBPath;
    static FpCreateDailyBonusCellLayer s_fpCreateDailyBonusCellLayer;

    // Null when the popup cannot be built.
    static CDailyBonusPopupAbstract* MakePopup(Poco::SharedPtr<storage::CUserBonus> userBonus, CBonusListPtr bonusList);

    CDailyBonusPopupAbstract();
    ~CDailyBonusPopupAbstract() override;

    using CPopupLayer::Init;
    virtual bool Init(Poco::SharedPtr<storage::CUserBonus> userBonus, CBonusListPtr bonusList);
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener);
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);

    CBaseLayer* CreateDailyBonusCellLayer(Poco::SharedPtr<storage::CBonus> bonus, int dayIndex,
                                          Poco::SharedPtr<storage::CUserBonus> userBonus);

    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;

    engine::Layer* GetAllBonusLayer() const { return m_pAllBonusLayer; }

protected:
    Poco::SharedPtr<storage::CUserBonus> m_spUserBonus;
    CBonusListPtr m_spBonusList;
    controller::IStandardViewEvent* m_pListener; // not owned
    engine::Layer* m_pAllBonusLayer;
};

// The default cell: CDailyBonusCellLayerAbstract::MakeLayer with the state's consecutive days.
CBaseLayer* CreateDailyBonusCellLayer(Poco::SharedPtr<storage::CBonus> bonus, int dayIndex,
                                      Poco::SharedPtr<storage::CUserBonus> userBonus);

}} // namespace QVTemplate::ui
