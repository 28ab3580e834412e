// Labels with class defaults, image menu items with state labels, radio menus, hit zones and
// the template's buttons.
#include "QVTemplate/ui/base/TNodeBindableLoader.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/label/CLabelLoader.h"
#include "QVTemplate/ui/base/label/CLargeLeftMenuItemLabel.h"
#include "QVTemplate/ui/base/menu/CButton.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/base/menu/CRadioMenu.h"
#include "engine/base/Director.h"
#include "engine/debug/MessageBox.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/touch/TouchDispatcher.h"
#include "support/ScreenTest.h"

using namespace QVTemplate::ui;

namespace {

// Checks labels, menu items, radio tabs, hit zones and buttons by building them in a running scene
// and looking at their state. Label and menu item tests mostly go through a fixture layout: Read
// parses it and attaches it to the scene, and nodes are then fetched by name. Touch tests build
// their widgets in code at known coordinates and feed points to the director's touch dispatcher.
// Their handlers append to vectors, so a sequence is judged by its callback log as well as by the
// widget's final state. Assertions raised inside the widgets are seen as message box titles, which
// the tests compare.
const std::string kFixtures = FELTHAVEN_SOURCE_DIR "/tests/screens/fixtures/";

class WidgetTest : public screentest::ScreenTest
{
protected:
    // The loader library is shared, so a class registered here has to be taken out again in
    // TearDown. The base fixture is set up first and torn down last, which keeps the registration
    // inside its lifetime.
    void SetUp() override
    {
        ScreenTest::SetUp();
        engine::NodeLoaderLibrary::getShared()->registerNodeLoader(
            "CTestLargeLeftLabel", TNodeBindableLoader<CLargeLeftMenuItemLabel, CLabelLoader>::loader());
    }
    void TearDown() override
    {
        engine::NodeLoaderLibrary::getShared()->unregisterNodeLoader("CTestLargeLeftLabel");
        ScreenTest::TearDown();
    }
    // Null means the layout could not be read, and then nothing is added to the scene. Callers
    // therefore assert on the result before they look up any node by name.
    engine::Node* Read(const std::string& file)
    {
        auto* reader = new engine::LayoutReader();
        engine::Node* root = reader->read(kFixtures + file, nullptr);
        reader->release();
        if (root)
            Running()->addChild(root);
        return root;
    }
    static engine::TouchDispatcher* Touches() { return engine::Director::getInstance()->getTouchDispatcher(); }
};

// Compares the three colour channels only; opacity is a separate property of a label and is
// checked on its own.
bool SameColor(const engine::Color3B& a, const engine::Color3B& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

} // namespace

TEST_F(WidgetTest, ALabelClassDefaultWinsOverTheLayoutFile)
{
    engine::Node* root = Read("ccb/Labels.ccbi");
    ASSERT_NE(root, nullptr);
    struct Case
    {
        const char* name;
        std::string font;
        float size;
        engine::Color3B color;
        uint8_t opacity;
        int hAlign, vAlign;
    };
    const std::string helvetica = "media/fonts/Helvetica-Bold.ttf";
    // Each row gives the complete expected style, so a default that spills into another attribute
    // fails too. Small and SmallBlack differ in colour alone, while Plain and Hidden cover
    // opacities other than 255, and Plain also the right and bottom alignments.
    const Case cases[] = {
        {"Small", helvetica, 20, {255, 255, 255}, 255, engine::Label::kAlignLeft, engine::Label::kAlignTop},
        {"DefaultFont", "Georgia-BoldMT", 18, {255, 0, 0}, 255, engine::Label::kAlignLeft, engine::Label::kAlignTop},
        {"SmallBlack", helvetica, 20, {0, 0, 0}, 255, engine::Label::kAlignLeft, engine::Label::kAlignTop},
        {"Plain", helvetica, 18, {255, 0, 0}, 100, engine::Label::kAlignRight, engine::Label::kAlignBottom},
        {"Hidden", engine::Label::kDefaultFont, engine::Label::kDefaultFontSize, {255, 255, 255}, 0,
         engine::Label::kAlignLeft, engine::Label::kAlignTop},
        {"LargeLeft", helvetica, 30, {255, 255, 255}, 255, engine::Label::kAlignLeft, engine::Label::kAlignTop},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cast gives null both for a missing name and for a node of another class, so the
        // assertion below covers the two cases at once.
        auto* label = dynamic_cast<CLabel*>(engine::NodeFinder::byName(root, c.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getFontName(), c.font);
        EXPECT_FLOAT_EQ(label->getFontSize(), c.size);
        EXPECT_TRUE(SameColor(label->getColor(), c.color));
        EXPECT_EQ(label->getOpacity(), c.opacity);
        EXPECT_EQ(label->getHorizontalAlignment(), c.hAlign);
        EXPECT_EQ(label->getVerticalAlignment(), c.vAlign);
    }
    // No null check is needed here: Small is a row of the table, and the loop would have ended the
    // test had the lookup failed.
    auto* small = dynamic_cast<CLabel*>(engine::NodeFinder::byName(root, "Small"));
    EXPECT_EQ(small->getString(), "small") << "text and position still come from the file";
    EXPECT_FLOAT_EQ(small->getPositionX(), 10);
}

TEST_F(WidgetTest, ALabelMadeFromATextAndAFontIsCentredTopAlignedAndUnwrapped)
{
    // This factory takes text, font and size directly, so no layout file or loader has a part in
    // the result.
    CLabel* label = CLabel::create("Hello", "Arial", 22);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::Label::kAlignCenter);
    EXPECT_EQ(label->getVerticalAlignment(), engine::Label::kAlignTop);
    EXPECT_FLOAT_EQ(label->getDimensions().width, 0);
    // A default set before no-argument initialisation applies; one set later restyles nothing.
    auto* styled = new CLabel();
    // Black has all three channels at zero, so whether a default was set cannot be told from the
    // colour value itself. The separate flag checked below has to answer that.
    styled->SetDefaultColor(engine::Color3B(0, 0, 0));
    styled->SetDefaultOpacity(7);
    ASSERT_TRUE(styled->init());
    EXPECT_TRUE(styled->GetIsSetDefaultColor()) << "black counts as set";
    EXPECT_EQ(styled->getOpacity(), 7);
    // No font size default existed when init ran, so the label took the engine's own size. Setting
    // 50 now must leave that size in place.
    styled->SetDefaultFontSize(50);
    EXPECT_FLOAT_EQ(styled->getFontSize(), engine::Label::kDefaultFontSize);
    // The label was made with new and never given a parent, so the test gives up its own
    // reference.
    styled->release();
}

TEST_F(WidgetTest, ImageMenuItemsCarryOneLabelPerStateImage)
{
    engine::Node* root = Read("ccb/MenuItems.ccbi");
    ASSERT_NE(root, nullptr);
    auto* play = dynamic_cast<CMenuItemImage*>(engine::NodeFinder::byName(root, "Play"));
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->GetNormalLabel(), nullptr);
    ASSERT_NE(play->GetSelectedLabel(), nullptr);
    EXPECT_NE(play->GetNormalLabel(), play->GetSelectedLabel()) << "each image has its own copy";
    EXPECT_EQ(play->GetDisabledLabel(), nullptr) << "no disabled image, no label";
    // Both state labels must carry identical text and style, although they are separate objects.
    for (CLabel* label : {play->GetNormalLabel(), play->GetSelectedLabel()})
    {
        EXPECT_EQ(label->getString(), "Play");
        EXPECT_FLOAT_EQ(label->getFontSize(), 20);
        EXPECT_TRUE(SameColor(label->getColor(), engine::Color3B(255, 255, 255)));
        EXPECT_FLOAT_EQ(label->getPositionX(), 100);
        EXPECT_FLOAT_EQ(label->getPositionY(), 35);
        EXPECT_FLOAT_EQ(label->getDimensions().width, 200);
        EXPECT_EQ(label->getHorizontalAlignment(), engine::Label::kAlignCenter);
        EXPECT_EQ(label->getVerticalAlignment(), engine::Label::kAlignMiddle);
    }
    // Each label is a child of the image of its state, not of the menu item, so it is shown and
    // hidden together with that image.
    EXPECT_EQ(play->GetNormalLabel()->getParent(), play->getNormalImage());
    EXPECT_EQ(play->GetSelectedLabel()->getParent(), play->getSelectedImage());

