/*
 * Reads layout files into node trees and checks the result from the outside. The reader asks a
 * library for the loader of each class, the loader makes the node and takes its properties, and
 * names in the file are offered to an owner that binds members and callbacks. The helper classes
 * play those parts: owners that record what they are offered, and loaders that record, count or
 * add properties. The checker, which reports problems in a file, is tested on the same fixtures. A
 * tree that was read must be attached or used before the next frame, since the pool is drained
 * then.
 */
#include "EngineFixture.h"

#include "engine/base/Assets.h"
#include "engine/ui/ControlButton.h"
#include "engine/layout/ControlButtonLoader.h"
#include "engine/ui/EditBox.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/ui/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/layout/LayoutChecker.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/MemberAssigner.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/debug/MessageBox.h"
#include "engine/layout/NodeLoader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/layout/NodeLoaderListener.h"
#include "engine/nodes/Scene.h"
#include "engine/debug/SceneDump.h"
#include "engine/layout/SelectorResolver.h"
#include "engine/nodes/Sprite.h"
#include "engine/media/TextureCache.h"
#include "engine/touch/TouchDispatcher.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The owner of MainLayer / WrongKind: binds by exact name, only for itself.
class Owner : public Layer, public MemberAssigner, public SelectorResolver
{
public:
    // Gives back the reference that goes with each bound member. A member that was never bound is
    // null and skipped. A new member needs an entry here as well as in onAssignMember.
    ~Owner() override
    {
        for (Node* n : std::initializer_list<Node*>{title, background, menu, close, play, hidden, footer})
            if (n)
                n->release();
    }
    bool onAssignMember(Object* target, const char* name, Node* node) override
    {
        // Logged before the bindings, because a matching one may return at once. The suffix marks
        // names offered for another target, so a test can tell them from the owner's own.
        assigned.push_back(std::string(name) + (target == this ? "" : "@other"));
        ENGINE_BIND_MEMBER(target, name, node, "TitleLabel", Label, title);
        ENGINE_BIND_MEMBER(target, name, node, "Background", Sprite, background);
        ENGINE_BIND_MEMBER(target, name, node, "Menu", Menu, menu);
        ENGINE_BIND_MEMBER(target, name, node, "CloseItem", MenuItemImage, close);
        ENGINE_BIND_MEMBER(target, name, node, "PlayButton", ControlButton, play);
        ENGINE_BIND_MEMBER(target, name, node, "Hidden", Node, hidden);
        ENGINE_BIND_MEMBER(target, name, node, "Footer", Label, footer);
        // Declines the name: it is unknown or meant for another target.
        return false;
    }
    // Answers for itself and for one exact name. Null leaves the item without a handler, and a tap
    // on it then does nothing.
    MenuHandler onResolveMenuItemSelector(Object* target, const char* name) override
    {
        if (target == this && std::strcmp(name, "OnClosePressed") == 0)
            return menuHandler(this, &Owner::OnClosePressed);
        return nullptr;
    }
    ControlHandler onResolveControlSelector(Object* target, const char* name) override
    {
        if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
            return controlHandler(this, &Owner::OnButtonPressed);
        return nullptr;
    }
    void OnClosePressed(Object* sender) { closed.push_back(dynamic_cast<Node*>(sender)->getTag()); }
    void OnButtonPressed(Object*, unsigned events) { buttonEvents.push_back(events); }

    Label* title = nullptr;
    Sprite* background = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* close = nullptr;
    ControlButton* play = nullptr;
    Node* hidden = nullptr;
    Label* footer = nullptr;
    std::vector<std::string> assigned;
    std::vector<int> closed;
    std::vector<unsigned> buttonEvents;
};

