/*
 * Builds table widgets, most of them from one-node layout texts, and checks the values they end up
 * with and how they react to time and touches. Load turns a class name and a property list into a
 * node; Build instead creates a count-down button in code and puts it, within a menu and perhaps a
 * popup, into the running scene. The tests then advance the clock or send touches through the
 * dispatcher and count callback runs. RegisterLoader is called in SetUp, ahead of the layout
 * reading in the test bodies.
 */
#include "support/ScreenTest.h"

#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "app/RegisterLoader.h"
#include "blackjack/ui/label/CBJDefaultFontLabel.h"
#include "blackjack/ui/label/CBJNormalMenuItemLabel.h"
#include "blackjack/ui/widget/CBJButtonBlocker.h"
#include "blackjack/ui/widget/CBJCountDownButton.h"
#include "blackjack/ui/widget/CBJProgressTimer.h"
#include "engine/base/Director.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Layer.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <string>
#include <vector>

namespace
{

using namespace blackjack::ui;

class TableWidgetsTest : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterLoader();
    }

    // A layout of one node of the class, with the given properties (JSON list text).
    static engine::Node* Load(const std::string& cls, const std::string& properties = "[]")
    {
        // Both arguments are pasted in as they are, so they must already be valid inside JSON. For
        // CBJButtonBlocker with the default list the root becomes {"class": "CBJButtonBlocker",
        // "properties": []}.
        const std::string text = R"({"format": "felthaven-layout", "version": 1, "root": {"class": ")" + cls +
                                 R"(", "properties": )" + properties + "}}";
        engine::LayoutReader* reader = engine::LayoutReader::create();
        // The result is not checked here. Callers put it through dynamic_cast, where a null and a
        // node of another class both turn into null.
        return reader->readString(text, nullptr, cls);
    }
};

struct LabelCase
{
    const char* cls;
    float size;            // what the label must show; the file says 11
    engine::Color3B color; // the file says 1, 2, 3
    int opacity;           // the file says 7
};

TEST_F(TableWidgetsTest, LabelClassesKeepTheirDefaultsOverTheLayoutFile)
{
    // No class default in the table equals one of these values, so a result tells its source: 11,
    // 1/2/3 or 7 came from the file, anything else from the class.
    const std::string file = R"([["fontSize", "floatScale", 11], ["color", "color3", [1, 2, 3]],
                                 ["opacity", "byte", 7], ["string", "text", "x"]])";
    // The rows show which properties each class holds on to. CBJGreyLabel takes size 11 and
    // opacity 7 from the file but stays 178, 178, 178; the menu item and button labels keep size
    // and colour; only CBJTranslucentLabel keeps its opacity.
    const LabelCase cases[] = {
        {"CBJDefaultFontLabel", 11, {1, 2, 3}, 7},
        {"CBJGreyLabel", 11, {178, 178, 178}, 7},
        {"CBJYellowFontLabel", 11, {255, 186, 0}, 7},
        {"CBJTranslucentLabel", 11, {1, 2, 3}, 102},
        {"CBJDefaultMenuItemLabel", 25, {255, 255, 255}, 7},
        {"CBJNormalMenuItemLabel", 25, {255, 255, 255}, 7},
        {"CBJSelectedMenuItemLabel", 25, {0, 0, 0}, 7},
        {"CBJDisableMenuItemLabel", 25, {80, 80, 80}, 7},
        {"CBJ28MenuItemLabel", 28, {255, 255, 255}, 7},
        {"CBJSelected28MenuItemLabel", 28, {46, 44, 41}, 7},
        {"CBJ30ButtonLabel", 30, {255, 255, 255}, 7},
        {"CBJSelected30ButtonLabel", 30, {46, 44, 41}, 7},
    };
    for (const LabelCase& c : cases)
    {
        SCOPED_TRACE(c.cls);
        auto* label = dynamic_cast<QVTemplate::ui::CLabel*>(Load(c.cls, file));
        // A failed ASSERT leaves the whole test, so the rows after a class that does not load are
        // not checked.
        ASSERT_NE(label, nullptr);
        // The layout text names no font, so this one has to come from the label's own code.
        EXPECT_EQ(label->getFontName(), "media/fonts/Helvetica-Bold.ttf");
        EXPECT_FLOAT_EQ(label->getFontSize(), c.size);
        EXPECT_EQ(label->getColor().r, c.color.r);
        EXPECT_EQ(label->getColor().g, c.color.g);
        EXPECT_EQ(label->getColor().b, c.color.b);
        EXPECT_EQ(label->getOpacity(), c.opacity);
    }
    // One class name can yield an object of another class: the default menu item label must come
    // out as a CBJNormalMenuItemLabel or something derived from it.
    EXPECT_NE(dynamic_cast<CBJNormalMenuItemLabel*>(Load("CBJDefaultMenuItemLabel")), nullptr);
}