    auto* left = dynamic_cast<CMenuItemImage*>(engine::NodeFinder::byName(root, "Left"));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(left->GetNormalLabel(), nullptr);
    EXPECT_EQ(left->GetNormalLabel()->getHorizontalAlignment(), engine::Label::kAlignLeft)
        << "a class with an alignment default keeps it";
    EXPECT_EQ(left->GetNormalLabel()->getVerticalAlignment(), engine::Label::kAlignMiddle);

    // One call on the item has to reach the labels of all its states; the selected label is
    // checked because it is not the one on show at rest.
    play->SetLabelString("Again");
    EXPECT_EQ(play->GetSelectedLabel()->getString(), "Again");
    CLabel* first = play->GetNormalLabel();
    CLabel* replacement = CLabel::create("New", "Arial", 10);
    play->SetNormalLabel(replacement);
    EXPECT_EQ(first->getParent(), nullptr) << "the old label is taken off its image";
    EXPECT_EQ(replacement->getParent(), play->getNormalImage());
    // The whole run, replacement included, must raise no assertion; one would have left a title
    // here.
    EXPECT_TRUE(MessageBoxTitles().empty());
}

TEST_F(WidgetTest, ATitleBeforeItsLabelClassOrAnUnknownLabelClassAsserts)
{
    engine::Node* root = Read("ccb/TitleFirst.ccbi");
    ASSERT_NE(root, nullptr) << "a broken item does not fail the file";
    // The count is 1 + 3 = 4: the early title asserts once, and the unknown class is tried for
    // three state labels.
    EXPECT_EQ(MessageBoxTitles(), (std::vector<std::string>{"Assert error", "Assert error", "Assert error",
                                                            "Assert error"}))
        << "one for the early title, one per state label of the unknown class";
    // Only the labels are lost. The menu item itself is still created and can be found by its
    // name.
    auto* unknown = dynamic_cast<CMenuItemImage*>(engine::NodeFinder::byName(root, "Unknown"));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetNormalLabel(), nullptr);
}