// A custom class that reads its own file into itself when made, then takes the outer
// file's properties and the children bound to it.
class Panel : public Node, public MemberAssigner, public SelectorResolver, public NodeLoaderListener
{
public:
    // Runs while the outer file is still being read, with the panel as owner of its own file. That
    // is why Caption is bound before the outer file sets a property or adds a child. The tree read
    // here is added as a child at once, so it outlives the frame. The panel counts as failed if
    // its file cannot be read.
    bool init() override
    {
        auto* reader = new LayoutReader();
        Node* own = reader->read("ccb/Panel.ccbi", this);
        reader->release();
        if (own)
            addChild(own);
        return own != nullptr;
    }
    // Releases the bound members as Owner does; the button may be null, as in the second panel of
    // the popup.
    ~Panel() override
    {
        for (Node* n : std::initializer_list<Node*>{caption, value, button})
            if (n)
                n->release();
    }
    // Serves two files in turn: Caption comes from the panel's own file, Value and Button from the
    // outer file that names the panel as their target.
    bool onAssignMember(Object* target, const char* name, Node* node) override
    {
        ENGINE_BIND_MEMBER(target, name, node, "Caption", Label, caption);
        ENGINE_BIND_MEMBER(target, name, node, "Value", Label, value);
        ENGINE_BIND_MEMBER(target, name, node, "Button", MenuItemImage, button);
        return false;
    }
    MenuHandler onResolveMenuItemSelector(Object* target, const char* name) override
    {
        if (target == this && std::strcmp(name, "OnPanelPressed") == 0)
            return [this](Object*) { ++pressed; };
        return nullptr;
    }
    // Copies the title at the moment of the call. If the two strings match later, the outer file's
    // properties had been set before the listener was told.
    void onNodeLoaded(Node*, NodeLoader*) override { loadedWithTitle = title; }

    Label* caption = nullptr;
    Label* value = nullptr;
    MenuItemImage* button = nullptr;
    std::string title;
    std::string loadedWithTitle;
    int pressed = 0;
};

// Makes panels and handles the one property the base does not know, Title. Other strings go on to
// the base, so the common properties keep working.
class PanelLoader : public NodeLoader
{
public:
    // The loader belongs to the pool, so it must be registered before the frame ends; the library
    // then holds its own reference.
    static PanelLoader* loader()
    {
        auto* l = new PanelLoader();
        l->autorelease();
        return l;
    }
    void onHandlePropTypeString(Node* node, Node* parent, const char* name, const char* value,
                                LayoutReader* reader) override
    {
        if (std::strcmp(name, "Title") == 0)
            dynamic_cast<Panel*>(node)->title = value;
        else
            NodeLoader::onHandlePropTypeString(node, parent, name, value, reader);
    }

protected:
    Node* createNode(Node*, LayoutReader*) override
    {
        auto* p = new Panel();
        p->init();
        p->autorelease();
        return p;
    }
};

// Records every property it is given, in order, then lets the base handle it.
class RecorderLoader : public NodeLoader
{
public:
    std::vector<std::string> seen;
    void onHandlePropTypeString(Node* n, Node* p, const char* name, const char* v, LayoutReader* r) override
    {
        seen.push_back(name);
        NodeLoader::onHandlePropTypeString(n, p, name, v, r);
    }
    void onHandlePropTypeInteger(Node* n, Node* p, const char* name, int v, LayoutReader* r) override
    {
        seen.push_back(name);
        NodeLoader::onHandlePropTypeInteger(n, p, name, v, r);
    }
    // The suffix records that the node was already 10 wide when the value arrived, which proves
    // that contentSize was applied first. The two names kept from the base are known to this
    // loader, so they are not reported as unhandled; that leaves zeta and alpha as the two
    // problems the order test expects.
    void onHandlePropTypeFloat(Node* n, Node* p, const char* name, float v, LayoutReader* r) override
    {
        seen.push_back(std::string(name) + (n->getContentSize().width == 10 ? "(sized)" : ""));
        if (std::strcmp(name, "mid") != 0 && std::strcmp(name, "Percentage") != 0)
            NodeLoader::onHandlePropTypeFloat(n, p, name, v, r);
    }
    void onHandlePropTypeSize(Node* n, Node* p, const char* name, const Size& v, LayoutReader* r) override
    {
        seen.push_back(name);
        NodeLoader::onHandlePropTypeSize(n, p, name, v, r);
    }
};

