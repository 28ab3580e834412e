// Layers from layout files: building, binding, touch-priority adoption, moving away.
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/TNodeBindableLoader.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "engine/base/Director.h"
#include "engine/debug/MessageBox.h"
#include "engine/layout/LayerLoader.h"
#include "engine/layout/LayoutChecker.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/nodes/Sprite.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/Control.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "support/ScreenTest.h"

#include <cstring>

using namespace QVTemplate::ui;

namespace {

// Holds the layouts written for these tests; a "ccb/..." path without this prefix does not come
// from the fixtures directory.
const std::string kFixtures = FELTHAVEN_SOURCE_DIR "/tests/screens/fixtures/";

// Asks the touch dispatcher, not the node, so the result is the priority touches are really
// delivered with. A delegate that is not registered fails the expectation and yields 0, so call
// this only for nodes that have entered the running scene with touches on.
int PriorityOf(engine::TouchDelegate* d)
{
    int p = 0;
    EXPECT_TRUE(engine::Director::getInstance()->getTouchDispatcher()->getPriority(d, p));
    return p;
}

// The null ends the variadic item list and must stay the last argument.
engine::Menu* MenuWithItem()
{
    engine::MenuItem* item = engine::MenuItem::create();
    item->setContentSize(engine::Size(50, 50));
    return engine::Menu::create(item, nullptr);
}

// Every kind of touchable child the adoption rule treats differently.
class CPriorityPanel : public CBaseLayer
{
public:
    // Builds the tree in code, with no layout file. Each container (scroll view, plain layer,
    // sprite) gets a menu of its own, so a test can tell from that menu's priority whether
    // adoption went down into the container.
    bool Init() override
    {
        if (!CBaseLayer::Init())
            return false;
        menu = MenuWithItem();
        addChild(menu);
        control = engine::Control::create();
        addChild(control);
        idleControl = engine::Control::create();
        // With touches off this control has no dispatcher entry to rely on, so the test reads its
        // default priority instead of calling PriorityOf on it.
        idleControl->setTouchEnabled(false);
        addChild(idleControl);
        scroll = engine::ScrollView::create();
        scrollMenu = MenuWithItem();
        scroll->addChild(scrollMenu);
        addChild(scroll);
        inner = engine::Layer::create();
        innerMenu = MenuWithItem();
        inner->addChild(innerMenu);
        addChild(inner);
        engine::Sprite* sprite = engine::Sprite::create();
        spriteMenu = MenuWithItem();
        sprite->addChild(spriteMenu);
        addChild(sprite);
        return true;
    }
    // Plain pointers into the child tree, neither retained nor released here: they are good only
    // while the panel lives and keeps these children.
    engine::Menu* menu = nullptr;
    engine::Control* control = nullptr;
    engine::Control* idleControl = nullptr;
    engine::ScrollView* scroll = nullptr;
    engine::Menu* scrollMenu = nullptr;
    engine::Layer* inner = nullptr;
    engine::Menu* innerMenu = nullptr;
    engine::Menu* spriteMenu = nullptr;
};

// Passes the base Init and then fails on a file that does not exist, so MakeLayer has to give up
// on an object that is already partly set up.
class CFailingLayer : public CBaseLayer
{
public:
    // Shared by all instances, and so reset by the test before it counts.
    static int s_destroyed;
    ~CFailingLayer() override { ++s_destroyed; }
    bool Init() override { return CBaseLayer::Init() && AddCCBNode("ccb/NoSuchFile.ccbi"); }
};
int CFailingLayer::s_destroyed = 0;

class CWrongKindPanel : public CBaseLayer
{
public:
    // Bound members are released here, unlike the plain child pointers of CPriorityPanel. A member
    // that was never bound is still null at this point, as title is in the wrong-kind test.
    ~CWrongKindPanel() override
    {
        QV_RELEASE_MEMBER(title);
        QV_RELEASE_MEMBER(message);
    }
    bool Init() override { return CBaseLayer::Init() && AddCCBNode(kFixtures + "ccb/WrongKindPanel.ccbi"); }
    // Called while the layout loads, once a node carries a member name. Names that neither binding
    // line handles go on to the base class.
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override
    {
        ENGINE_BIND_MEMBER(target, name, node, "TitleLabel", CLabel, title);
        ENGINE_BIND_MEMBER(target, name, node, "MessageLabel", CLabel, message);
        return CBaseLayer::onAssignMember(target, name, node);
    }
    CLabel* title = nullptr;
    CLabel* message = nullptr;
};

// A layer a layout file names by class: its no-argument init loads its own file.
class CInnerPanel : public CBaseLayer, public TNodeBindable<CInnerPanel, engine::LayerLoader>
{
public:
    // Counts calls of the no-argument init only; a direct Init leaves it alone.
    static int s_inits;
    ~CInnerPanel() override { QV_RELEASE_MEMBER(label); }
    // The count rises before the file is loaded, so a failing load would be counted as well.
    bool init() override
    {
        ++s_inits;
        return Init();
    }
    bool Init() override { return CBaseLayer::Init() && AddCCBNode(kFixtures + "ccb/InnerPanel.ccbi"); }
    // Answers false for a name it does not know, without asking the base class.
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override
    {
        ENGINE_BIND_MEMBER(target, name, node, "InnerLabel", CLabel, label);
        return false;
    }
    CLabel* label = nullptr;
};
int CInnerPanel::s_inits = 0;

class COuterPanel : public CBaseLayer
{
public:
    ~COuterPanel() override { QV_RELEASE_MEMBER(inner); }
    bool Init() override { return CBaseLayer::Init() && AddCCBNode(kFixtures + "ccb/OuterPanel.ccbi"); }
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override
    {
        // Binds only a node that really is a CInnerPanel, so its loader has to be registered
        // before the outer file is read.
        ENGINE_BIND_MEMBER(target, name, node, "Inner", CInnerPanel, inner);
        return false;
    }
    CInnerPanel* inner = nullptr;
};

// Each test makes a layer through CBaseLayer::MakeLayer, which runs the layer's Init. Tests about
// touch priority then add it to the running scene and let frames pass, because the dispatcher
// knows a child only after it has entered; the others inspect the layer without putting it on
// stage.
class LayerTest : public screentest::ScreenTest
{
};

} // namespace