namespace {

// Three or five tabs of 100 x 100 side by side; records which callbacks ran and what the menu
// reported as pressed inside them.
class RadioTest : public WidgetTest
{
protected:
    // Lays out the tabs, attaches the menu and selects the default tab. The unselect mode is set
    // before the default selection, so that selection already runs under the mode being tested.
    void Build(int tabs, bool allowUnselected = false)
    {
        menu = CRadioMenu::create(nullptr);
        for (int i = 0; i < tabs; ++i)
        {
            // The index is captured by value, so every tab logs its own number. The second vector
            // records whether the menu still named the sender as its pressed item while the
            // callback was running.
            engine::MenuItem* item = engine::MenuItem::create([this, i](engine::Object* sender) {
                activated.push_back(i);
                pressedInCallback.push_back(menu->getSelectedItem() == sender);
            });
            item->setContentSize(engine::Size(100, 100));
            // With the anchor in the corner, tab i covers x from 100 * i to 100 * i + 100 and y
            // from 0 to 100. At and Outside rely on this.
            item->setAnchorPoint(engine::Point(0, 0));
            item->setPosition(100.0f * i, 0);
            menu->addChild(item);
            items.push_back(item);
        }
        menu->SetAllowUnselected(allowUnselected);
        menu->setPosition(0, 0);
        Running()->addChild(menu);
        menu->setDefaultSelectedItem();
    }
    // The middle of a tab: At(2) is (250, 50), inside the range 200 to 300 of the third tab.
    static engine::Point At(int tab) { return engine::Point(100.0f * tab + 50, 50); }
    // Lies above the tabs, which are 100 high, so it hits none of them however many were built.
    static engine::Point Outside() { return engine::Point(50, 600); }
    // Turns the menu's current item into a tab index. The result is -1 when the current item is
    // none of the built tabs, which is how the tests express that nothing is chosen.
    int Current()
    {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == menu->GetCurrentItem())
                return static_cast<int>(i);
        return -1;
    }
    // Stays null until Build runs; the table test uses that to tell whether an earlier row left a
    // menu to remove.
    CRadioMenu* menu = nullptr;
    // Kept in tab order, so a position in this vector is the tab number used by At, Current and
    // the callback log.
    std::vector<engine::MenuItem*> items;
    std::vector<int> activated;
    // Grows in step with activated: entry n belongs to the nth callback.
    std::vector<bool> pressedInCallback;
};

} // namespace

TEST_F(RadioTest, PressingATabChoosesItOnRelease)
{
    Build(3);
    Touches()->touchBegan(At(2));
    EXPECT_TRUE(items[2]->isSelected());
    EXPECT_FALSE(items[0]->isSelected()) << "the old tab is released at once";
    // Drawing and choice are separate during a touch: tab 2 already looks pressed, but tab 0 stays
    // current until the release.
    EXPECT_EQ(Current(), 0);
    Touches()->touchEnded(At(2));
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(activated, std::vector<int>{2});
    EXPECT_EQ(pressedInCallback, std::vector<bool>{true});
    EXPECT_EQ(menu->getSelectedItem(), nullptr) << "null between touches";
    EXPECT_TRUE(items[2]->isSelected());
}