// An edit box configured through the control-button loader, with its own "MaxLength".
class EditFieldLoader : public ControlButtonLoader
{
public:
    // Takes MaxLength itself and leaves other integers to the button loader, whose properties an
    // edit box shares.
    void onHandlePropTypeInteger(Node* node, Node* parent, const char* name, int value, LayoutReader* reader) override
    {
        if (std::strcmp(name, "MaxLength") == 0)
            dynamic_cast<EditBox*>(node)->setMaxLength(value);
        else
            ControlButtonLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
    }

protected:
    // The size is a placeholder that the file's own size replaces, as the edit box test shows with
    // 300 by 50.
    Node* createNode(Node*, LayoutReader*) override { return EditBox::create(Size(10, 10), nullptr); }
};

// Counts the nodes alive, so a failed read can show it kept none.
class CountedNode : public Node
{
public:
    CountedNode() { ++live; }
    ~CountedNode() override { --live; }
    static int live;
};
// Shared by all nodes of this class, so it has to be back at zero after each failed read.
int CountedNode::live = 0;

// Hands its nodes to the pool, so one that nobody keeps is gone after the next frame.
class CountedLoader : public NodeLoader
{
protected:
    Node* createNode(Node*, LayoutReader*) override
    {
        auto* n = new CountedNode();
        n->init();
        n->autorelease();
        return n;
    }
};

} // namespace

// Gives each test a running scene, an empty texture cache, an empty list of message boxes and its
// own library of loaders, with the asset root pointing at the test fixtures.
class LayoutTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Assets::setRoot(FELTHAVEN_SOURCE_DIR "/tests/engine/fixtures");
        TextureCache::getInstance()->removeAllTextures();
        // The wrong-kind test counts the boxes, so records left by an earlier test must go.
        MessageBox::clear();
        library = NodeLoaderLibrary::create();
        library->retain();
        library->registerNodeLoader("CPanel", PanelLoader::loader());
        auto* edit = new EditFieldLoader();
        library->registerNodeLoader("CEditField", edit);
        // The library took its own reference, so the creating one can be dropped.
        edit->release();
        // The shared library outlives the test, which is why TearDown has to reset it.
        NodeLoaderLibrary::getShared()->registerNodeLoader("CPanel", PanelLoader::loader());
        scene = Scene::create();
        director()->runWithScene(scene);
        director()->step(0.016f);
    }
    void TearDown() override
    {
        // The scene goes first, so that its nodes are dropped before the loaders and textures
        // behind them.
        director()->reset();
        NodeLoaderLibrary::getShared()->reset();
        library->release();
        TextureCache::getInstance()->removeAllTextures();
        Assets::resetRoot();
        EngineTest::TearDown();
    }
    // Reads one file with the test's library. The error and the problems are copied out before the
    // reader is released, so they can be checked afterwards. The returned root is not retained, so
    // a caller that steps the director must attach it first.
    Node* read(const std::string& path, Object* owner)
    {
        auto* reader = new LayoutReader(library);
        Node* root = reader->read(path, owner);
        error = reader->getError();
        problems = reader->getProblems();
        reader->release();
        return root;
    }
    NodeLoaderLibrary* library = nullptr;
    Scene* scene = nullptr;
    std::string error;
    std::vector<std::string> problems;
};