TEST_F(TableWidgetsTest, WidgetLoadersTakeTheirOwnProperties)
{
    auto* button =
        dynamic_cast<CBJCountDownButton*>(Load("CBJCountDownButton", R"([["Timeout", "float", 7.9]])"));
    ASSERT_NE(button, nullptr);
    // 7.9 becomes 7: the fraction is cut off, not rounded up to 8.
    EXPECT_EQ(button->GetTimeout(), 7);
    EXPECT_EQ(button->numberOfRunningActions(), 0u);
    EXPECT_EQ(button->getChildrenCount(), 0u) << "a preset starts no countdown";

    struct TypeCase
    {
        int type;
        engine::ProgressTimer::Type want;
    };
    // Of the numbers tried only 1 gives Radial. 0 and 2 both give Bar, so Bar is not tied to a
    // single number.
    for (TypeCase c :
         {TypeCase{1, engine::ProgressTimer::Type::Radial}, TypeCase{0, engine::ProgressTimer::Type::Bar},
          TypeCase{2, engine::ProgressTimer::Type::Bar}})
    {
        auto* timer = dynamic_cast<CBJProgressTimer*>(
            Load("CBJProgressTimer",
                 R"([["Type", "integer", )" + std::to_string(c.type) +
                     R"(], ["Percentage", "float", 42], ["ImgPath", "string", "media/blank.png"]])"));
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->getType(), c.want);
        EXPECT_FLOAT_EQ(timer->getPercentage(), 42);
        ASSERT_NE(timer->getSprite(), nullptr);
        // Neither value is in the layout text, and both are expected for the radial timer as well
        // as for the bars.
        EXPECT_EQ(timer->getMidpoint().x, 0.0f);
        EXPECT_EQ(timer->getBarChangeRate().y, 0.0f);
    }
    EXPECT_NE(dynamic_cast<CBJButtonBlocker*>(Load("CBJButtonBlocker")), nullptr);
}

// A button in a menu, optionally inside a popup, counting its presses.
struct CountDownRig
{
    // The node that was added to the scene: the popup if there is one, otherwise the menu.
    // Removing it takes the button off the stage too.
    engine::Node* holder = nullptr;
    CBJCountDownButton* button = nullptr;
    int presses = 0;
};

void Build(CountDownRig& rig, bool inPopup)
{
    rig.button = CBJCountDownButton::create();
    rig.button->setContentSize(engine::Size(100, 40));
    // The callback refers to the rig itself, so the rig must not be copied or go away while the
    // button can still be pressed.
    rig.button->setCallback([&rig](engine::Object*) { ++rig.presses; });
    engine::Menu* menu = engine::Menu::create();
    menu->addChild(rig.button);
    if (inPopup)
    {
        auto* popup = QVTemplate::ui::CBaseLayer::MakeLayer<QVTemplate::ui::CPopupLayer>();
        popup->addChild(menu);
        rig.holder = popup;
    }
    else
    {
        rig.holder = menu;
    }
    // Added last, so the button enters the stage with its menu and any popup already above it.
    engine::Director::getInstance()->getRunningScene()->addChild(rig.holder);
}