TEST_F(RadioTest, TouchSequencesTable)
{
    struct Case
    {
        const char* name;
        bool allowUnselected;
        std::vector<engine::Point> path; // began, moved..., ended
        std::vector<int> activated;
        int current;
        std::vector<bool> selected;
    };
    // The first and last points of a path are the press and the release, so {At(0), At(0)} is a
    // plain tap. Sliding from tab 1 to tab 2 activates only tab 2 in the normal mode, while with
    // unselecting allowed the same path runs no callback and leaves tab 0 current.
    const Case cases[] = {
        {"the current tab again", false, {At(0), At(0)}, {0}, 0, {true, false, false}},
        {"the current tab again, unselect allowed", true, {At(0), At(0)}, {0}, -1, {false, false, false}},
        {"off every item keeps the pressed tab", false, {At(1), Outside(), Outside()}, {1}, 1, {false, true, false}},
        {"sliding onto another tab", false, {At(1), At(2), At(2)}, {2}, 2, {false, false, true}},
        {"unselect allowed: ending on another tab chooses nothing", true, {At(1), At(2), At(2)}, {}, 0,
         {true, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Build appends to the item list and the callbacks append to the logs, so leftovers from
        // the previous row would shift every index.
        items.clear();
        activated.clear();
        pressedInCallback.clear();
        // The previous row's menu has to leave the scene, or it would lie at the same place as the
        // new one and compete for the touches.
        if (menu)
            menu->removeFromParentAndCleanup(true);
        Build(3, c.allowUnselected);
        Touches()->touchBegan(c.path.front());
        // Sends only the points between the press and the release. A path of three gives one move,
        // a path of two gives none.
        for (size_t i = 1; i + 1 < c.path.size(); ++i)
            Touches()->touchMoved(c.path[i]);
        Touches()->touchEnded(c.path.back());
        EXPECT_EQ(activated, c.activated);
        EXPECT_EQ(Current(), c.current);
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i]->isSelected(), c.selected[i]) << "tab " << i;
    }
}

TEST_F(RadioTest, SelectionByCodeRunsNoCallbackAndIgnoresAnIndexPastTheEnd)
{
    Build(5);
    menu->setSelectedItemByIdx(3);
    EXPECT_EQ(Current(), 3);
    // Five tabs have indexes 0 to 4, so 5 is the first one past the end. The earlier choice of 3
    // must survive the call.
    menu->setSelectedItemByIdx(5);
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(menu->GetItemByIdx(5), nullptr);
    EXPECT_TRUE(activated.empty());
    menu->Reset();
    EXPECT_EQ(Current(), 0);
    // The same Reset now runs in the other mode: tab 0 is current again, but it is not drawn as
    // selected.
    menu->SetAllowUnselected(true);
    menu->Reset();
    EXPECT_EQ(Current(), 0);
    EXPECT_FALSE(items[0]->isSelected()) << "drawn unselected, still current";
}

TEST_F(RadioTest, CallbacksOutOfOrderAssertAndGoOn)
{
    Build(3);
    engine::Touch* none = nullptr;
    // No touch has begun, so the cancel arrives out of order. It must raise one assertion, return
    // normally and leave the default tab chosen.
    menu->onTouchCancelled(none);
    EXPECT_EQ(MessageBoxTitles(), std::vector<std::string>{"Assert error"});
    EXPECT_EQ(Current(), 0);
    EXPECT_TRUE(items[0]->isSelected());
}

