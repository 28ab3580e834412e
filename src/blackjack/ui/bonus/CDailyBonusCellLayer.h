#pragma once
#include "QVTemplate/ui/popup/CDailyBonusCellLayerAbstract.h"

namespace QVTemplate { namespace storage { class CUserBonus; } }

namespace blackjack
{
namespace ui
{

// One day of the daily bonus plan in the game's colours: collected days greyed with their tick,
// today on its own background with its label, tomorrow marked next.
class CDailyBonusCellLayer : public QVTemplate::ui::CDailyBonusCellLayerAbstract
{
public:
    static CDailyBonusCellLayer* MakeLayer(Poco::SharedPtr<QVTemplate::storage::CBonus> bonus, int dayIndex,
                                           int consecutiveDays);

    CDailyBonusCellLayer();
    ~CDailyBonusCellLayer() override;

    bool Init(Poco::SharedPtr<QVTemplate::storage::CBonus> bonus, int dayIndex, int consecutiveDays) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    QVTemplate::ui::CLabel* GetTodayLabel() const { return m_pTodayLabel; }

private:
    QVTemplate::ui::CLabel* m_pTodayLabel;
};

// The daily bonus popup's cell hook: the cell of that day against the user's consecutive days.
QVTemplate::ui::CBaseLayer* CreateBJDailyBonusCell(Poco::SharedPtr<QVTemplate::storage::CBonus> bonus, int dayIndex,
                                                   Poco::SharedPtr<QVTemplate::storage::CUserBonus> userBonus);

} // namespace ui
} // namespace blackjack
