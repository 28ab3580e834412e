#pragma once
#include <string>

#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

class CLabel;

// The level-up popup: the new level, the level's reward in chips, gold and tickets, and three
// mini-game buttons (tags 101 to 103) that it reports to its listener.
class CLevelUpPopupAbstract : public CPopupLayer
{
public:
    static std::string s_strCCBPath;
    static CLevelUpPopupAbstract* (*s_fpCreateLevelUpPopup)(int level, int chips, int gold, int tickets);

    // Null when the popup cannot be built.
    static CLevelUpPopupAbstract* MakePopup(int level, int chips, int gold, int tickets);
    // "2 golds,1 ticket & 500 chips!": the parts with an amount, chips last; empty without any.
    static std::string RewardText(int chips, int gold, int tickets);

    CLevelUpPopupAbstract();
    ~CLevelUpPopupAbstract() override;

    using CPopupLayer::Init;
    virtual bool Init(int level, int chips, int gold, int tickets);
    void OnClosePressed(engine::Object* sender, unsigned controlEvent) override;
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener);
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);

    CLabel* GetLevelLabel() const { return m_pLevelLabel; }
    CLabel* GetRewardLabel() const { return m_pRewardLabel; }

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    int m_iLevel;
    int m_iChips;
    int m_iGold;
    int m_iTickets;
    CLabel* m_pLevelLabel;
    CLabel* m_pRewardLabel;
    controller::IStandardViewEvent* m_pListener; // not owned
};

// Default of CLevelUpPopupAbstract::s_fpCreateLevelUpPopup.
CLevelUpPopupAbstract* CreateLevelUpPopup(int level, int chips, int gold, int tickets);

}} // namespace QVTemplate::ui