TEST_F(LayoutTest, ReadsPropertiesChildrenMembersAndCallbacks)
{
    auto* owner = new Owner();
    owner->init();
    owner->autorelease();
    scene->addChild(owner);
    Node* root = read("ccb/MainLayer.ccbi", owner);
    ASSERT_NE(root, nullptr) << error;
    // The message is evaluated when the check fails, and then the list has a first entry.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // Has to happen before the step below, which drains the pool that holds the root until then.
    owner->addChild(root);

    ASSERT_NE(owner->title, nullptr);
    EXPECT_EQ(owner->title->getString(), "Lobby");
    EXPECT_EQ(owner->title->getTag(), 101);
    EXPECT_EQ(owner->title->getColor(), Color3B(0xFF, 0xCC, 0x00));
    EXPECT_EQ(owner->title->getPosition(), Point(320, 900));
    EXPECT_EQ(owner->title->getName(), "TitleLabel");
    ASSERT_NE(owner->background, nullptr);
    EXPECT_EQ(owner->background->getContentSize(), Size(640, 960));
    EXPECT_EQ(owner->hidden->getTag(), 1001);
    EXPECT_FALSE(owner->hidden->isVisible());
    EXPECT_EQ(owner->play->getContentSize(), Size(200, 60));
    EXPECT_EQ(owner->play->getCurrentTitle(), "Play");
    EXPECT_EQ(root->getChildByTag(101), owner->title);
    // Children bind before their parents; the unknown item's name is offered and declined.
    EXPECT_EQ(owner->assigned, (std::vector<std::string>{"Background", "TitleLabel", "CloseItem", "UnknownItem",
                                                         "Menu", "PlayButton", "Hidden"}));
    EXPECT_EQ(owner->menu->getPosition(), Point(0, 0));

    director()->step(0.016f); // the owner's reference is all that keeps the tree now
    TouchDispatcher* touch = director()->getTouchDispatcher();
    touch->tapNode(owner->close);
    // The handler logs the tag of the sender, so this shows that the right item was passed along
    // and not just that the callback ran.
    EXPECT_EQ(owner->closed, (std::vector<int>{500}));
    Node* unknown = owner->menu->getChildByTag(501);
    ASSERT_NE(unknown, nullptr);
    touch->tapNode(unknown); // unresolved: does nothing
    EXPECT_EQ(owner->closed.size(), 1u);
    touch->tapNode(owner->play);
    EXPECT_EQ(owner->buttonEvents, (std::vector<unsigned>{Control::kEventTouchUpInside}));
}

TEST_F(LayoutTest, NestedCustomNodesBindTheirOwnChildren)
{
    auto* owner = new Owner();
    owner->init();
    owner->autorelease();
    scene->addChild(owner);
    Node* root = read("ccb/PopupWithPanels.ccbi", owner);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_TRUE(problems.empty()) << problems.front();
    owner->addChild(root);
    // The root's class comes from the file too: a colored layer whose opacity of 128 was set as a
    // property.
    ASSERT_NE(dynamic_cast<LayerColor*>(root), nullptr);
    EXPECT_EQ(root->getOpacity(), 128);

    // The children keep the order of the file. These casts depend on it, and so do the expected
    // values in the table.
    auto* first = dynamic_cast<Panel*>(root->getChildren()[0]);
    auto* second = dynamic_cast<Panel*>(root->getChildren()[1]);
    ASSERT_TRUE(first && second);
    struct Case
    {
        Panel* panel;
        const char* title;
        const char* value;
        Point position;
    };
    // Two panels of the same class in one file must not mix their members, so each is checked for
    // its own title, value and position.
    const Case cases[] = {{first, "first", "1", {10, 20}}, {second, "second", "2", {10, 220}}};
    for (const Case& c : cases)
    {
        ASSERT_NE(c.panel->caption, nullptr); // from its own file, read while it was made
        EXPECT_EQ(c.panel->caption->getString(), "from the panel's own file");
        ASSERT_NE(c.panel->value, nullptr); // from the outer file, bound to the panel
        EXPECT_EQ(c.panel->value->getString(), c.value);
        EXPECT_EQ(c.panel->title, c.title); // custom property through the derived loader
        EXPECT_EQ(c.panel->loadedWithTitle, c.title);
        EXPECT_EQ(c.panel->getPosition(), c.position); // outer properties after its own file
    }
    // The file gives the second panel no button, and the button of the first must not end up here.
    EXPECT_EQ(second->button, nullptr);
    // Each node knows the file that named it: the panel and what the outer file gave it the
    // outer file, what the panel read into itself the panel's own; a node made in code none.
    EXPECT_EQ(root->getLayoutFile(), "ccb/PopupWithPanels.ccbi");
    EXPECT_EQ(first->getLayoutFile(), "ccb/PopupWithPanels.ccbi");
    EXPECT_EQ(first->value->getLayoutFile(), "ccb/PopupWithPanels.ccbi");
    EXPECT_EQ(first->button->getLayoutFile(), "ccb/PopupWithPanels.ccbi");
    EXPECT_EQ(first->caption->getLayoutFile(), "ccb/Panel.ccbi");
    EXPECT_EQ(owner->getLayoutFile(), "");
    // The owner only took what targets it; it saw the panels' names offered for them only
    // when a panel declined (none did).
    EXPECT_EQ(owner->assigned, (std::vector<std::string>{"FirstPanel", "SecondPanel", "Footer"}));
    ASSERT_NE(owner->footer, nullptr);

    director()->step(0.016f);
    director()->getTouchDispatcher()->tapNode(first->button);
    EXPECT_EQ(first->pressed, 1);
    // The tap went to the panel that the file names as target, not to the owner of the outer file.
    EXPECT_EQ(owner->closed.size(), 0u);
}

