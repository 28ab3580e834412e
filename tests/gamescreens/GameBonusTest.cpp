// The game's bonus views: the daily bonus days against the consecutive days, and the multi-hour
// popup's claim text and banner.
#include "popups/PopupTest.h"

#include "QVTemplate/storage/model/bonus/CBonus.h"
#include "QVTemplate/storage/model/bonus/CMhourBonus.h"
#include "QVTemplate/storage/model/user/CUserBonus.h"
#include "QVTemplate/storage/model/user/CUserMhourBonus.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "blackjack/ui/bonus/CBJMhourBonusPopup.h"
#include "blackjack/ui/bonus/CDailyBonusCellLayer.h"
#include "engine/nodes/Sprite.h"

#include <string>
#include <utility>
#include <vector>

namespace
{

using blackjack::ui::CDailyBonusCellLayer;

// Feeds hand-built bonus models to the daily bonus cell and to the multi-hour popup, then reads
// the resulting widgets back. Both tests run over a table of cases: each case builds its own
// bonus, creates the view through the game's factory and compares labels, visibility and opacity.
// The fixture adds nothing to PopupTest. In the daily test the cases also share one user, whose
// consecutive day stays the same throughout.
class GameBonusTest : public popuptest::PopupTest
{
};

TEST_F(GameBonusTest, DaysAreDrawnCollectedTodayOrNextAgainstTheConsecutiveDays)
{
    struct Case
    {
        int day;
        int rewardType;
        bool tick, today, next;
        // A negative value means the colour is not checked, as for days 4 and 6.
        int dayRed;         // DayLabel's red
        int chipOpacity;
        const char* amount;
    };
    // All cases are measured against consecutive day 3. Days 1 and 2 lie before it and get the
    // tick, day 3 is today, day 4 is next, and day 6 is too far ahead for any of the three marks.
    const Case cases[] = {
        {1, 0, true, false, false, 159, 127, "500 Chips"},
        {2, 1, true, false, false, 159, 127, "500 Gold"}, // dimmed chips only; the gold stays
        {3, 0, false, true, false, 46, 255, "500 Chips"},
        {4, 0, false, false, true, -1, 255, "500 Chips"},
        {6, 1, false, false, false, -1, 255, "500 Gold"},
    };
    Poco::SharedPtr<QVTemplate::storage::CUserBonus> user(new QVTemplate::storage::CUserBonus());
    // Set once before the loop, because the expectations of all the cases are worked out from this
    // value.
    user->SetConDay(3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.day);
        Poco::SharedPtr<QVTemplate::storage::CBonus> bonus(new QVTemplate::storage::CBonus());
        bonus->SetRwdType(c.rewardType);
        bonus->SetRwdQty(500);
        // The factory returns a more general type, and the cast gives null for a wrong kind of
        // cell, so the assert below stops the test before any getter is used.
        auto* cell = dynamic_cast<CDailyBonusCellLayer*>(blackjack::ui::CreateBJDailyBonusCell(bonus, c.day, user));
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->GetTodayLabel(), nullptr);
        EXPECT_EQ(cell->GetTickIcon()->isVisible(), c.tick);
        EXPECT_EQ(cell->GetTodayLabel()->isVisible(), c.today);
        EXPECT_EQ(cell->GetNextLabel()->isVisible(), c.next);
        if (c.dayRed >= 0)
        {
            EXPECT_EQ(cell->GetDayLabel()->getColor().r, c.dayRed);
        }
        // The chip's opacity is checked for gold rewards too: day 2 pays gold, yet its chip sprite
        // is at 127 because the day is collected. The gold sprite stays at 255 in all the cases.
        EXPECT_EQ(cell->GetChipSprite()->getOpacity(), c.chipOpacity);
        EXPECT_EQ(cell->GetGoldSprite()->getOpacity(), 255);
        // Reward type 1 is what brings up the gold sprite; the cases with type 0 expect it hidden.
        EXPECT_EQ(cell->GetGoldSprite()->isVisible(), c.rewardType == 1);
        EXPECT_EQ(cell->GetDayLabel()->getString(), "Day " + std::to_string(c.day));
        EXPECT_EQ(cell->GetPlanAmtLabel()->getString(), c.amount);
        EXPECT_EQ(cell->getContentSize().width, 535);
    }
}

TEST_F(GameBonusTest, TheMultiHourClaimButtonStatesTheTotalAndTheBannerFollowsTheBuyButton)
{
    struct Case
    {
        std::vector<std::pair<int, int>> items; // source, reward
        const char* claim;
        bool bought;
    };
    // The claim text adds up the rewards whatever their source: 1200 + 300 gives 1500, and 1000 +
    // 2500 gives 3500. An empty list still gives a text, with 0. Only the last case has a step of
    // source 2, and that is what counts as bought.
    const Case cases[] = {
        {{}, "Claim Total 0 Chips Now", false},
        {{{0, 1200}, {1, 300}}, "Claim Total 1500 Chips Now", false},
        {{{0, 1000}, {2, 2500}}, "Claim Total 3500 Chips Now", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.claim);
        Poco::SharedPtr<QVTemplate::storage::CUserMhourBonus> bonus(new QVTemplate::storage::CUserMhourBonus());
        for (const auto& item : c.items)
        {
            Poco::SharedPtr<QVTemplate::storage::CMhourBonus> step(new QVTemplate::storage::CMhourBonus());
            step->SetSrc(item.first);
            step->SetSrcQty(1);
            step->SetRwdQty(item.second);
            bonus->GetMhourBonusList()->push_back(step);
        }
        // The second argument is a null bonus list, so the popup has to be built, banner and buy
        // button included, without one.
        QVTemplate::ui::CMhourBonusPopupAbstract* popup =
            blackjack::ui::CBJMhourBonusPopup::MakePopup(bonus, QVTemplate::storage::CBonusListPtr());
        // A null popup also casts to null, so the single assert covers both a failed build and a
        // popup of the wrong class.
        auto* bj = dynamic_cast<blackjack::ui::CBJMhourBonusPopup*>(popup);
        ASSERT_NE(bj, nullptr);
        ASSERT_NE(bj->GetClaimButton(), nullptr);
        EXPECT_EQ(bj->GetClaimButton()->getName(), "ClaimButton") << "the layout's own claim button";
        EXPECT_EQ(bj->GetClaimButton()->getTag(), 1001) << "it claims";
        ASSERT_NE(bj->GetClaimButton()->GetNormalLabel(), nullptr);
        EXPECT_EQ(bj->GetClaimButton()->GetNormalLabel()->getString(), c.claim);
        ASSERT_NE(bj->GetBannerLayer(), nullptr);
        ASSERT_NE(bj->GetBuyPackageBtn(), nullptr);
        // The buy button and the banner go away together once a source 2 step is in the list; with
        // no steps at all both are shown.
        EXPECT_EQ(bj->GetBuyPackageBtn()->isVisible(), !c.bought);
        EXPECT_EQ(bj->GetBannerLayer()->isVisible(), !c.bought) << "the banner follows the buy button";
        EXPECT_TRUE(MessageBoxTitles().empty()) << "every member of the layout binds";
    }
}

} // namespace