TEST_F(LayerTest, UnderAPopupPriorityEveryKindOfChildIsReprioritisedOneFrameLater)
{
    struct Case
    {
        int parentPriority;
        bool adopts;
    };
    // The limit lies between -130 and -129: a parent at -130 or below hands its priority down,
    // while one at -129 or above leaves the panel alone.
    for (const Case& c : {Case{-130, true}, Case{-140, true}, Case{-129, false}, Case{0, false}})
    {
        SCOPED_TRACE(c.parentPriority);
        engine::Layer* parent = engine::Layer::create();
        parent->setTouchPriority(c.parentPriority);
        auto* panel = CBaseLayer::MakeLayer<CPriorityPanel>();
        ASSERT_NE(panel, nullptr);
        parent->addChild(panel);
        Running()->addChild(parent);
        // Read after the panel has entered the scene but before the first frame, as the values
        // that must still hold where nothing is adopted.
        const int menuBefore = PriorityOf(panel->menu);
        const int controlBefore = PriorityOf(panel->control);
        // Adoption waits a frame, until every child has entered and registered.
        EXPECT_EQ(panel->getTouchPriority(), c.adopts ? c.parentPriority : 0);
        EXPECT_EQ(PriorityOf(panel->menu), menuBefore);
        Frames(1);
        const int p = c.parentPriority;
        if (c.adopts)
        {
            // For a parent at -130 the menu ends at -133, the enabled control at -131, and both
            // the disabled control and the scroll view at -132. The menus inside the scroll view
            // and the inner layer get the same -133 as the direct one, so the offset does not grow
            // with depth.
            EXPECT_EQ(PriorityOf(panel->menu), p - 3);
            EXPECT_EQ(PriorityOf(panel->control), p - 1);
            EXPECT_EQ(panel->idleControl->getDefaultTouchPriority(), p - 2);
            EXPECT_EQ(PriorityOf(panel->scroll), p - 2);
            EXPECT_EQ(PriorityOf(panel->scrollMenu), p - 3) << "scroll views pass the priority on";
            EXPECT_EQ(panel->inner->getTouchPriority(), p);
            EXPECT_EQ(PriorityOf(panel->innerMenu), p - 3) << "a menu inside a child layer";
        }
        else
        {
            EXPECT_EQ(PriorityOf(panel->menu), menuBefore);
            EXPECT_EQ(PriorityOf(panel->control), controlBefore);
            EXPECT_EQ(panel->idleControl->getDefaultTouchPriority(), engine::Control::kDefaultTouchPriority);
        }
        EXPECT_EQ(PriorityOf(panel->spriteMenu), engine::Menu::kDefaultPriority) << "sprites are not visited";
        // Takes the whole tree off the scene, so the next case starts without delegates left from
        // this one.
        parent->removeFromParentAndCleanup(true);
    }
}

TEST_F(LayerTest, DirectlyUnderASceneALayerKeepsItsPriority)
{
    auto* panel = CBaseLayer::MakeLayer<CPriorityPanel>();
    Running()->addChild(panel);
    // One frame more than adoption needs in the test above, so a late change would still be seen.
    Frames(2);
    EXPECT_EQ(panel->getTouchPriority(), 0);
    EXPECT_EQ(PriorityOf(panel->menu), engine::Menu::kDefaultPriority);
}

