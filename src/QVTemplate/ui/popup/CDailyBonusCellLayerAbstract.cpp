/*
 * Builds one cell of the daily bonus plan and dresses it according to where its day stands against
 * the user's run of days. MakeLayer creates the cell and calls Init, which loads the layout and
 * then writes to the sprites and labels that onAssignMember has bound. The bonus decides the unit
 * and the amount, while the two day numbers decide the marking. A node the layout does not supply
 * stays null, and its text, colour or visibility step is skipped.
 */
#include "QVTemplate/ui/popup/CDailyBonusCellLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "app/Config.h"
#include "engine/base/Color.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace ui {

namespace {

const int kGoldReward = 1;

// The folder name is read on each call, so a change in Config reaches the cells built after it.
std::string Image(const char* name)
{
    return "media/" + Config::s_strCommonImgFolderName + "/popup/12a_dailyLoginReword/" + name;
}

} // namespace

std::string CDailyBonusCellLayerAbstract::s_strCCBPath = "ccb/DailyBonusPopupCell.ccbi";

CDailyBonusCellLayerAbstract* CDailyBonusCellLayerAbstract::MakeLayer(Poco::SharedPtr<storage::CBonus> bonus,
                                                                      int dayIndex, int consecutiveDays)
{
    auto* cell = new CDailyBonusCellLayerAbstract();
    return AutoreleasedIf(cell, cell->Init(bonus, dayIndex, consecutiveDays));
}

CDailyBonusCellLayerAbstract::CDailyBonusCellLayerAbstract()
    : m_pBackgroundSprite(nullptr),
      m_pTickIcon(nullptr),
      m_pChipSprite(nullptr),
      m_pGoldSprite(nullptr),
      m_pDayLabel(nullptr),
      m_pNextLabel(nullptr),
      m_pPlanAmtLabel(nullptr)
{
}

CDailyBonusCellLayerAbstract::~CDailyBonusCellLayerAbstract()
{
    // The releases match the bindings in onAssignMember; a newly bound member needs a line in both
    // places.
    QV_RELEASE_MEMBER(m_pBackgroundSprite);
    QV_RELEASE_MEMBER(m_pTickIcon);
    QV_RELEASE_MEMBER(m_pChipSprite);
    QV_RELEASE_MEMBER(m_pGoldSprite);
    QV_RELEASE_MEMBER(m_pDayLabel);
    QV_RELEASE_MEMBER(m_pNextLabel);
    QV_RELEASE_MEMBER(m_pPlanAmtLabel);
}

bool CDailyBonusCellLayerAbstract::Init(Poco::SharedPtr<storage::CBonus> bonus, int dayIndex, int consecutiveDays)
{
    // The layout has to be loaded before anything below, since the members are null until it is
    // bound.
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    QV_LOG_DEBUG("index: %d", dayIndex);
    QV_LOG_DEBUG("ConDay: %d", consecutiveDays);
    // A null bonus still makes a cell: it counts as chips with a quantity of 0 and reads "0
    // Chips".
    const bool gold = !bonus.isNull() && bonus->GetRwdType() == kGoldReward;
    const int quantity = bonus.isNull() ? 0 : bonus->GetRwdQty();
    // The gold background goes on before the day is checked, so that on today's cell the today
    // background replaces it.
    if (gold)
        utils::CCommonUtil::SetSpriteTexture(m_pBackgroundSprite, Image("winday_bg-.png"), "");
    // Days count from 1. With consecutiveDays 3, days 1 and 2 get the tick, day 3 is today, day 4
    // shows "next" and day 5 onwards stays plain. With 0 no cell is today and day 1 is "next".
    if (dayIndex < consecutiveDays)
    {
        if (m_pTickIcon)
            m_pTickIcon->setVisible(true);
    }
    else if (dayIndex == consecutiveDays)
    {
        utils::CCommonUtil::SetSpriteTexture(m_pBackgroundSprite, Image("today_bg.png"), "");
        if (m_pDayLabel)
            m_pDayLabel->setColor(engine::Color3B(0, 0, 0));
        if (m_pPlanAmtLabel)
            m_pPlanAmtLabel->setColor(engine::Color3B(0, 0, 0));
    }
    else if (dayIndex == consecutiveDays + 1)
    {
        if (m_pNextLabel)
            m_pNextLabel->setVisible(true);
    }
    if (m_pDayLabel)
        m_pDayLabel->setString("DAY " + utils::CStringUtil::IntToString(dayIndex));
    if (m_pPlanAmtLabel)
        m_pPlanAmtLabel->setString(utils::CStringUtil::IntToString(quantity) + (gold ? " Gold" : " Chips"));
    // The other unit's sprite is not hidden here, so the layout must start with both invisible.
    engine::Sprite* unit = gold ? m_pGoldSprite : m_pChipSprite;
    if (unit)
        unit->setVisible(true);
    return true;
}

bool CDailyBonusCellLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "BackgroundSprite", engine::Sprite, m_pBackgroundSprite);
    ENGINE_BIND_MEMBER(target, name, node, "TickIcon", engine::Sprite, m_pTickIcon);
    ENGINE_BIND_MEMBER(target, name, node, "ChipSprite", engine::Sprite, m_pChipSprite);
    ENGINE_BIND_MEMBER(target, name, node, "GoldSprite", engine::Sprite, m_pGoldSprite);
    ENGINE_BIND_MEMBER(target, name, node, "DayLabel", CLabel, m_pDayLabel);
    ENGINE_BIND_MEMBER(target, name, node, "NextLabel", CLabel, m_pNextLabel);
    ENGINE_BIND_MEMBER(target, name, node, "PlanAmtLabel", CLabel, m_pPlanAmtLabel);
    return CBaseLayer::onAssignMember(target, name, node);
}

engine::MenuHandler CDailyBonusCellLayerAbstract::onResolveMenuItemSelector(engine::Object*, const char*)
{
    // The cell offers no actions of its own and does not pass the name on to its base.
    return nullptr;
}

engine::ControlHandler CDailyBonusCellLayerAbstract::onResolveControlSelector(engine::Object*, const char*)
{
    return nullptr;
}

}} // namespace QVTemplate::ui
