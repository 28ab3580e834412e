// The two rows of decision buttons: which the mask enables, what the immediate panel reports,
// and how the pre-select panel marks, unmarks and shows its mark.
#include "tablebars/BarsFixture.h"

#include "QVTemplate/ui/base/label/CLabel.h"
#include "blackjack/ui/CBJBottomLayer.h"
#include "blackjack/ui/panel/CBJActionImmediatelyPanelLayer.h"
#include "blackjack/ui/panel/CBJActionPanelLayer.h"
#include "blackjack/ui/panel/CBJSetBetPanelLayer.h"
#include "blackjack/ui/layer/CBJHeaderLayer.h"
#include "engine/layout/LayoutChecker.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/media/SpriteFrame.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/MenuItemSprite.h"

namespace
{

using namespace blackjack::ui;
using barstest::BarsTest;

// Adds nothing to the shared fixture; the separate name groups these tests and gives each one a
// fresh BarsTest setup.
class ActionPanelTest : public BarsTest
{
};

// The picture a button's face shows, and the caption on it.
engine::Texture2D* FaceTexture(engine::Node* face)
{
    // The cast gives null both for a null face and for a node that is not a sprite, so callers may
    // pass a button's image without checking it first.
    auto* sprite = dynamic_cast<engine::Sprite*>(face);
    return sprite ? sprite->getTexture() : nullptr;
}

// Looks only at the direct children of the face and returns the first label found, or null if
// there is none. Tests therefore assert the result once before reading its text or colour.
QVTemplate::ui::CLabel* Caption(engine::Node* face)
{
    if (!face)
        return nullptr;
    for (engine::Node* child : face->getChildren())
        if (auto* label = dynamic_cast<QVTemplate::ui::CLabel*>(child))
            return label;
    return nullptr;
}

TEST_F(ActionPanelTest, TheBarsLayoutsPassTheCheckerAndBindEveryName)
{
    // Each problem is recorded as a non-fatal failure with its layout path, so one run lists the
    // problems of all four layouts.
    for (const char* path : {CBJActionImmediatelyPanelLayer::kCCBPath, CBJActionPanelLayer::kCCBPath,
                             CBJSetBetPanelLayer::kCCBPath, CBJHeaderLayer::kCCBPath})
        for (const std::string& problem :
             engine::LayoutChecker::check(path, engine::NodeLoaderLibrary::getShared()))
            ADD_FAILURE() << path << ": " << problem;
    auto* immediate = CBJBaseLayer::MakeLayer<CBJActionImmediatelyPanelLayer>();
    auto* preSelect = CBJBaseLayer::MakeLayer<CBJActionPanelLayer>();
    // Both panels are dereferenced right below, so a failed load has to end the test here.
    ASSERT_TRUE(immediate && preSelect);
    for (engine::Node* button : {immediate->GetSplitButton(), immediate->GetDoubleButton(), immediate->GetHitButton(),
                                 immediate->GetStandButton(), preSelect->GetSplitButton(),
                                 preSelect->GetDoubleButton(), preSelect->GetHitButton(), preSelect->GetStandButton()})
        EXPECT_NE(button, nullptr);
    ASSERT_NE(preSelect->GetNormalFrame(), nullptr);
    ASSERT_NE(preSelect->GetPressedFrame(), nullptr);
    // Marking a button swaps these two frames between its faces, so unequal widths would make the
    // button change size when marked.
    EXPECT_EQ(preSelect->GetNormalFrame()->getRect().size.width, preSelect->GetPressedFrame()->getRect().size.width);
    EXPECT_TRUE(MessageBoxTitles().empty());
}

TEST_F(ActionPanelTest, TheMaskEnablesSplitDoubleStandAndHitByBitsOneTwoFourAndEight)
{
    struct Case
    {
        int mask;
        // The columns do not follow the bit order: stand is bit 4 and hit is bit 8, yet hit comes
        // first here.
        bool split, dbl, hit, stand;
    };
    // For example 13 is 8 + 4 + 1, so hit, stand and split are on and double, bit 2, is off. In 16
    // + 4 the 16 belongs to no button and must be ignored, which leaves stand alone.
    const Case cases[] = {
        {0, false, false, false, false},  {15, true, true, true, true},   {12, false, false, true, true},
        {1, true, false, false, false},   {2, false, true, false, false}, {4, false, false, false, true},
        {8, false, false, true, false},   {13, true, false, true, true},  {16 + 4, false, false, false, true},
    };
    auto* immediate = CBJBaseLayer::MakeLayer<CBJActionImmediatelyPanelLayer>();
    auto* preSelect = CBJBaseLayer::MakeLayer<CBJActionPanelLayer>();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mask);
        immediate->Show(15, 0); // every button on first: Show must also turn buttons off
        immediate->Show(c.mask, 1);
        preSelect->Show(15, 0);
        preSelect->Show(c.mask, 1);
        EXPECT_EQ(Enabled(immediate->GetSplitButton()), c.split);
        EXPECT_EQ(Enabled(immediate->GetDoubleButton()), c.dbl);
        EXPECT_EQ(Enabled(immediate->GetHitButton()), c.hit);
        EXPECT_EQ(Enabled(immediate->GetStandButton()), c.stand);
        EXPECT_EQ(Enabled(preSelect->GetSplitButton()), c.split);
        EXPECT_EQ(Enabled(preSelect->GetDoubleButton()), c.dbl);
        EXPECT_EQ(Enabled(preSelect->GetHitButton()), c.hit);
        EXPECT_EQ(Enabled(preSelect->GetStandButton()), c.stand);
    }
}

