/*
 * Checks image loading, the texture and frame caches, labels, controls, clipping and the recorded
 * drawing, sound and message calls. The image files hold little more than headers, enough to give
 * a format and a size. The fixture writes them to a temporary directory, makes that the asset root
 * and empties shared state; tests then load by relative path, drive widgets through calls or
 * touches, and read back sizes, events and records. The files and the root have to be in place
 * before anything is loaded.
 */
#include "EngineFixture.h"

#include "engine/base/Assets.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/ScrollView.h"
#include "engine/nodes/Layer.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/base/GLView.h"
#include "engine/media/Image.h"
#include "engine/ui/Label.h"
#include "engine/debug/MessageBox.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Scene.h"
#include "engine/debug/SceneDump.h"
#include "engine/media/SoundEngine.h"
#include "engine/nodes/Sprite.h"
#include "engine/media/SpriteFrameCache.h"
#include "android/ConsoleLog.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"
#include "engine/touch/TouchDispatcher.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

using namespace engine;

namespace {

// Builds the start of a PNG: the 8-byte signature, then an IHDR chunk with the size, a bit depth
// of 8 and the colour type. No pixels follow, and the chunk checksum is left as zeros, so this
// serves readers that look only at the header.
std::string pngHeader(uint32_t w, uint32_t h, unsigned char colorType = 6)
{
    std::string s("\x89PNG\r\n\x1a\n", 8);
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    // Most significant byte first, as PNG stores numbers: 640 becomes 00 00 02 80.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            s += static_cast<char>((v >> shift) & 0xFF);
    s += static_cast<char>(8);
    s += static_cast<char>(colorType);
    s += std::string(7, '\0');
    return s;
}

// Builds a JPEG up to its frame header. An 18-byte APP0 segment comes first, so a reader has to
// skip a segment to reach the size. Height is stored before width, the reverse of the arguments:
// 300 x 200 gives 00 C8, then 01 2C.
std::string jpegHeader(uint16_t w, uint16_t h)
{
    std::string s("\xFF\xD8", 2);
    s += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18); // APP0
    s += std::string("\xFF\xC0\x00\x11\x08", 5);
    s += static_cast<char>(h >> 8);
    s += static_cast<char>(h & 0xFF);
    s += static_cast<char>(w >> 8);
    s += static_cast<char>(w & 0xFF);
    s += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return s;
}

// Replaces an existing file but creates no folders, so the directory must already exist. Binary
// mode keeps the header bytes from being translated as line ends.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace

// Provides a 120x44 PNG, a 300x200 JPEG and a file that is no image despite its name. Tests may
// write more files under dir, as the whole directory is deleted afterwards.
class UiTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // One directory per process: suites of other build trees may run at the same time.
        dir = ::testing::TempDir() + "engine_ui_assets-" + std::to_string(::getpid());
        std::filesystem::create_directories(dir + "/media");
        writeFile(dir + "/media/button.png", pngHeader(120, 44));
        writeFile(dir + "/media/photo.jpg", jpegHeader(300, 200));
        writeFile(dir + "/media/broken.png", "not an image");
        Assets::setRoot(dir);
        // Cached textures are found by relative path, so one left from an earlier test would be
        // returned in place of the file just written.
        TextureCache::getInstance()->removeAllTextures();
        // These records are shared by the whole process, and the recording test compares exact
        // counts.
        MessageBox::clear();
        SoundEngine::getInstance()->clear();
        scene = Scene::create();
        director()->runWithScene(scene);
        director()->step(0.016f);
    }
    void TearDown() override
    {
        // The scene and its nodes go first, then the cached textures they use, and the files last.
        director()->reset();
        TextureCache::getInstance()->removeAllTextures();
        Assets::resetRoot();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        EngineTest::TearDown();
    }
    std::string dir;
    Scene* scene = nullptr;
};