TEST_F(WidgetTest, AHitZoneReportsItsControlEventsInOrder)
{
    struct Case
    {
        const char* name;
        std::vector<engine::Point> path;
        std::vector<unsigned> events;
    };
    const engine::Point in(50, 50), in2(60, 60), out(500, 500);
    // Every row expects one event per point of its path. In the last row the press gives 1,
    // leaving the zone 16, a further move outside 4, coming back 8 and the release inside 32; a
    // release outside gives 64 instead, as in the second row.
    const Case cases[] = {
        {"tap", {in, in}, {1, 32}},
        {"drag out and release", {in, out, out}, {1, 16, 64}},
        {"drag inside", {in, in2, in2}, {1, 2, 32}},
        {"out and back", {in, out, out, in, in}, {1, 16, 4, 8, 32}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<unsigned> events;
        CHitZone* zone = CHitZone::create();
        // Initialising again starts the control afresh, size included.
        zone->InitWithTargetAndControlEvents(zone, [&events](engine::Object*, unsigned e) { events.push_back(e); },
                                             0xFF);
        // Anchor and size come after the initialisation above, which would otherwise discard them
        // and leave the touch points outside the zone.
        zone->setAnchorPoint(engine::Point(0, 0));
        zone->setContentSize(engine::Size(100, 100));
        Running()->addChild(zone);
        zone->setPosition(0, 0);
        Touches()->touchBegan(c.path.front());
        for (size_t i = 1; i + 1 < c.path.size(); ++i)
            Touches()->touchMoved(c.path[i]);
        Touches()->touchEnded(c.path.back());
        EXPECT_EQ(events, c.events);
        // Holds for all endings, a release outside the zone included.
        EXPECT_FALSE(zone->isHighlighted());
        // Takes the zone away so that the next row's touches reach only its own zone. The handler
        // also refers to this row's event vector, which ends with the loop body.
        zone->removeFromParentAndCleanup(true);
    }
}

TEST_F(WidgetTest, AHitZoneAddsTargetsForItsDefaultEventsAndRefusesTouchesWhileDisabled)
{
    std::vector<unsigned> events;
    CHitZone* zone = CHitZone::create();
    zone->setAnchorPoint(engine::Point(0, 0));
    zone->setContentSize(engine::Size(100, 100));
    EXPECT_EQ(zone->GetDefaultControlEvents(), 32u);
    // No event mask is passed, so the default of 32 applies. A tap therefore logs a single entry
    // here, not the pair 1, 32 that the full mask gives.
    zone->AddTarget(zone, [&events](engine::Object*, unsigned e) { events.push_back(e); });
    Running()->addChild(zone);
    zone->setPosition(0, 0);
    Touches()->tap(engine::Point(10, 10));
    EXPECT_EQ(events, std::vector<unsigned>{32});
    zone->setEnabled(false);
    // The dispatcher returns null when nothing took the touch, so the disabled zone refuses it
    // outright instead of taking it and staying silent.
    EXPECT_EQ(Touches()->tap(engine::Point(10, 10)), nullptr);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(WidgetTest, TheTemplateButtonsUseTheCommonNineSliceImages)
{
    int pressed = 0;
    // The handler counts event 32 alone, so other events sent during a tap cannot raise the count
    // above one.
    CButton* text = CButton::MakeTextButton("Go", 24, Running(), [&pressed](engine::Object*, unsigned e) {
        if (e == 32)
            ++pressed;
    });
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->getPreferredSize().width, 200);
    EXPECT_FLOAT_EQ(text->getPreferredSize().height, 60);
    EXPECT_FALSE(text->getZoomOnTouchDown());
    ASSERT_NE(text->GetNormalBackground(), nullptr);
    EXPECT_EQ(text->GetNormalBackground()->getFileName(), "media/BJCommon/btn/no_word_btn/9_btn_10_normal.png");
    EXPECT_EQ(text->GetPressedBackground()->getFileName(), "media/BJCommon/btn/no_word_btn/9_btn_10_press.png");
    EXPECT_FLOAT_EQ(text->GetNormalBackground()->getCapInsets().origin.x, 1);
    ASSERT_NE(text->GetTitle(), nullptr);
    EXPECT_EQ(text->GetTitle()->getString(), "Go");
    EXPECT_EQ(text->GetTitle()->getFontName(), "Arial");
    // Half the content width puts the title in the horizontal middle of the button, whatever size
    // the button ends up with.
    EXPECT_FLOAT_EQ(text->GetTitle()->getPositionX(), text->getContentSize().width / 2);
    Running()->addChild(text);
    text->setPosition(320, 480);
    // The button is added and placed before the tap, since a touch can only find it through the
    // scene.
    Tap(text);
    EXPECT_EQ(pressed, 1);

    // Unlike the text button, this kind has its own preferred size of 86 x 85, no title, and cap
    // insets that start at 0 instead of 1.
    CButton* sprite = CButton::MakeSpriteButton(CButton::eBUTTON_TYPE_DEFAULT, nullptr, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FLOAT_EQ(sprite->getPreferredSize().width, 86);
    EXPECT_FLOAT_EQ(sprite->getPreferredSize().height, 85);
    EXPECT_EQ(sprite->GetTitle(), nullptr);
    EXPECT_FLOAT_EQ(sprite->GetNormalBackground()->getCapInsets().origin.x, 0);
}