// In a reported line the first number is the decision and the second is the hand index last given
// to Show.
TEST_F(ActionPanelTest, AnImmediatePressReportsItsDecisionForTheShownHand)
{
    auto* panel = CBJBaseLayer::MakeLayer<CBJActionImmediatelyPanelLayer>();
    Place(panel);
    struct Case
    {
        engine::Node* button;
        const char* reported;
    };
    // Decision codes are not mask bits: hit is enabled by bit 8 but reports 2, and stand is
    // enabled by bit 4 but reports 0.
    const Case cases[] = {
        {panel->GetSplitButton(), "OnAction 1/1"},
        {panel->GetDoubleButton(), "OnAction 3/1"},
        {panel->GetHitButton(), "OnAction 2/1"},
        {panel->GetStandButton(), "OnAction 0/1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reported);
        // The whole log is compared below, so it must start empty for each button; this also
        // proves that one tap gives exactly one report.
        recorder()->log.clear();
        panel->Show(15, 1);
        ASSERT_TRUE(Tap(c.button));
        EXPECT_EQ(recorder()->log, std::vector<std::string>{c.reported});
    }
    // Show(13, 1): split allowed, double not.
    recorder()->log.clear();
    panel->Show(13, 1);
    // The result of this tap is not asserted because the button is disabled; what counts is that
    // the log holds only the split report afterwards.
    Tap(panel->GetDoubleButton());
    Tap(panel->GetSplitButton());
    EXPECT_EQ(recorder()->log, std::vector<std::string>{"OnAction 1/1"}) << "a disabled button reports nothing";
    EXPECT_TRUE(panel->isVisible()) << "Show leaves visibility alone";
}

TEST_F(ActionPanelTest, AnImmediatePanelWithNoTableAbovePressesIntoNothing)
{
    auto* panel = CBJBaseLayer::MakeLayer<CBJActionImmediatelyPanelLayer>();
    // Added straight to the running scene instead of through Place, so no ancestor is there to
    // receive the decision.
    Running()->addChild(panel);
    Frames(2);
    panel->Show(15, 0);
    // The tap itself must succeed, otherwise the empty log would only show that the button was
    // missed.
    EXPECT_TRUE(Tap(panel->GetHitButton()));
    EXPECT_TRUE(recorder()->log.empty());
}

TEST_F(ActionPanelTest, APreSelectPressMarksOneDecisionAndASecondPressUnmarksIt)
{
    auto* panel = CBJBaseLayer::MakeLayer<CBJActionPanelLayer>();
    Place(panel);
    panel->Show(15, 0);
    // 9 means that nothing is marked. Zero cannot serve for that, since it is the code for stand.
    EXPECT_EQ(panel->GetSelectedValue(), 9);

    ASSERT_TRUE(Tap(panel->GetHitButton()));
    EXPECT_EQ(panel->GetSelectedValue(), 2);
    ASSERT_TRUE(Tap(panel->GetStandButton()));
    EXPECT_EQ(panel->GetSelectedValue(), 0) << "the later press wins";
    EXPECT_EQ(panel->GetSelectedValue(), 0) << "reading keeps the mark";
    EXPECT_TRUE(recorder()->log.empty()) << "marks report nothing";

    // The marked button wears the pressed face with a black caption, white while pressed; the
    // button it replaced is back on its normal face with a white caption.
    engine::MenuItemSprite* stand = panel->GetStandButton();
    engine::MenuItemSprite* hit = panel->GetHitButton();
    // Marking swaps the faces: the normal image takes the pressed frame and the selected image
    // takes the normal one, so a marked button still changes look while held down.
    EXPECT_EQ(FaceTexture(stand->getNormalImage()), panel->GetPressedFrame()->getTexture());
    EXPECT_EQ(FaceTexture(stand->getSelectedImage()), panel->GetNormalFrame()->getTexture());
    ASSERT_NE(Caption(stand->getNormalImage()), nullptr);
    // The leading spaces are part of the caption and differ from button to button, so the
    // comparison is exact.
    EXPECT_EQ(Caption(stand->getNormalImage())->getString(), "      Stand");
    EXPECT_EQ(Caption(stand->getNormalImage())->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(Caption(stand->getSelectedImage())->getColor(), engine::Color3B(255, 255, 255));
    // Hit was marked first, so this shows that marking stand also restored the button that lost
    // the mark.
    EXPECT_EQ(FaceTexture(hit->getNormalImage()), panel->GetNormalFrame()->getTexture());
    ASSERT_NE(Caption(hit->getNormalImage()), nullptr);
    EXPECT_EQ(Caption(hit->getNormalImage())->getString(), "    Hit");
    EXPECT_EQ(Caption(hit->getNormalImage())->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(Caption(hit->getSelectedImage())->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(stand->getNormalImage()->getChildren().size(), 1u) << "one caption per face";

    // Mask 8 enables hit alone, so the marked stand button is now disabled.
    panel->Show(8, 0);
    EXPECT_EQ(panel->GetSelectedValue(), 0) << "a new mask keeps the mark, even on a disabled button";
    // Stand has to be enabled again before a second press can unmark it.
    panel->Show(15, 0);
    // The pointer taken earlier is still good: marking changes the button's images, not the button
    // itself.
    ASSERT_TRUE(Tap(stand));
    EXPECT_EQ(panel->GetSelectedValue(), 9);
    EXPECT_EQ(FaceTexture(stand->getNormalImage()), panel->GetNormalFrame()->getTexture());
}

TEST_F(ActionPanelTest, EachPreSelectButtonGivesItsOwnDecisionAndCaption)
{
    // Decisions use the same codes as the immediate panel's reports, but here they are read back
    // from the panel instead of being sent to the table.
    auto* panel = CBJBaseLayer::MakeLayer<CBJActionPanelLayer>();
    Place(panel);
    panel->Show(15, 0);
    struct Case
    {
        engine::MenuItemSprite* button;
        int decision;
        const char* caption;
    };
    const Case cases[] = {
        {panel->GetSplitButton(), 1, "    Split"},
        {panel->GetDoubleButton(), 3, "      Double"},
        {panel->GetHitButton(), 2, "    Hit"},
        {panel->GetStandButton(), 0, "      Stand"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(Tap(c.button));
        EXPECT_EQ(panel->GetSelectedValue(), c.decision);
        ASSERT_NE(Caption(c.button->getNormalImage()), nullptr);
        EXPECT_EQ(Caption(c.button->getNormalImage())->getString(), c.caption);
        // Clears the mark without a press. The value must return to 9 and the face to the normal
        // frame, so the next button also starts from an unmarked panel.
        panel->ResetAllValue();
        EXPECT_EQ(panel->GetSelectedValue(), 9);
        EXPECT_EQ(FaceTexture(c.button->getNormalImage()), panel->GetNormalFrame()->getTexture());
    }
    // Having no decision is a valid argument and gives an empty caption.
    EXPECT_EQ(CBJActionPanelLayer::GetLabelString(CBJActionPanelLayer::EType_None), "");
    panel->ResetAllValue(); // nothing marked: nothing to give back
    EXPECT_EQ(panel->GetSelectedValue(), 9);
}

} // namespace