// A failed read must leave the format Unknown and both sides 0, not a half-read size. The
// truncated PNG shows this: its 20 bytes end right after the width, before the height.
TEST_F(UiTest, ImageHeadersGiveFormatAndSize)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool ok;
        Image::Format format;
        int w, h;
    };
    // 2 + 18 bytes bring the cut to the frame header, and 4 more end it before the height and
    // width.
    std::string truncatedJpeg = jpegHeader(10, 10).substr(0, 24);
    const Case cases[] = {
        {"png", pngHeader(640, 960), true, Image::Format::Png, 640, 960},
        {"png_no_alpha", pngHeader(1, 2, 2), true, Image::Format::Png, 1, 2},
        {"jpeg", jpegHeader(300, 200), true, Image::Format::Jpeg, 300, 200},
        {"png_zero_width", pngHeader(0, 5), false, Image::Format::Unknown, 0, 0},
        {"png_truncated", pngHeader(4, 4).substr(0, 20), false, Image::Format::Unknown, 0, 0},
        {"jpeg_truncated", truncatedJpeg, false, Image::Format::Unknown, 0, 0},
        {"text", "hello world, not a picture", false, Image::Format::Unknown, 0, 0},
        {"empty", "", false, Image::Format::Unknown, 0, 0},
    };
    for (const Case& c : cases)
    {
        Image image;
        bool ok = image.initWithImageData(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(image.getFormat(), c.format) << c.name;
        EXPECT_EQ(image.getWidth(), c.w) << c.name;
        EXPECT_EQ(image.getHeight(), c.h) << c.name;
        EXPECT_EQ(image.getBitsPerComponent(), 8);
    }
}

// Loading the same path twice must give the same object, while a missing file, a file that is no
// image and an empty path all give null. Adding an image under a key already in use refills the
// existing texture, so pointers to it stay good.
TEST_F(UiTest, TextureCacheLoadsOnceReturnsNullOnFailureAndRefillsKeys)
{
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* t = cache->addImage("media/button.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getContentSize(), Size(120, 44));
    EXPECT_EQ(cache->addImage("media/button.png"), t);
    EXPECT_EQ(cache->addImage("media/photo.jpg")->getContentSize(), Size(300, 200));
    EXPECT_EQ(cache->addImage("media/missing.png"), nullptr);
    EXPECT_EQ(cache->addImage("media/broken.png"), nullptr);
    EXPECT_EQ(cache->addImage(""), nullptr);
    EXPECT_EQ(Sprite::create("media/missing.png"), nullptr);

    Image first, second;
    first.initWithSize(50, 50);
    second.initWithSize(80, 60);
    Texture2D* keyed = cache->addImage(&first, "fbProfile_42");
    Sprite* s = Sprite::createWithTexture(keyed);
    EXPECT_EQ(cache->textureForKey("fbProfile_42"), keyed);
    EXPECT_EQ(cache->addImage(&second, "fbProfile_42"), keyed); // same object, new picture
    EXPECT_EQ(keyed->getContentSize(), Size(80, 60));
    // One refill has taken place. The sprite still points to the same object, so the count is what
    // tells the new picture from the old.
    EXPECT_EQ(keyed->getGeneration(), 1);
    EXPECT_EQ(s->getTexture(), keyed);
}

TEST_F(UiTest, SpritesTakeTheirSizeFromTheImage)
{
    Sprite* s = Sprite::create("media/button.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(120, 44));
    EXPECT_EQ(s->getAnchorPoint(), Point(0.5f, 0.5f));
    s->setTextureRect(Rect(0, 0, 60, 44));
    EXPECT_EQ(s->getContentSize(), Size(60, 44));
    s->setTexture(nullptr);
    EXPECT_EQ(s->getTexture(), nullptr);

    // The two frames split the 120-point-wide button into halves of 60, so b.png starts at x = 60.
    writeFile(dir + "/media/sheet.json",
              R"({"texture": "media/button.png", "frames": {"a.png": {"x": 0, "y": 0, "w": 60, "h": 44},
                   "b.png": {"x": 60, "y": 0, "w": 60, "h": 44}}})");
    EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("media/sheet.json"), 2u);
    Sprite* b = Sprite::createWithSpriteFrameName("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getTextureRect(), Rect(60, 0, 60, 44));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    // The fixture does not empty the frame cache, so a test that fills it does so itself.
    SpriteFrameCache::getInstance()->removeAll();

    Scale9Sprite* plate = Scale9Sprite::create("media/button.png", Rect(), Rect(1, 1, 1, 1));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getOriginalSize(), Size(120, 44));
    plate->setPreferredSize(Size(200, 60));
    EXPECT_EQ(plate->getContentSize(), Size(200, 60));
    EXPECT_EQ(plate->getCapInsets(), Rect(1, 1, 1, 1));
}

