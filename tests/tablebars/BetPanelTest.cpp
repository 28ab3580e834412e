// The change-bet panel: steps of the minimum bet up to the user's chips, the whole chip stock at
// the top, the slider's reports, set bet and close.
#include "tablebars/BarsFixture.h"

#include "QVTemplate/ui/base/label/CLabel.h"
#include "blackjack/ui/panel/CBJSetBetPanelLayer.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <sstream>

namespace
{

using namespace blackjack::ui;

// Tests the panel alone under the holder, without the table view. Entering reads the minimum bet,
// so a test that changes the room does it before Open.
class BetPanelTest : public barstest::BarsTest
{
protected:
    // A fresh panel on the scene (entering reads the minimum bet), with the view's label.
    CBJSetBetPanelLayer* Open()
    {
        // Each call makes a new label, so the member follows the panel opened last.
        changeBetLabel = QVTemplate::ui::CLabel::create();
        auto* panel = CBJBaseLayer::MakeLayer<CBJSetBetPanelLayer>();
        panel->SetChangeBetValue(changeBetLabel);
        Place(panel);
        return panel;
    }
    // A drag of the thumb from the track's middle to the point worth `value`, or past the right
    // end when value is negative.
    static void Drag(CBJSetBetPanelLayer* panel, float value)
    {
        engine::ControlSlider* slider = panel->GetSlider();
        const float width = slider->getContentSize().width;
        const float min = slider->getMinimumValue(), max = slider->getMaximumValue();
        // Maps the value linearly onto the track: the minimum gives 0, the maximum the full width,
        // and a value halfway between them width / 2. A negative value is the signal for 20 units
        // past the right end.
        const float x = value < 0 ? width + 20 : (value - min) / (max - min) * width;
        const float y = slider->getContentSize().height / 2;
        engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
        // The points are worked out in the slider's own space and converted, since the touches are
        // sent in world coordinates.
        touches->touchBegan(slider->convertToWorldSpace(engine::Point(width / 2, y)));
        touches->touchMoved(slider->convertToWorldSpace(engine::Point(x, y)));
        touches->touchEnded(slider->convertToWorldSpace(engine::Point(x, y)));
    }
    // Runs one step of a script: "+", "-", "set", "close", "open" (the maximum brought up to
    // date, as the view does before showing), "drag>" (past the right end) or "dragN".
    void Do(CBJSetBetPanelLayer* panel, const std::string& op)
    {
        // "drag>" has to be matched before the general "drag" prefix, or std::stof would be given
        // ">" and throw. A failed ASSERT returns from this function only, so the calling test goes
        // on with its next step.
        if (op == "+")
            ASSERT_TRUE(Tap(panel->GetPlusButton()));
        else if (op == "-")
            ASSERT_TRUE(Tap(panel->GetReduceButton()));
        else if (op == "set")
            ASSERT_TRUE(Tap(panel->GetSetBetButton()));
        else if (op == "close")
            ASSERT_TRUE(Tap(panel->GetCloseButton()));
        else if (op == "open")
            panel->UpdateMaximumBetValue();
        else if (op == "drag>")
            Drag(panel, -1);
        else if (op.compare(0, 4, "drag") == 0)
            Drag(panel, std::stof(op.substr(4)));
        else
            FAIL() << "no such step " << op;
    }