TEST_F(LayoutTest, WrongKindRaisesAssertErrorAndLoadingGoesOn)
{
    auto* owner = new Owner();
    owner->init();
    owner->autorelease();
    Node* root = read("ccb/WrongKind.ccbi", owner);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(owner->title, nullptr);  // a sprite is not a label
    EXPECT_NE(owner->hidden, nullptr); // the next member still binds
    auto boxes = MessageBox::records();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    // The text names the source file and the function of the failed binding. The check stops
    // before the line number, so moving code in this file does not break it.
    EXPECT_NE(boxes[0].text.find("LayoutReaderTest.cpp function:onAssignMember line:"), std::string::npos)
        << boxes[0].text;
}

// A failed read returns null and leaves the reason in the reader's error. The comparison looks for
// a part of the text, so the wording around it may change.
TEST_F(LayoutTest, ReadFailures)
{
    struct Case
    {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"broken/MissingLoader.ccbi", "no loader for class CNoSuchLayer"},
        {"broken/NotJson.ccbi", "not JSON"},
        {"ccb/NoSuchFile.ccbi", "cannot read the file"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(read(c.path, nullptr), nullptr) << c.path;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
    }
}

// A value of the wrong JSON type has to end the read with an error that names the file and the
// key, and not with an exception. Nodes made before the bad key was met must all be freed.
TEST_F(LayoutTest, KeysOfTheWrongTypeFailTheReadNamingFileAndKeyAndKeepNothing)
{
    auto* counted = new CountedLoader();
    library->registerNodeLoader("CCounted", counted);
    counted->release();
    struct Case
    {
        const char* node; // the last child of a counted root that already has a counted child
        const char* key;
    };
    // The rows put a string, number, array or object where a flag or a name belongs. The last one
    // hides the fault a level deeper, under another counted node, so more nodes may be alive when
    // the read fails.
    const Case cases[] = {
        {R"({"class":"Node","custom":"yes"})", "\"custom\""},
        {R"({"class":"Node","custom":1})", "\"custom\""},
        {R"({"class":"Node","member":["TitleLabel"]})", "\"member\""},
        {R"({"class":"Node","member":{"name":{"a":1}}})", "member \"name\""},
        {R"({"class":"Node","member":{"name":"Hidden","target":["owner"]}})", "member \"target\""},
        {R"({"class":"MenuItemImage","properties":[["block","block",{"selector":"OnClosePressed","target":[1]}]]})",
         "\"target\""},
        {R"({"class":"CCounted","children":[{"class":"Node","custom":{}}]})", "\"custom\""},
    };
    for (const Case& c : cases)
    {
        // Wraps the bad node in a counted root, after a counted child that is named Hidden. That
        // name matches a member of the owner, so the owner may already hold a reference to the
        // child when the read fails.
        const std::string text = std::string(R"({"root":{"class":"CCounted","custom":true,"children":[)") +
                                 R"({"class":"CCounted","member":"Hidden"},)" + c.node + "]}}";
        auto* owner = new Owner();
        owner->init();
        auto* reader = new LayoutReader(library);
        EXPECT_EQ(reader->readString(text, owner, "ccb/Inline.ccbi"), nullptr) << c.node;
        // Position 0 means that the error begins with the file name; a name further along would
        // not do.
        EXPECT_EQ(reader->getError().find("ccb/Inline.ccbi: "), 0u) << reader->getError();
        EXPECT_NE(reader->getError().find(c.key), std::string::npos) << c.node << ": " << reader->getError();
        reader->release();
        // The owner is not in the pool here, so this destroys it and with it any reference it took
        // to Hidden. It has to come before the count below.
        owner->release();
        // Drains the pool, which still holds the nodes made before the failure.
        director()->step(0.016f);
        EXPECT_EQ(CountedNode::live, 0) << c.node;
    }
    // The minimal file through the checker: one problem, no exception.
    const std::string dir = ::testing::TempDir() + "layout-types";
    std::filesystem::create_directories(dir);
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the checker opens the file.
    std::ofstream(dir + "/Custom.ccbi") << R"({"root":{"class":"Node","custom":"yes"}})";
    std::vector<std::string> problems = LayoutChecker::check(dir + "/Custom.ccbi", library);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"custom\" must be true or false"), std::string::npos) << problems[0];
}