// One bad frame refuses the whole sheet. In the case with b.png, a.png is well formed and comes
// first, yet it must not be found afterwards, and the count returned is 0. The log has to name the
// file and the reason.
TEST_F(UiTest, SpriteSheetsOfTheWrongShapeAreRefusedWholeNamingTheFile)
{
    struct Case
    {
        const char* sheet;
        const char* why;
    };
    const Case cases[] = {
        {R"({"texture":{}})", "\"texture\" must be a text"},
        {R"({"frames":{"a.png":{"x":0}}})", "\"texture\" must be a text"},
        {R"({"texture":"media/button.png","frames":[]})", "\"frames\" must be an object"},
        {R"({"texture":"media/button.png","frames":{"a.png":{"x":0,"w":4},"b.png":{"x":"1"}}})",
         "frame \"b.png\": \"x\" must be a number"},
        {R"({"texture":"media/button.png","frames":{"a.png":{"h":[1]}}})", "frame \"a.png\": \"h\" must be a number"},
        {R"({"texture":"media/missing.png","frames":{}})", "cannot read the texture"},
    };
    android::LogCapture::Enable(true);
    for (const Case& c : cases)
    {
        // Keeps a message from an earlier case from satisfying this one.
        android::LogCapture::Clear();
        writeFile(dir + "/media/bad.json", c.sheet);
        EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("media/bad.json"), 0u) << c.sheet;
        EXPECT_EQ(SpriteFrameCache::getInstance()->spriteFrameByName("a.png"), nullptr) << c.sheet;
        EXPECT_NE(android::LogCapture::Text().find(std::string("media/bad.json: ") + c.why), std::string::npos)
            << c.sheet << "\n" << android::LogCapture::Text();
    }
    android::LogCapture::Enable(false);
    SpriteFrameCache::getInstance()->removeAll();
}

// Sizes come from arithmetic, not from a real font: half the font size per narrow character, the
// full size per wide one, and 1.2 times the size per line. "Lobby" at 20 gives 5 * 10 = 50 by 24.
// With a line break the longest line counts, so "two\nlines" at 10 is 25 wide and 2 * 12 = 24
// high. Empty text still has one line.
TEST_F(UiTest, LabelsMeasureTextDeterministically)
{
    struct Case
    {
        const char* text;
        float size;
        // A side of 0 is measured from the text; any other value is taken as it is, so "abc" in
        // 100x40 stays 100x40.
        Size dims;
        Size expected;
    };
    const Case cases[] = {
        {"", 20, {}, {0, 24}},
        {"Lobby", 20, {}, {50, 24}},
        {"1,050", 30, {}, {75, 36}},
        {"two\nlines", 10, {}, {25, 24}},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", 20, {}, {40, 24}}, // two wide characters
        {"abcdefghij", 10, {30, 0}, {30, 24}},           // 50 points wrapped into 30: 2 lines
        {"abc", 10, {100, 40}, {100, 40}},
    };
    for (const Case& c : cases)
    {
        Label* l = Label::create(c.text, "Arial", c.size, c.dims, Label::kAlignCenter);
        EXPECT_EQ(l->getContentSize(), c.expected) << c.text;
    }
    Label* l = Label::create();
    EXPECT_EQ(l->getString(), "");
    EXPECT_EQ(l->getFontName(), Label::kDefaultFont);
    // The requested name is kept even when its file is missing, and only the effective name falls
    // back. A plain font name such as the one below is used as given.
    l->setFontName("media/fonts/Helvetica-Bold.ttf"); // not in the fixtures
    EXPECT_EQ(l->getFontName(), "media/fonts/Helvetica-Bold.ttf");
    EXPECT_EQ(l->getEffectiveFontName(), "Arial");
    l->setFontName("Georgia-BoldMT");
    EXPECT_EQ(l->getEffectiveFontName(), "Georgia-BoldMT");
}