    QVTemplate::ui::CLabel* changeBetLabel = nullptr;
};

TEST_F(BetPanelTest, EnteringStartsAtTheMinimumBetWithTheTooltipUp)
{
    CBJSetBetPanelLayer* panel = Open();
    EXPECT_EQ(panel->GetMinBet(), 100);
    EXPECT_EQ(panel->GetCurrentAmount(), 100);
    EXPECT_EQ(panel->GetConfirmedBet(), 100);
    EXPECT_EQ(panel->GetBetValue(), CBJBaseLayer::FormatBalance(100, 3));
    EXPECT_TRUE(panel->GetToolTip()->isVisible());
    ASSERT_NE(panel->GetSlider(), nullptr);
    EXPECT_EQ(panel->GetSlider()->getParent(), Named("SliderLayer"));
    // Until "open" brings the maximum up to date, the top equals the minimum bet. The lower end
    // sits one chip below it, which leaves a range of 1 rather than 0.
    EXPECT_EQ(panel->GetSlider()->getMaximumValue(), 100.0f);
    EXPECT_EQ(panel->GetSlider()->getMinimumValue(), 99.0f);
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member binds";
}

// Each case is a script of steps with the amount expected after each one. The amount, its
// formatted text and the tooltip are checked after every step, so a failure shows at the step that
// caused it.
TEST_F(BetPanelTest, StepsOfTheMinimumBetUpToTheChipsWithTheWholeStockAtTheTop)
{
    struct Case
    {
        const char* name;
        long long chips; // negative: the user has no seat in the table copy
        std::vector<std::pair<std::string, long long>> steps; // step, amount after it
    };
    // The amounts after nine presses of plus from 100: 200 for i = 1, up to 1000 for i = 9.
    std::vector<std::pair<std::string, long long>> nineUp;
    for (int i = 1; i <= 9; ++i)
        nineUp.emplace_back("+", 100 + 100 * i);
    // Takes the head by value, so joining scripts leaves nineUp unchanged for the next case.
    auto with = [&](std::vector<std::pair<std::string, long long>> head,
                    const std::vector<std::pair<std::string, long long>>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // With 1050 chips, a plus at 1000 would reach 1100 and is cut to 1050. The minus from there
    // goes to 1000, the nearest whole step below, and not to 950. With 1000 chips the top is
    // itself a whole step, so minus gives 900. A drag to 537 rounds down to 500.
    const Case cases[] = {
        {"1,050 chips: the stock is the step past 1,000", 1050,
         with(with({{"open", 100}}, nineUp), {{"+", 1050}, {"-", 1000}, {"-", 900}})},
        {"1,000 chips: minus from the top is one step", 1000, with(with({{"open", 100}}, nineUp), {{"-", 900}})},
        {"dragging to the end takes the stock, to 537 the step below", 1050,
         {{"open", 100}, {"drag>", 1050}, {"drag537", 500}, {"drag>", 1050}, {"-", 1000}}},
        {"minus at the minimum stays", 1050, {{"open", 100}, {"-", 100}}},
        {"plus with only the minimum stays", 100, {{"open", 100}, {"+", 100}}},
        {"no seat: the top is 100", -1, {{"open", 100}, {"+", 100}, {"drag>", 100}}},
        {"a plus past the top lands on it", 250, {{"open", 100}, {"+", 200}, {"+", 250}, {"+", 250}, {"-", 200}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.chips >= 0)
            SeatUser(c.chips);
        else
            controller->GetGameInfo()->RemovePlayer(100);
        // Opened after the seat is changed, so each case starts with a new panel at the minimum
        // bet and its own chips.
        CBJSetBetPanelLayer* panel = Open();
        for (const auto& step : c.steps)
        {
            SCOPED_TRACE(step.first);
            Do(panel, step.first);
            EXPECT_EQ(panel->GetCurrentAmount(), step.second);
            EXPECT_EQ(panel->GetBetValue(), CBJBaseLayer::FormatBalance(step.second, 3));
            EXPECT_TRUE(panel->GetToolTip()->isVisible());
        }
        // Moving the amount reports nothing to the controller; that is left to the set button.
        EXPECT_TRUE(recorder()->log.empty());
        panel->removeFromParent();
    }
}

// Follows two amounts: the one being chosen, and the confirmed one that close goes back to.
TEST_F(BetPanelTest, SetBetReportsAndCloseGoesBackToTheLastSetAmount)
{
    SeatUser(1050);
    CBJSetBetPanelLayer* panel = Open();
    // Two steps up from 100 give the 300 that is reported below.
    for (const char* op : {"open", "+", "+"})
        Do(panel, op);
    Do(panel, "set");
    EXPECT_EQ(recorder()->log, std::vector<std::string>{"OnBetAction 300"});
    EXPECT_EQ(panel->GetConfirmedBet(), 300);
    EXPECT_FALSE(panel->GetToolTip()->isVisible());
    EXPECT_EQ(changeBetLabel->getString(), CBJBaseLayer::FormatBalance(300, 3));

    // Four more steps reach 700 but are not confirmed, so close has to bring back 300 in the
    // amount, its text and the view's label.
    for (const char* op : {"+", "+", "+", "+"})
        Do(panel, op);
    EXPECT_EQ(panel->GetCurrentAmount(), 700);
    Do(panel, "close");
    EXPECT_EQ(panel->GetCurrentAmount(), 300);
    EXPECT_EQ(panel->GetBetValue(), CBJBaseLayer::FormatBalance(300, 3));
    EXPECT_EQ(changeBetLabel->getString(), CBJBaseLayer::FormatBalance(300, 3));
    EXPECT_FALSE(panel->GetToolTip()->isVisible());
    EXPECT_EQ(recorder()->log.size(), 1u) << "close reports no bet";

    recorder()->log.clear();
    Do(panel, "drag>");
    Do(panel, "set");
    // The whole stock is reported although 1050 is no multiple of 100.
    EXPECT_EQ(recorder()->log, std::vector<std::string>{"OnBetAction 1050"});
    EXPECT_EQ(changeBetLabel->getString(), "1.05K");

    // Reopened after the user lost chips: the amount is capped at what he has now.
    SeatUser(800);
    // The new stock is seated before this step, because the step is what reads it: the confirmed
    // 1050 becomes 800.
    Do(panel, "open");
    EXPECT_EQ(panel->GetCurrentAmount(), 800);
}

TEST_F(BetPanelTest, ATopBelowTheMinimumBetStillBetsTheMinimumNotZero)
{
    // Raised before Open, so that the panel enters with 1000 and not with the fixture's 100.
    room->GetMinBet() = 1000;
    struct Case
    {
        const char* name;
        long long chips; // negative: no seat in the table copy yet (its top is 100)
    };
    for (const Case& c : {Case{"no seat known yet", -1}, Case{"chips short of the minimum", 400}})
    {
        SCOPED_TRACE(c.name);
        recorder()->log.clear();
        if (c.chips >= 0)
            SeatUser(c.chips);
        else
            controller->GetGameInfo()->RemovePlayer(100);
        CBJSetBetPanelLayer* panel = Open();
        Do(panel, "open");
        // The top would be 100 without a seat and 400 with the short stock. In both cases the
        // minimum of 1000 wins.
        EXPECT_EQ(panel->GetCurrentAmount(), 1000);
        // Neither a plus nor a drag past the end moves the amount, as the lowest bet is also the
        // highest here.
        Do(panel, "+");
        Do(panel, "drag>");
        EXPECT_EQ(panel->GetCurrentAmount(), 1000);
        Do(panel, "set");
        EXPECT_EQ(recorder()->log, std::vector<std::string>{"OnBetAction 1000"});
        panel->removeFromParent();
    }
}

TEST_F(BetPanelTest, AStockBeyondTheSlidersPrecisionIsBetWholeAndNeverAboveIt)
{
    // Floats of this size are 512 apart, and the nearest one to this stock is 5000000000, so an
    // amount taken straight from the slider would lose 123 chips.
    const long long chips = 5000000123LL; // a float holds it only to a few hundred chips
    room->GetMinBet() = 1000;
    SeatUser(chips);
    CBJSetBetPanelLayer* panel = Open();
    Do(panel, "open");
    Do(panel, "drag>");
    EXPECT_EQ(panel->GetCurrentAmount(), chips);
    Do(panel, "+");
    EXPECT_EQ(panel->GetCurrentAmount(), chips);
    Do(panel, "-");
    // The last multiple of 1000 below the stock, only 123 chips down, not a full 1000.
    EXPECT_EQ(panel->GetCurrentAmount(), 5000000000LL);
    Do(panel, "+");
    Do(panel, "set");
    EXPECT_EQ(recorder()->log, std::vector<std::string>{"OnBetAction " + std::to_string(chips)});
    // The float cannot hold 4999999000 exactly, and the drag goes through a point on the track as
    // well. So the checks ask for a whole step within the stock and not for one exact amount.
    Drag(panel, 4999999000.0f);
    EXPECT_LE(panel->GetCurrentAmount(), chips);
    EXPECT_EQ(panel->GetCurrentAmount() % 1000, 0);
}

TEST_F(BetPanelTest, APanelEnteredWithoutARoomStepsByOneChipAndDividesByNothing)
{
    // The room is taken away before Open because entering reads it. The minimum bet is then 0,
    // which cannot serve as a step, so the minus below moves by one chip, from 500 to 499.
    controller->GetGameInfo()->SetRoom(Poco::AutoPtr<blackjack::storage::CBJRoom>());
    SeatUser(500);
    CBJSetBetPanelLayer* panel = Open();
    EXPECT_EQ(panel->GetMinBet(), 0);
    Do(panel, "open");
    Do(panel, "drag>");
    EXPECT_EQ(panel->GetCurrentAmount(), 500);
    Do(panel, "-");
    EXPECT_EQ(panel->GetCurrentAmount(), 499);
    Do(panel, "drag250");
    // The value passes through a float position on the track, so one chip either way is accepted.
    EXPECT_GE(panel->GetCurrentAmount(), 249);
    EXPECT_LE(panel->GetCurrentAmount(), 251);
}

TEST_F(BetPanelTest, TheCloseButtonsMenuAnswersBeforeItsPeers)
{
    CBJSetBetPanelLayer* panel = Open();
    auto* menu = dynamic_cast<engine::Layer*>(panel->GetCloseButton()->getParent());
    ASSERT_NE(menu, nullptr);
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    int closeMenu = 0, otherMenu = 0;
    ASSERT_TRUE(touches->getPriority(menu, closeMenu));
    auto* other = dynamic_cast<engine::Layer*>(panel->GetPlusButton()->getParent());
    ASSERT_TRUE(touches->getPriority(other, otherMenu));
    // The smaller number is asked first, so the close button's menu gets a touch ahead of the menu
    // that holds plus.
    EXPECT_EQ(closeMenu, otherMenu - 1);
}

} // namespace
