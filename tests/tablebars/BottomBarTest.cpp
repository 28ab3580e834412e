// The bottom bar in the table view: which panel is up after each call, the bet panel sliding at
// once and the action panels through the queue, and the pre-selection consumed on read.
#include "tablebars/BarsFixture.h"

#include "QVTemplate/storage/model/game/CChatMessageInfo.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "blackjack/ui/CBJBottomLayer.h"
#include "blackjack/ui/animation/CBJAnimationQueue.h"
#include "blackjack/ui/animation/event/CBJActionDelayTime.h"
#include "blackjack/ui/layer/CBJHeaderLayer.h"
#include "blackjack/ui/panel/CBJActionImmediatelyPanelLayer.h"
#include "blackjack/ui/panel/CBJActionPanelLayer.h"
#include "blackjack/ui/panel/CBJSetBetPanelLayer.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/MenuItemSprite.h"

#include <functional>

namespace
{

using namespace blackjack::ui;
// Short name for the two state columns of the case table.
typedef CBJBottomLayer::ELayerType State;

// Tests the bar inside the whole table view, so calls through the view, the controller and the
// animation queue are the real ones.
class BottomBarTest : public barstest::BarsTest
{
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        // Seated before the view is shown; these 5000 chips are the slider maximum that the tests
        // expect later.
        SeatUser(5000);
        ASSERT_NE(ShowView(), nullptr);
        // The view owns the bar, so this pointer is good only while the fixture's view lives.
        bottom = view->GetBottomLayer();
        ASSERT_NE(bottom, nullptr);
    }
    // The panels that are up (visible and at rest in place), as "bet", "pre", "now".
    std::vector<std::string> Up() const
    {
        std::vector<std::string> up;
        const std::pair<const char*, CBJBaseLayer*> panels[] = {{"bet", bottom->GetBetPanel()},
                                                                {"pre", bottom->GetPreSelectPanel()},
                                                                {"now", bottom->GetImmediatePanel()}};
        // Both conditions are needed. A panel that has slid out stays visible at (0, -200), and
        // one waiting for its turn in the queue is visible there too, so visibility alone would
        // count panels that are off their place.
        for (const auto& p : panels)
            if (p.second->isVisible() && p.second->getPosition().nearly(engine::Point(0, 0)))
                up.push_back(p.first);
        return up;
    }

    CBJBottomLayer* bottom = nullptr;
};

TEST_F(BottomBarTest, TheViewMakesBothBarsAndPassesItsCallsOn)
{
    EXPECT_EQ(bottom->getParent(), view);
    EXPECT_EQ(bottom->getZOrder(), 1);
    CBJHeaderLayer* header = view->GetHeaderLayer();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->getZOrder(), 1);
    EXPECT_TRUE(header->getPosition().nearly(engine::Point(0, 896)));
    EXPECT_EQ(bottom->GetCurrentState(), CBJBottomLayer::ELayerType_None);
    EXPECT_TRUE(Up().empty()) << "every panel starts hidden";
    EXPECT_FALSE(Enabled(bottom->GetImmediatePanel()->GetHitButton())) << "and allows nothing";

    view->ShowActionPanel(12, 1, false);
    // An action panel slides in through the queue, so the queue has to be played before the panel
    // counts as up.
    PlayQueue();
    EXPECT_EQ(Up(), std::vector<std::string>{"now"});
    EXPECT_EQ(bottom->GetImmediatePanel()->GetHandIndex(), 1);
    view->HideActionPanel(false);
    EXPECT_EQ(bottom->GetCurrentState(), CBJBottomLayer::ELayerType_None);

    view->ShowChangeBetPanel();
    // The bet panel does not use the queue; plain frames are enough for its slide.
    Frames(30);
    EXPECT_EQ(Up(), std::vector<std::string>{"bet"});
    EXPECT_EQ(bottom->GetBetPanel()->GetSlider()->getMaximumValue(), 5000.0f) << "its top is the user's chips";

    Poco::SharedPtr<QVTemplate::storage::CChatMessageInfo> line(new QVTemplate::storage::CChatMessageInfo());
    // The header joins name and message with a colon and a space, and takes the message's colour
    // for its label.
    line->SetName("Ann");
    line->SetMessage("nice hand");
    line->SetMessageColor({200, 10, 20});
    view->UpdateChatroomMessage(line);
    EXPECT_EQ(header->GetChatLabel()->getString(), "Ann: nice hand");
    EXPECT_EQ(header->GetChatLabel()->getColor(), engine::Color3B(200, 10, 20));
}