TEST_F(TableWidgetsTest, CountDownShowsEverySecondAndPressesItselfOnlyInsideAPopup)
{
    CountDownRig rig;
    Build(rig, true);
    rig.button->ShowCountDown(3);
    ASSERT_EQ(rig.button->getChildrenCount() > 0, true);
    // Searches two levels down, because the label sits in a badge that is a child of the button.
    // Gives null if no badge holds such a label.
    auto find = [&]() -> CBJDefaultFontLabel*
    {
        for (engine::Node* badge : rig.button->getChildren())
            for (engine::Node* n : badge->getChildren())
                if (auto* l = dynamic_cast<CBJDefaultFontLabel*>(n))
                    return l;
        return nullptr;
    };
    CBJDefaultFontLabel* label = find();
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getFontSize(), 20);
    // The first text is read before time moves, so ShowCountDown itself must show "3"; the three
    // one-second steps add "2", "1" and "0". The same label object has to stay in use throughout.
    std::vector<std::string> shown{label->getString()};
    for (int s = 0; s < 3; ++s)
    {
        Advance(1.0);
        shown.push_back(label->getString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_EQ(rig.presses, 1) << "pressed on the tick that shows 0";
    // Three more seconds past 0 must not bring a second press.
    Advance(3.0);
    EXPECT_EQ(rig.presses, 1);
    rig.holder->removeFromParent();
}

TEST_F(TableWidgetsTest, CountDownOutsideAPopupOrOfNothingNeverPresses)
{
    CountDownRig plain;
    Build(plain, false);
    plain.button->ShowCountDown(1);
    // Two seconds are more than the count of 1, so the missing press is due to the missing popup
    // and not to a short wait.
    Advance(2.0);
    EXPECT_EQ(plain.presses, 0);

    CountDownRig none;
    Build(none, true);
    // A count of 0 puts up no badge and presses nothing, even inside a popup, where a count of 3
    // does press.
    none.button->ShowCountDown(0);
    EXPECT_EQ(none.button->getChildrenCount(), 0u);
    Advance(2.0);
    EXPECT_EQ(none.presses, 0);
    none.holder->removeFromParent();

    // Leaving the stage stops the count.
    CountDownRig gone;
    Build(gone, true);
    gone.button->ShowCountDown(1);
    gone.holder->removeFromParent();
    Advance(2.0);
    // Read from the rig, not from the button, which may no longer exist once its holder is
    // removed.
    EXPECT_EQ(gone.presses, 0);
}

TEST_F(TableWidgetsTest, BlockerSwallowsTouchesInsideItsBoxWhileItIsVisible)
{
    engine::Node* root = engine::Director::getInstance()->getRunningScene();
    int presses = 0;
    engine::MenuItem* item = engine::MenuItem::create([&](engine::Object*) { ++presses; });
    // The item spans 0 to 400 both ways, so it lies under both touch points used below, and only
    // the blocker can keep a press from it.
    item->setContentSize(engine::Size(400, 400));
    item->setAnchorPoint(engine::Point(0, 0));
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(item);
    root->addChild(menu);

    // A layer between scene and blocker, so that a parent can be hidden while the blocker's own
    // flag stays visible.
    engine::Layer* parent = engine::Layer::create();
    root->addChild(parent);
    auto* blocker = dynamic_cast<CBJButtonBlocker*>(Load("CBJButtonBlocker"));
    ASSERT_NE(blocker, nullptr);
    blocker->setContentSize(engine::Size(100, 100));
    // With the anchor in use and set to the corner, the box covers 0 to 100 from the origin: (50,
    // 50) is inside and (150, 50) is outside.
    blocker->ignoreAnchorPointForPosition(false);
    blocker->setAnchorPoint(engine::Point(0, 0));
    blocker->setPosition(0, 0);
    parent->addChild(blocker);
    Frames(1);

    struct Case
    {
        const char* name;
        engine::Point at;
        bool blockerVisible;
        bool parentVisible;
        int presses;
    };
    // The blocker's own flag decides. Hidden, it lets (50, 50) through for 1 press; with only its
    // parent hidden it still swallows the touch, for 0.
    const Case cases[] = {
        {"inside", {50, 50}, true, true, 0},
        {"just outside", {150, 50}, true, true, 1},
        {"inside, blocker hidden", {50, 50}, false, true, 1},
        {"inside, only the parent hidden", {50, 50}, true, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The item's callback adds to this variable, so it starts at 0 again for each row.
        presses = 0;
        blocker->setVisible(c.blockerVisible);
        parent->setVisible(c.parentVisible);
        auto* touches = engine::Director::getInstance()->getTouchDispatcher();
        touches->touchBegan(c.at);
        touches->touchEnded(c.at);
        EXPECT_EQ(presses, c.presses);
    }
}

} // namespace
