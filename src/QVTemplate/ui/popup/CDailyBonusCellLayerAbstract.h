#pragma once
#include <string>

#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/bonus/CBonus.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

namespace engine { class Sprite; }

namespace QVTemplate { namespace ui {

class CLabel;

// One day of the daily bonus plan: "DAY n", the reward in chips or gold, a tick on the days
// already collected, today's background and black text, and "next" on the day after today.
class CDailyBonusCellLayerAbstract : public CBaseLayer
{
public:
    static std::string s_strCCBPath;

    // Null (destroyed) when Init fails.
    static CDailyBonusCellLayerAbstract* MakeLayer(Poco::SharedPtr<storage::CBonus> bonus, int dayIndex,
                                                   int consecutiveDays);

    CDailyBonusCellLayerAbstract();
    ~CDailyBonusCellLayerAbstract() override;

    using CBaseLayer::Init;
    virtual bool Init(Poco::SharedPtr<storage::CBonus> bonus, int dayIndex, int consecutiveDays);

    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;

    engine::Sprite* GetBackgroundSprite() const { return m_pBackgroundSprite; }
    engine::Sprite* GetTickIcon() const { return m_pTickIcon; }
    engine::Sprite* GetChipSprite() const { return m_pChipSprite; }
    engine::Sprite* GetGoldSprite() const { return m_pGoldSprite; }
    CLabel* GetDayLabel() const { return m_pDayLabel; }
    CLabel* GetNextLabel() const { return m_pNextLabel; }
    CLabel* GetPlanAmtLabel() const { return m_pPlanAmtLabel; }

protected:
    engine::Sprite* m_pBackgroundSprite;
    engine::Sprite* m_pTickIcon;
    engine::Sprite* m_pChipSprite;
    engine::Sprite* m_pGoldSprite;
    CLabel* m_pDayLabel;
    CLabel* m_pNextLabel;
    CLabel* m_pPlanAmtLabel;
};

}} // namespace QVTemplate::ui
