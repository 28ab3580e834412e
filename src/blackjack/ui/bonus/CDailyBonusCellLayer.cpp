/*
 * Builds one cell of the daily bonus list, styled by comparing its day with the player's run of
 * consecutive days. CreateBJDailyBonusCell reads that run from the user's bonus record and
 * MakeLayer passes it to Init, which loads the layout, picks the past, current or future style,
 * then fills in the day and reward texts. Init only switches optional parts on, so the layout has
 * to start with them hidden.
 */
#include "blackjack/ui/bonus/CDailyBonusCellLayer.h"

#include "QVTemplate/storage/model/bonus/CBonus.h"
#include "QVTemplate/storage/model/user/CUserBonus.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace blackjack
{
namespace ui
{

namespace
{
// Any other reward type is shown as chips.
const int kGoldReward = 1;
} // namespace

CDailyBonusCellLayer* CDailyBonusCellLayer::MakeLayer(Poco::SharedPtr<QVTemplate::storage::CBonus> bonus, int dayIndex,
                                                      int consecutiveDays)
{
    CDailyBonusCellLayer* cell = new CDailyBonusCellLayer();
    return QVTemplate::ui::AutoreleasedIf(cell, cell->Init(bonus, dayIndex, consecutiveDays));
}

// Without a user record the run counts as 0, so day 1 is marked as next.
QVTemplate::ui::CBaseLayer* CreateBJDailyBonusCell(Poco::SharedPtr<QVTemplate::storage::CBonus> bonus, int dayIndex,
                                                   Poco::SharedPtr<QVTemplate::storage::CUserBonus> userBonus)
{
    return CDailyBonusCellLayer::MakeLayer(bonus, dayIndex, userBonus.isNull() ? 0 : userBonus->GetConDay());
}

CDailyBonusCellLayer::CDailyBonusCellLayer() : m_pTodayLabel(nullptr) {}

CDailyBonusCellLayer::~CDailyBonusCellLayer() { QV_RELEASE_MEMBER(m_pTodayLabel); }

bool CDailyBonusCellLayer::Init(Poco::SharedPtr<QVTemplate::storage::CBonus> bonus, int dayIndex, int consecutiveDays)
{
    // The layout is added before any styling because the labels and sprites used below are bound
    // from its named nodes.
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    setContentSize(engine::Size(535, 120));
    const engine::Color3B white(255, 255, 255);
    // With a run of 3, days 1 and 2 are ticked and greyed, day 3 gets the today style, day 4 the
    // next label, and day 5 just a white amount.
    if (dayIndex < consecutiveDays)
    {
        if (m_pTickIcon)
            m_pTickIcon->setVisible(true);
        const engine::Color3B grey(159, 158, 158);
        if (m_pDayLabel)
            m_pDayLabel->setColor(grey);
        if (m_pPlanAmtLabel)
            m_pPlanAmtLabel->setColor(grey);
        // About half opacity; the sprite is made visible further down, and only when the reward is
        // not gold.
        if (m_pChipSprite)
            m_pChipSprite->setOpacity(127);
    }
    else if (dayIndex == consecutiveDays)
    {
        const std::string today =
            "media/" + Config::s_strCommonImgFolderName + "/popup/12a_dailyLoginReword/daily_bar_today.png";
        QVTemplate::utils::CCommonUtil::SetSpriteTexture(m_pBackgroundSprite, today, "");
        if (m_pDayLabel)
            m_pDayLabel->setColor(engine::Color3B(46, 44, 41));
        if (m_pPlanAmtLabel)
            m_pPlanAmtLabel->setColor(white);
        if (m_pTodayLabel)
            m_pTodayLabel->setVisible(true);
    }
    else
    {
        if (m_pPlanAmtLabel)
            m_pPlanAmtLabel->setColor(white);
        if (dayIndex == consecutiveDays + 1 && m_pNextLabel)
            m_pNextLabel->setVisible(true);
    }
    if (m_pDayLabel)
        m_pDayLabel->setString("Day " + std::to_string(dayIndex));
    // A null bonus yields "0 Chips" with the chip icon.
    const int quantity = bonus.isNull() ? 0 : bonus->GetRwdQty();
    const bool gold = !bonus.isNull() && bonus->GetRwdType() == kGoldReward;
    if (m_pPlanAmtLabel)
        m_pPlanAmtLabel->setString(std::to_string(quantity) + (gold ? " Gold" : " Chips"));
    if (gold && m_pGoldSprite)
        m_pGoldSprite->setVisible(true);
    if (!gold && m_pChipSprite)
        m_pChipSprite->setVisible(true);
    return true;
}

bool CDailyBonusCellLayer::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // TodayLabel is the one node this class binds itself; other names are left to the base.
    ENGINE_BIND_MEMBER(target, name, node, "TodayLabel", QVTemplate::ui::CLabel, m_pTodayLabel);
    return CDailyBonusCellLayerAbstract::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace blackjack