// The order is that of the file, neither sorted nor grouped by kind: zeta comes before alpha, and
// a float stands on either side of the size. Loaders may therefore rely on an earlier property
// having been applied.
TEST_F(LayoutTest, PropertiesArriveInFileOrder)
{
    auto* recorder = new RecorderLoader();
    library->registerNodeLoader("CRecorder", recorder);
    recorder->release();
    ASSERT_NE(read("ccb/PropertyOrder.ccbi", nullptr), nullptr);
    // The recorder can still be read after the release above, because the library holds a
    // reference to it.
    EXPECT_EQ(recorder->seen,
              (std::vector<std::string>{"zeta", "alpha", "mid", "contentSize", "Percentage(sized)"}));
    // The base reported what nobody handled.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("\"zeta\""), std::string::npos);
}

TEST_F(LayoutTest, ClassesNamedByPropertiesComeFromTheRegistry)
{
    auto* reader = new LayoutReader(library);
    Node* a = reader->createNodeOfClass("Label", nullptr);
    Node* b = reader->createNodeOfClass("Label", nullptr);
    EXPECT_NE(dynamic_cast<Label*>(a), nullptr);
    // No frame has passed, so both nodes are still alive and different addresses mean different
    // nodes.
    EXPECT_NE(a, b); // a new node each time
    // A class without a loader gives null.
    EXPECT_EQ(reader->createNodeOfClass("CMissingLabel", nullptr), nullptr);
    reader->release();
}