// The mask 0xFF lets all eight event bits through, and each touch step reports one of them: down
// 1, move inside 2, leaving 16, move outside 4, coming back 8, lift inside 32. The later touches
// add lift outside 64 and cancel 128.
TEST_F(UiTest, ControlButtonEventBitsAndTitles)
{
    ControlButton* b = ControlButton::create("Play", "Arial", 20);
    b->setPreferredSize(Size(200, 60));
    b->setTitleForState("Pressed", Control::kStateHighlighted);
    b->setPosition(320, 480);
    scene->addChild(b);
    std::vector<unsigned> events;
    b->addTargetWithActionForControlEvents(nullptr, [&](Object*, unsigned e) { events.push_back(e); }, 0xFFu);
    EXPECT_EQ(b->getContentSize(), Size(200, 60));
    EXPECT_EQ(b->getCurrentTitle(), "Play");

    TouchDispatcher* t = director()->getTouchDispatcher();
    t->touchBegan(Point(320, 480));
    EXPECT_EQ(b->getState(), unsigned(Control::kStateHighlighted));
    EXPECT_EQ(b->getTitleLabel()->getString(), "Pressed");
    t->touchMoved(Point(321, 481)); // inside
    t->touchMoved(Point(10, 10));   // out
    t->touchMoved(Point(5, 5));     // still out
    t->touchMoved(Point(320, 480)); // back in
    t->touchEnded(Point(320, 480));
    EXPECT_EQ(events, (std::vector<unsigned>{1, 2, 16, 4, 8, 32}));
    EXPECT_EQ(b->getState(), unsigned(Control::kStateNormal));

    events.clear();
    t->touchBegan(Point(320, 480));
    t->touchEnded(Point(0, 0));
    t->touchBegan(Point(320, 480));
    t->touchCancelled();
    EXPECT_EQ(events, (std::vector<unsigned>{1, 64, 1, 128}));

    events.clear();
    // A disabled button reports nothing but stays registered with the dispatcher, as the priority
    // query below shows.
    b->setEnabled(false);
    t->tap(Point(320, 480));
    EXPECT_TRUE(events.empty());
    int priority = 0;
    EXPECT_TRUE(t->getPriority(b, priority));
    EXPECT_EQ(priority, Control::kDefaultTouchPriority);
}