TEST_F(LayerTest, MakeLayerFreesALayerWhoseInitFails)
{
    CFailingLayer::s_destroyed = 0;
    EXPECT_EQ(CBaseLayer::MakeLayer<CFailingLayer>(), nullptr);
    // No frame runs between the failed call and this check, so the layer must be destroyed inside
    // MakeLayer itself.
    EXPECT_EQ(CFailingLayer::s_destroyed, 1);
    auto* ok = CBaseLayer::MakeLayer<CPriorityPanel>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTouchMode(), engine::Layer::TouchMode::OneByOne);
    EXPECT_FALSE(ok->isTouchEnabled()) << "Init leaves touches to the subclass";
}

TEST_F(LayerTest, DisappearAndAppearMoveTheLayerAwayOnlyOnce)
{
    auto* layer = CBaseLayer::MakeLayer<CPriorityPanel>();
    layer->setPosition(10, 20);
    // The second call must not shift the layer again: x goes from 10 to -4990, not to -9990. In
    // the same way the second Appear has to leave x at 10 instead of moving on to 5010.
    layer->Disappear();
    layer->Disappear();
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FLOAT_EQ(layer->getPositionX(), 10 - 5000);
    layer->Appear();
    EXPECT_TRUE(layer->isVisible());
    EXPECT_FLOAT_EQ(layer->getPositionX(), 10);
    layer->Appear();
    EXPECT_FLOAT_EQ(layer->getPositionX(), 10);
}

TEST_F(LayerTest, AMemberOfTheWrongKindRaisesOneAssertAndLoadingGoesOn)
{
    auto* panel = CBaseLayer::MakeLayer<CWrongKindPanel>();
    ASSERT_NE(panel, nullptr);
    // The node had the right name but was no CLabel, so the member stays null while MakeLayer
    // still succeeds.
    EXPECT_EQ(panel->title, nullptr);
    ASSERT_NE(panel->message, nullptr) << "the rest of the file is still bound";
    EXPECT_EQ(panel->message->getString(), "kept") << "a name differing only in case binds nothing";
    // Compares the whole list, so a second message box would fail too; it also guarantees that
    // record 0 exists for the lines below.
    ASSERT_EQ(MessageBoxTitles(), std::vector<std::string>{"Assert error"});
    const std::string text = engine::MessageBox::records()[0].text;
    EXPECT_NE(text.find(" function:"), std::string::npos) << text;
    EXPECT_NE(text.find(" line:"), std::string::npos) << text;
}

TEST_F(LayerTest, ANestedCustomLayerLoadsItsOwnFileOnce)
{
    // Has to come before MakeLayer, because the outer file names the class and the library must
    // know how to create it by then.
    engine::NodeLoaderLibrary::getShared()->registerNodeLoader(
        "CTestInnerPanel", TNodeBindableLoader<CInnerPanel, engine::LayerLoader>::loader());
    CInnerPanel::s_inits = 0;
    auto* outer = CBaseLayer::MakeLayer<COuterPanel>();
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(outer->inner, nullptr);
    // Creating the nested node runs init once, and applying the outer file's properties must not
    // run it again.
    EXPECT_EQ(CInnerPanel::s_inits, 1);
    ASSERT_NE(outer->inner->label, nullptr) << "the inner layer binds its own file's members";
    EXPECT_EQ(outer->inner->label->getString(), "inside");
    EXPECT_FLOAT_EQ(outer->inner->label->getFontSize(), 20) << "the label class's default wins";
    // The outer file's properties apply to the inner layer afterwards.
    EXPECT_FLOAT_EQ(outer->inner->getPositionX(), 12);
    EXPECT_EQ(outer->inner->getTag(), 77);
    // The library is shared by the whole process, so the entry would otherwise stay visible to
    // later tests.
    engine::NodeLoaderLibrary::getShared()->unregisterNodeLoader("CTestInnerPanel");
}

TEST_F(LayerTest, TheShippedLayoutFilesPassTheChecker)
{
    // The framework's own files strictly, against the template's loaders; every other file with
    // the classes nobody registered here skipped (their suites check them strictly).
    for (const char* path : {"ccb/LoadingLayer.ccbi", "ccb/GenericMessagePopup.ccbi"})
        for (const std::string& problem : engine::LayoutChecker::check(path))
            ADD_FAILURE() << path << ": " << problem;
    // Each entry pairs a file with its list of problems, and an empty list adds no failure.
    // ADD_FAILURE does not stop the test, so one run reports the problems of all files.
    for (const auto& entry : engine::LayoutChecker::checkDirectory("ccb", nullptr, true))
        for (const std::string& problem : entry.second)
            ADD_FAILURE() << entry.first << ": " << problem;
}