TEST_F(LayoutTest, CheckerAcceptsGoodFilesAndListsProblems)
{
    // The plain loader makes the class known but handles none of its special names, so
    // PropertyOrder.ccbi turns from an unknown class into a file with unhandled properties.
    library->registerNodeLoader("CRecorder", NodeLoader::loader());
    std::vector<std::string> files = LayoutChecker::listLayoutFiles("ccb");
    // Counts the fixtures in the directory, so adding or removing a layout file there means
    // changing this number.
    EXPECT_EQ(files.size(), 6u);
    auto bad = LayoutChecker::checkDirectory("ccb", library);
    // PropertyOrder uses names only its recorder knows.
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad.begin()->first, "ccb/PropertyOrder.ccbi");

    struct Case
    {
        const char* path;
        std::vector<std::string> expected; // substrings, one per problem, in order
    };
    // In the first file the checker goes on after each problem and lists five. A class without a
    // loader ends a strict check with a single entry.
    const Case cases[] = {
        {"broken/Problems.ccbi",
         {"unknown key \"colour\"", "\"position\" (position) needs [x, y]",
          "no loader handles the string property \"string\"", "missing picture media/nowhere.png",
          "unknown kind \"integers\""}},
        {"broken/MissingLoader.ccbi", {"no loader for class CNoSuchLayer"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> got = LayoutChecker::check(c.path, library);
        // The sizes must match before the loop, which uses the same index for both lists.
        ASSERT_EQ(got.size(), c.expected.size()) << c.path;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NE(got[i].find(c.expected[i]), std::string::npos) << c.path << ": " << got[i];
    }
}

TEST_F(LayoutTest, EveryAssetLayoutFileIsValid)
{
    // The shipped layout files against the engine's loaders; the game's own classes are
    // registered by the game, whose suites check them strictly.
    Assets::resetRoot();
    // The last argument makes the check lenient, so a class without a loader is not a problem by
    // itself. Each problem found is reported as a failure of its own, so one bad file does not
    // hide the next.
    for (const auto& entry : LayoutChecker::checkDirectory("ccb", nullptr, true))
        for (const std::string& p : entry.second)
            ADD_FAILURE() << entry.first << ": " << p;
}

TEST_F(LayoutTest, LenientCheckStillChecksInsideUnknownClasses)
{
    // CNoSuchLayer has no loader: strict fails there, lenient reads on (and finds nothing else wrong).
    EXPECT_EQ(LayoutChecker::check("broken/MissingLoader.ccbi", library).size(), 1u);
    EXPECT_TRUE(LayoutChecker::check("broken/MissingLoader.ccbi", library, true).empty());
    // The unknown class is passed over, but the child inside it has a known class and its bad
    // property must still be found.
    std::vector<std::string> problems = LayoutChecker::check("broken/UnknownWithBadChild.ccbi", library, true);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("no loader handles the check property \"wobbly\""), std::string::npos) << problems[0];
}

// The sprite is listed as TitleLabel although the owner refused to bind it, so the name comes from
// the file and does not depend on a successful binding. Children are indented by two spaces under
// their parent.
TEST_F(LayoutTest, DumpOfALoadedTreeShowsBoundNames)
{
    auto* owner = new Owner();
    owner->init();
    owner->autorelease();
    Node* root = read("ccb/WrongKind.ccbi", owner);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(SceneDump::dump(root), "Layer pos=(0,0) size=(640x960) visible=1\n"
                                     "  Sprite name=\"TitleLabel\" pos=(0,0) size=(0x0) visible=1\n"
                                     "  Node name=\"Hidden\" pos=(0,0) size=(0x0) visible=1\n");
}

// An edit box is filled through two loaders: size and background come through the button loader,
// the maximum length through the derived one.
TEST_F(LayoutTest, EditBoxesTakeControlButtonProperties)
{
    Node* root = read("ccb/EditBoxes.ccbi", nullptr);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_TRUE(problems.empty()) << problems.front();
    auto* box = dynamic_cast<EditBox*>(NodeFinder::byName(root, "NameBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), Size(300, 50));
    ASSERT_NE(box->getBackground(), nullptr);
    // The background has to follow the size from the file and not stay at the 10 by 10 the box was
    // created with.
    EXPECT_EQ(box->getBackground()->getContentSize(), Size(300, 50));
    EXPECT_EQ(box->getMaxLength(), 13);
}