// Typing opens the edit by itself, so three calls log a single "begin", and return logs "end"
// before "return". The limit cuts the text instead of refusing it: after "hello" only 8 characters
// of " world, and more" fit into 13.
TEST_F(UiTest, EditBoxTypingLimitsAndReturn)
{
    struct Delegate : EditBoxDelegate
    {
        std::vector<std::string> log;
        void editBoxEditingDidBegin(EditBox*) override { log.push_back("begin"); }
        void editBoxEditingDidEnd(EditBox* e) override { log.push_back("end:" + e->getText()); }
        void editBoxReturn(EditBox* e) override { log.push_back("return:" + e->getText()); }
    } delegate;
    EditBox* box = EditBox::create(Size(300, 50), Scale9Sprite::create("media/button.png"));
    box->setDelegate(&delegate);
    box->setMaxLength(13);
    box->setInputMode(7);
    box->setReturnType(1);
    box->setPosition(100, 100);
    scene->addChild(box);
    EXPECT_EQ(box->getContentSize(), Size(300, 50));
    EXPECT_EQ(box->getBackground()->getContentSize(), Size(300, 50));

    struct Case
    {
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {"hello", "hello"},
        {" world, and more", "hello world, "}, // 13 code points
        {"x", "hello world, "},
    };
    for (const Case& c : cases)
    {
        box->typeText(c.typed);
        EXPECT_EQ(box->getText(), c.text);
    }
    box->pressReturn();
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"begin", "end:hello world, ", "return:hello world, "}));
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(box->getInputMode(), 7);
    EXPECT_EQ(box->getReturnType(), 1);

    // setText keeps to the same limit, counted in code points. A limit of 13 bytes would cut the
    // seventh two-byte character in half.
    box->setText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(box->getText().size(), 26u); // 13 two-byte code points, never a split one
    box->setNativeFieldPosition(Point(5000, 5000));
    EXPECT_EQ(box->getNativeFieldPosition(), Point(5000, 5000));
    EXPECT_EQ(box->getNativeFieldSize(), Size(300, 50)) << "the field follows the box until it is sized itself";
    box->setPreferredSize(Size(320, 60));
    EXPECT_EQ(box->getNativeFieldSize(), Size(320, 60));
    // From here the field has a size of its own, and resizing the box no longer changes it.
    box->setNativeFieldSize(Size(280, 40));
    box->setPreferredSize(Size(330, 70));
    EXPECT_EQ(box->getNativeFieldSize(), Size(280, 40));

    delegate.log.clear();
    director()->getTouchDispatcher()->tapNode(box);
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(delegate.log, (std::vector<std::string>{"begin"}));
}

// Every setter call must report exactly once and before it returns, even when it moves the range
// and the value together.
TEST_F(UiTest, SliderClampsAndReportsSynchronously)
{
    ControlSlider* s = ControlSlider::create("media/button.png", "media/button.png", "media/button.png");
    ASSERT_NE(s, nullptr);
    std::vector<float> reports;
    s->addTargetWithActionForControlEvents(
        nullptr, [&](Object*, unsigned) { reports.push_back(s->getValue()); }, Control::kEventValueChanged);
    struct Op
    {
        char what; // 'n' min, 'x' max, 'v' value
        float arg;
        float min, max, value;
    };
    // State carries over from row to row. With the range at 99 to 100 and the value at 100, a
    // minimum of 200 pushes the maximum to 201 and lifts the value to 200, all in one report.
    const Op ops[] = {
        {'x', 1000, 0, 1000, 0},
        {'v', 537, 0, 1000, 537},
        {'v', 5000, 0, 1000, 1000},
        {'v', -3, 0, 1000, 0},
        {'n', 100, 100, 1000, 100},
        {'x', 100, 99, 100, 100},   // max not above min: min moves to max - 1
        {'n', 200, 200, 201, 200},  // min not below max: max moves to min + 1
        {'v', 16777217.0f, 200, 201, 201},
    };
    for (const Op& op : ops)
    {
        size_t before = reports.size();
        if (op.what == 'n')
            s->setMinimumValue(op.arg);
        else if (op.what == 'x')
            s->setMaximumValue(op.arg);
        else
            s->setValue(op.arg);
        EXPECT_EQ(reports.size(), before + 1) << op.what << op.arg; // reported before returning
        EXPECT_EQ(s->getMinimumValue(), op.min) << op.what << op.arg;
        EXPECT_EQ(s->getMaximumValue(), op.max) << op.what << op.arg;
        EXPECT_EQ(s->getValue(), op.value) << op.what << op.arg;
    }
    EXPECT_EQ(s->getMaximumAllowedValue(), 201);

    // Dragging: a value per move, within the allowed range.
    s->setMinimumValue(0);
    s->setMaximumValue(1050);
    // With its corner at the origin, a touch's x is also its distance along the 120-point-wide
    // slider: 60 / 120 * 1050 = 525. Past the end it stays at 1050. Touching down and both moves
    // report; lifting adds nothing.
    s->setAnchorPoint(Point(0, 0));
    s->setPosition(0, 0);
    // Moves the thumb off its usual height, so the check at the end shows that dragging changes
    // only x.
    s->getThumbSprite()->setPositionY(s->getThumbSprite()->getPositionY() - 5);
    float thumbY = s->getThumbSprite()->getPositionY();
    scene->addChild(s);
    reports.clear();
    TouchDispatcher* t = director()->getTouchDispatcher();
    t->touchBegan(Point(60, 22));
    t->touchMoved(Point(90, 22));
    t->touchMoved(Point(500, 22)); // past the end
    t->touchEnded(Point(500, 22));
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_FLOAT_EQ(reports[0], 525);
    EXPECT_FLOAT_EQ(reports[2], 1050);
    EXPECT_EQ(s->getThumbSprite()->getPositionY(), thumbY); // keeps its vertical offset
}