// Each case brings the bar to a starting state, makes one call and checks the two states at once,
// then the panels after the slides are done.
TEST_F(BottomBarTest, EachCallMovesTheBarAsItsStateTableSays)
{
    struct Case
    {
        const char* name;
        std::vector<std::function<void(CBJBottomLayer*)>> before;
        std::function<void(CBJBottomLayer*)> call;
        // The state in force and the one kept beside it. Under the bet panel the kept one is the
        // action panel to bring up next; after a change it can also be the state just left.
        State current, next;
        std::vector<std::string> up; // once every slide has played
    };
    // The calls are held as functions so that a case can list them as preparation or as the call
    // under test. Mask 15 and hand 0 are the same throughout.
    auto bet = [](CBJBottomLayer* b) { b->ShowBetPanel(); };
    auto unbet = [](CBJBottomLayer* b) { b->HideBetPanel(); };
    auto pre = [](CBJBottomLayer* b) { b->ShowActionPanel(15, 0, true); };
    auto now = [](CBJBottomLayer* b) { b->ShowActionPanel(15, 0, false); };
    auto hide = [](CBJBottomLayer* b) { b->HidePanel(true); };
    // Two neighbouring rows show the hand-over. Asking for pre-select under the bet panel leaves
    // the state at Bet and keeps PreSelect as next. Hiding the bet panel then swaps the two, and
    // "pre" is the panel on screen.
    const Case cases[] = {
        {"bet from none", {}, bet, CBJBottomLayer::ELayerType_Bet, CBJBottomLayer::ELayerType_None, {"bet"}},
        {"bet over the immediate panel", {now}, bet, CBJBottomLayer::ELayerType_Bet,
         CBJBottomLayer::ELayerType_Immediate, {"bet"}},
        {"bet hidden, nothing asked", {bet}, unbet, CBJBottomLayer::ELayerType_None, CBJBottomLayer::ELayerType_Bet,
         {}},
        {"action asked under the bet panel", {bet}, pre, CBJBottomLayer::ELayerType_Bet,
         CBJBottomLayer::ELayerType_PreSelect, {"bet"}},
        {"the asked panel follows the bet panel", {bet, pre}, unbet, CBJBottomLayer::ELayerType_PreSelect,
         CBJBottomLayer::ELayerType_Bet, {"pre"}},
        {"pre-select from none", {}, pre, CBJBottomLayer::ELayerType_PreSelect, CBJBottomLayer::ELayerType_None,
         {"pre"}},
        {"pre-select to immediate", {pre}, now, CBJBottomLayer::ELayerType_Immediate,
         CBJBottomLayer::ELayerType_PreSelect, {"now"}},
        {"hide an action panel", {now}, hide, CBJBottomLayer::ELayerType_None, CBJBottomLayer::ELayerType_None, {}},
        {"hide under the bet panel forgets the asked panel", {bet, now}, hide, CBJBottomLayer::ELayerType_Bet,
         CBJBottomLayer::ELayerType_None, {"bet"}},
        {"hide with nothing up", {}, hide, CBJBottomLayer::ELayerType_None, CBJBottomLayer::ELayerType_None, {}},
        {"bet twice", {bet}, bet, CBJBottomLayer::ELayerType_Bet, CBJBottomLayer::ELayerType_None, {"bet"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one bar, so it is brought back first. The bet panel goes before the
        // others because hiding it can bring up an action panel that was asked for under it, and
        // HidePanel then takes that one down.
        bottom->HideBetPanel();
        bottom->HidePanel(false);
        bottom->ExitState(false);
        PlayQueue();
        for (const auto& step : c.before)
            step(bottom);
        PlayQueue();
        // Both waits are needed: the queue carries the action panels' slides, the frames the bet
        // panel's.
        Frames(30);
        c.call(bottom);
        // Read before the queue plays, since the states change with the call itself and the screen
        // follows later.
        EXPECT_EQ(bottom->GetCurrentState(), c.current);
        EXPECT_EQ(bottom->GetNextState(), c.next);
        PlayQueue();
        Frames(30);
        EXPECT_EQ(Up(), c.up);
    }
}

TEST_F(BottomBarTest, TheBetPanelSlidesAtOnceAndAnActionPanelWaitsForItsTurnInTheQueue)
{
    // Five seconds of delay at the head of the queue hold back whatever is pushed after it, which
    // shows which slides go through the queue.
    controller->PushAction(CBJActionDelayTime::Create(5.0f)); // the table still playing
    Frames(1);
    bottom->ShowBetPanel();
    CBJBaseLayer* betPanel = bottom->GetBetPanel();
    EXPECT_TRUE(betPanel->isVisible());
    // The slide starts 200 below the resting place, with the panel already visible.
    EXPECT_TRUE(betPanel->getPosition().nearly(engine::Point(0, -200)));
    Advance(0.4);
    EXPECT_TRUE(betPanel->getPosition().nearly(engine::Point(0, 0))) << "not held by the queue";

    // The request is only remembered while the bet panel is up; hiding that panel below is what
    // acts on it.
    bottom->ShowActionPanel(12, 0, false);
    EXPECT_TRUE(Up() == std::vector<std::string>{"bet"}) << "nothing changes on screen";
    bottom->HideBetPanel();
    Advance(0.4);
    EXPECT_TRUE(betPanel->getPosition().nearly(engine::Point(0, -200))) << "slid out at once";
    EXPECT_TRUE(betPanel->isVisible()) << "a panel slid out stays visible";
    CBJBaseLayer* immediate = bottom->GetImmediatePanel();
    EXPECT_TRUE(immediate->isVisible());
    EXPECT_TRUE(immediate->getPosition().nearly(engine::Point(0, -200))) << "its slide waits behind the table";
    // The buttons follow the mask before the slide has played: 12 allows hit and not split.
    EXPECT_TRUE(Enabled(bottom->GetImmediatePanel()->GetHitButton()));
    EXPECT_FALSE(Enabled(bottom->GetImmediatePanel()->GetSplitButton()));
    PlayQueue();
    EXPECT_TRUE(immediate->getPosition().nearly(engine::Point(0, 0)));

    // Pre-select to immediate: the pre-select panel goes at once, the other slides in its turn.
    bottom->HidePanel(false);
    // The panel from the first half is put away first, so this starts from no panel and the later
    // switch is from pre-select to immediate.
    bottom->ShowActionPanel(15, 0, true);
    PlayQueue();
    ASSERT_EQ(Up(), std::vector<std::string>{"pre"});
    // The first delay has been played out by now, so the queue is blocked again for the second
    // half.
    controller->PushAction(CBJActionDelayTime::Create(5.0f));
    Frames(1);
    bottom->ShowActionPanel(15, 1, false);
    EXPECT_FALSE(bottom->GetPreSelectPanel()->isVisible());
    EXPECT_TRUE(immediate->getPosition().nearly(engine::Point(0, -200)));
    PlayQueue();
    EXPECT_EQ(Up(), std::vector<std::string>{"now"});
}

// A repeated request for the panel already up is dropped whole, so neither its mask nor its hand
// replaces the first ones.
TEST_F(BottomBarTest, AskingForTheSamePanelTwiceKeepsTheFirstMaskAndHand)
{
    bottom->ShowActionPanel(12, 0, false);
    bottom->ShowActionPanel(15, 2, false);
    EXPECT_EQ(bottom->GetButtonMask(), 12);
    EXPECT_EQ(bottom->GetHandIndex(), 0);
    EXPECT_FALSE(Enabled(bottom->GetImmediatePanel()->GetSplitButton()));
    EXPECT_EQ(bottom->GetImmediatePanel()->GetHandIndex(), 0);
    // A request for the other panel is a real change, so the mask goes from 12 to 15 and split
    // becomes allowed.
    bottom->ShowActionPanel(15, 2, true);
    EXPECT_EQ(bottom->GetButtonMask(), 15);
    EXPECT_TRUE(Enabled(bottom->GetPreSelectPanel()->GetSplitButton()));
    EXPECT_TRUE(Enabled(bottom->GetImmediatePanel()->GetSplitButton())) << "both panels get the mask";
}

TEST_F(BottomBarTest, ThePreSelectionIsConsumedByItsReadAndByHidingThePanels)
{
    bottom->ShowActionPanel(15, 0, true);
    PlayQueue();
    ASSERT_TRUE(Tap(bottom->GetPreSelectPanel()->GetDoubleButton()));
    // Double reads as 3. The read also clears the mark, so the next one gives 9, the value for no
    // selection.
    EXPECT_EQ(bottom->GetSelectedValue(), 3);
    EXPECT_EQ(bottom->GetSelectedValue(), 9) << "read once";
    EXPECT_EQ(bottom->GetPreSelectPanel()->GetSelectedType(), CBJActionPanelLayer::EType_None);

    // A new mark is needed, as the reads above used up the first one; this time hiding the panel
    // clears it without a read.
    ASSERT_TRUE(Tap(bottom->GetPreSelectPanel()->GetHitButton()));
    bottom->HidePanel(true);
    EXPECT_EQ(bottom->GetSelectedValue(), 9) << "hiding clears the mark";
}

TEST_F(BottomBarTest, TheBetPanelsCloseButtonTakesItDownAndTheTurnPanelFollows)
{
    bottom->ShowBetPanel();
    Advance(0.4);
    // Asked while the bet panel is up, so the close button below has a next panel to hand over to.
    bottom->ShowActionPanel(12, 0, false);
    CBJSetBetPanelLayer* panel = bottom->GetBetPanel();
    ASSERT_TRUE(Tap(panel->GetPlusButton()));
    ASSERT_TRUE(Tap(panel->GetCloseButton()));
    EXPECT_EQ(bottom->GetCurrentState(), CBJBottomLayer::ELayerType_Immediate);
    PlayQueue();
    Frames(30);
    EXPECT_EQ(Up(), std::vector<std::string>{"now"});
    // The plus had moved the amount to 200, but close goes back to the confirmed 100 and writes
    // that to the view's label.
    EXPECT_EQ(view->GetChangeBetAmountLabel()->getString(), CBJBaseLayer::FormatBalance(100, 3));
}

TEST_F(BottomBarTest, SettingABetTakesTheBetPanelDownThroughTheViewController)
{
    view->ShowChangeBetPanel();
    Advance(0.4);
    bottom->ShowActionPanel(15, 0, true);
    CBJSetBetPanelLayer* panel = bottom->GetBetPanel();
    ASSERT_TRUE(Tap(panel->GetPlusButton()));
    // The press reaches the recording controller, which logs it and passes it to the base class.
    // That base call takes the bet panel down, and so the pre-select panel asked for under it
    // becomes current.
    ASSERT_TRUE(Tap(panel->GetSetBetButton()));
    EXPECT_EQ(recorder()->log, std::vector<std::string>{"OnBetAction 200"});
    EXPECT_EQ(bottom->GetCurrentState(), CBJBottomLayer::ELayerType_PreSelect);
    PlayQueue();
    Frames(30);
    EXPECT_EQ(Up(), std::vector<std::string>{"pre"});
    EXPECT_EQ(view->GetChangeBetAmountLabel()->getString(), CBJBaseLayer::FormatBalance(200, 3));
}

TEST_F(BottomBarTest, TheSetBetQuestionsOkBringsTheBetPanelUpToTheUsersChips)
{
    // ShowView has dismissed the popup raised on entry, so the test raises the question itself.
    view->ShowSetBetPopup(0);
    Advance(0.5);
    ASSERT_TRUE(TapNamed("OkBtn")) << PrintDump("set bet");
    Advance(0.5);
    EXPECT_EQ(Up(), std::vector<std::string>{"bet"});
    // The slider has the 5000 chips at its top, so this way in brings the maximum up to date too.
    EXPECT_EQ(bottom->GetBetPanel()->GetSlider()->getMaximumValue(), 5000.0f);
    EXPECT_TRUE(bottom->GetBetPanel()->GetToolTip()->isVisible());
}

} // namespace