// Each node remembers the scissor that was active when it was visited. outside is drawn after
// clip, so it would show the rectangle if clipping were not switched off again.
TEST_F(UiTest, ClippingRectanglesAreRecorded)
{
    ClippingNode* clip = ClippingNode::create();
    clip->setContentSize(Size(100, 50));
    clip->setPosition(10, 20);
    Node* inner = Node::create();
    clip->addChild(inner);
    Node* outside = Node::create();
    scene->addChild(clip);
    scene->addChild(outside);
    GLView* view = director()->getGLView();
    view->clearScissorLog();
    director()->step(0.016f);
    ASSERT_EQ(view->getScissorLog().size(), 3u); // on, rectangle, off
    EXPECT_EQ(view->getScissorLog()[1].rect, Rect(10, 20, 100, 50));
    EXPECT_FALSE(view->getScissorLog()[2].enabled);
    EXPECT_TRUE(inner->hasScissorAtLastVisit());
    EXPECT_EQ(inner->scissorAtLastVisit(), Rect(10, 20, 100, 50));
    EXPECT_FALSE(outside->hasScissorAtLastVisit());
}

// Only visits between begin and end are recorded, in drawing order. The mask, with One and Zero,
// replaces what is in the target; the picture is then multiplied by the alpha the mask left there.
TEST_F(UiTest, RenderTextureRecordsBlendFilterAndFlip)
{
    RenderTexture* rt = RenderTexture::create(64, 64);
    Sprite* mask = Sprite::create("media/button.png");
    Sprite* picture = Sprite::create("media/photo.jpg");
    mask->setBlendFunc({kBlendOne, kBlendZero});
    // This changes the cached texture itself, not just this sprite; the fixture empties the cache
    // after the test.
    mask->getTexture()->setAliasTexParameters();
    picture->setBlendFunc({kBlendDstAlpha, kBlendZero});
    rt->begin();
    mask->visit();
    picture->visit();
    rt->end();
    ASSERT_EQ(rt->getPasses().size(), 2u);
    EXPECT_EQ(rt->getPasses()[0].texture, "media/button.png");
    EXPECT_TRUE(rt->getPasses()[0].blend == (BlendFunc{kBlendOne, kBlendZero}));
    EXPECT_TRUE(rt->getPasses()[0].aliased);
    EXPECT_TRUE(rt->getPasses()[1].blend == (BlendFunc{kBlendDstAlpha, kBlendZero}));
    EXPECT_TRUE(rt->getSprite()->isFlipY());
    EXPECT_EQ(rt->getSprite()->getTexture()->getContentSize(), Size(64, 64));
    picture->visit(); // after end: not recorded
    EXPECT_EQ(rt->getPasses().size(), 2u);
}

// All calls share one list in the order made, so index 2 is the pause after the effect and the
// music. Effects are also listed apart from music.
TEST_F(UiTest, SoundsAndMessageBoxesAreRecorded)
{
    SoundEngine* sound = SoundEngine::getInstance();
    sound->playEffect("media/sound/common/Universal_Button.mp3", false);
    sound->playBackgroundMusic("media/sound/bg.mp3", true);
    sound->pauseBackgroundMusic();
    EXPECT_FALSE(sound->isBackgroundMusicPlaying());
    sound->resumeBackgroundMusic();
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    EXPECT_EQ(sound->effectsPlayed(), (std::vector<std::string>{"media/sound/common/Universal_Button.mp3"}));
    ASSERT_EQ(sound->calls().size(), 4u);
    EXPECT_EQ(sound->calls()[2].op, "pauseBackgroundMusic");

    MessageBox::show("file.cpp function:onAssign line:74", "Assert error");
    ASSERT_EQ(MessageBox::records().size(), 1u);
    EXPECT_EQ(MessageBox::records()[0].title, "Assert error");
}

// The dump is compared as exact text, with two spaces of indent per level. Tag and name appear
// only on the node that was given them, and hidden nodes are still listed.
TEST_F(UiTest, SceneDumpShowsTheTree)
{
    Node* holder = Node::create();
    holder->setTag(7);
    holder->setName("Holder");
    holder->setPosition(10, 20);
    holder->setContentSize(Size(30, 40));
    Label* label = Label::create("Hi", "Arial", 20);
    label->setVisible(false);
    holder->addChild(label);
    scene->addChild(holder);
    EXPECT_EQ(SceneDump::dump(scene), "Scene pos=(0,0) size=(640x960) visible=1\n"
                                      "  Node tag=7 name=\"Holder\" pos=(10,20) size=(30x40) visible=1\n"
                                      "    Label pos=(0,0) size=(20x24) visible=0 text=\"Hi\"\n");
}

// What a widget points to stays its own when other code empties it: the widget goes on working
// on it, and nothing is read after it is freed (clean under AddressSanitizer).
TEST_F(UiTest, WidgetsEmptiedByOtherCodeKeepWhatTheyPointTo)
{
    {
        // Rows added to the view land in its container, so emptying the view must empty the
        // container without removing it.
        SCOPED_TRACE("scroll view");
        ScrollView* view = ScrollView::create(Size(200, 200));
        scene->addChild(view);
        view->addChild(Sprite::create());
        Node* container = view->getContainer();
        view->removeAllChildren(); // the rows go, the container stays
        director()->step(0.016f);
        ASSERT_EQ(view->getContainer(), container);
        EXPECT_EQ(container->getParent(), view);
        EXPECT_EQ(container->getChildrenCount(), 0u);
        view->addChild(Sprite::create());
        view->setContentSize(Size(200, 600));
        // The lowest offset is view height minus content height: 200 - 600 = -400.
        view->setContentOffset(view->minContainerOffset());
        EXPECT_EQ(container->getChildrenCount(), 1u);
        EXPECT_EQ(container->getPosition(), Point(0, -400));
        // Replacing the container lets go of the old one, so after this the old pointer is
        // compared but not followed.
        view->setContainer(Layer::create());
        EXPECT_NE(view->getContainer(), container);
        director()->step(0.016f);
    }
    {
        SCOPED_TRACE("control button");
        ControlButton* b = ControlButton::create("Play", "Arial", 20);
        scene->addChild(b);
        Label* title = b->getTitleLabel();
        b->removeAllChildren();
        // The drain would free a label that only the child list had held. The button must still
        // hold it, as the next lines write to it and read it back.
        director()->step(0.016f);
        b->setTitleForState("Again", Control::kStateNormal);
        EXPECT_EQ(b->getTitleLabel(), title);
        EXPECT_EQ(title->getString(), "Again");
    }
    {
        SCOPED_TRACE("slider");
        ControlSlider* s = ControlSlider::create("media/button.png", "media/button.png", "media/button.png");
        ASSERT_NE(s, nullptr);
        scene->addChild(s);
        s->removeAllChildren();
        director()->step(0.016f);
        // The maximum goes first so that 5 is not clamped. The thumb, no longer a child, must
        // still move: 5 of 10 puts it at half the width.
        s->setMaximumValue(10);
        s->setValue(5);
        EXPECT_FLOAT_EQ(s->getValue(), 5);
        EXPECT_FLOAT_EQ(s->getThumbSprite()->getPositionX(), s->getContentSize().width / 2);
    }
}
