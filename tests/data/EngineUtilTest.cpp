/*
 * Checks how animations are built from numbered images and from sprite sheets, how a sprite falls
 * back to a second texture, and how images in an asset folder are counted. The fixture declares a
 * small set of textures, runs a scene and steps the director before each test body. Results are
 * read back from engine objects as texture keys, sizes and frame lists. The caches, the logger
 * holder and the asset root are shared state: the fixture empties the caches, while the logger and
 * the root are set again by the test that changed them.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <fstream>
#include <vector>

#include <Poco/File.h>

#include "QVFramework/logging/IQVLogger.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/utils/CAnimationUtil.h"
#include "QVTemplate/manager/CAndroidAssetManager.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "android/AssetManager.h"
#include "engine/actions/motion/Animate.h"
#include "engine/media/Animation.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/media/SpriteFrame.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"
#include "tests/data/TempDir.h"
#include "tests/engine/EngineFixture.h"

using QVTemplate::utils::CAnimationUtil;
using QVTemplate::utils::CCommonUtil;

namespace {

// Records what reaches the logger holder.
class CRecordingLogger : public QVFramework::IQVLogger
{
public:
    // The vector is borrowed, so it has to outlive every call made to the logger.
    explicit CRecordingLogger(std::vector<std::string>* lines) : m_lines(lines) {}
    // With no location to report, file and function are passed as empty strings, which makes a
    // line such as "7 :: text".
    void Log(const int& level, const char* format, ...) override
    {
        va_list args;
        va_start(args, format);
        Record("", "", level, format, args);
        va_end(args);
    }
    void Log(const char* file, const char* function, const int& level, const char* format, ...) override
    {
        va_list args;
        // va_start has to name the last parameter before the ellipsis, and va_end must run in this
        // same function, so Record only borrows the list.
        va_start(args, format);
        Record(file, function, level, format, args);
        va_end(args);
    }
    // The three setters hold no state; their fixed answers just satisfy the interface.
    int SetPath(const char*) override { return 0; }
    ELogLevel SetLevel(const ELogLevel& level) override { return level; }
    int SetRotation(ELogRotateType, const int&) override { return 0; }

private:
    void Record(const char* file, const char* function, int level, const char* format, va_list args)
    {
        // vsnprintf writes at most 511 characters and the terminator here, so a longer message is
        // cut and not written past the end.
        char buffer[512];
        vsnprintf(buffer, sizeof buffer, format, args);
        // Starting with std::to_string makes the whole chain std::string concatenation. File and
        // function must not be null, since both are appended as C strings.
        m_lines->push_back(std::to_string(level) + " " + file + "::" + function + " " + buffer);
    }
    std::vector<std::string>* m_lines;
};

// Gives each test a running scene and six declared textures, and clears both engine caches
// afterwards so that no frame or texture carries over to the next test.
class EngineUtilTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Declares win_00 to win_05, 10 to 15 wide and 20 high. The literal "0" before the number
        // pads to two digits only while i stays below 10.
        for (int i = 0; i <= 5; ++i)
            engine::TextureCache::getInstance()->addDeclared("media/win_0" + std::to_string(i) + ".png", 10 + i, 20);
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        director()->step(0.016f);
    }
    void TearDown() override
    {
        // Frames refer to textures, so the frame cache is emptied first; the base fixture is torn
        // down last, after both caches.
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->removeAllTextures();
        EngineTest::TearDown();
    }

    // Lists the texture key of each frame in playing order. Nothing is checked for null here, so
    // callers assert the animate pointer first.
    static std::vector<std::string> FrameKeys(engine::Animate* animate)
    {
        std::vector<std::string> keys;
        for (engine::SpriteFrame* f : animate->getAnimation()->getFrames())
            keys.push_back(f->getTexture()->getKey());
        return keys;
    }

    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(EngineUtilTest, FramesFromNumberedFiles)
{
    // Both ends of the range count: 1 to 3 gives three frames. Loops and restore flag are left
    // out, and the checks below show what they default to: one pass and no restore.
    engine::Animate* a = CAnimationUtil::CreateAnimateWithMultiFile("media/win_%02d.png", 1, 3, 0.1f);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ((std::vector<std::string>{"media/win_01.png", "media/win_02.png", "media/win_03.png"}), FrameKeys(a));
    EXPECT_FLOAT_EQ(0.1f, a->getAnimation()->getDelayPerUnit());
    EXPECT_FALSE(a->getAnimation()->getRestoreOriginalFrame());

    // Two loops play the frames twice over; the restore flag is kept.
    engine::Animate* looped = CAnimationUtil::CreateAnimateWithMultiFile("media/win_%02d.png", 4, 5, 0.2f, 2, true);
    ASSERT_NE(nullptr, looped);
    // Loops lengthen the frame list itself: 2 frames times 2 loops gives 4 entries.
    EXPECT_EQ((std::vector<std::string>{"media/win_04.png", "media/win_05.png", "media/win_04.png", "media/win_05.png"}),
              FrameKeys(looped));
    EXPECT_TRUE(looped->getAnimation()->getRestoreOriginalFrame());

    // The frame number is the one argument given to the format, so %s, %n or a second conversion
    // would read an argument of the wrong type or one never passed; such formats give no
    // animation. A negative start refuses the whole range, although files 0 to 3 exist. Asking for
    // 4 to 9 finds only 4 and 5, hence 2 frames.
    struct Case
    {
        const char* name;
        const char* format;
        int first;
        int last;
        size_t frames; // 0: no animation at all
    } cases[] = {
        {"empty range", "media/win_%02d.png", 3, 2, 0},
        {"negative first", "media/win_%02d.png", -1, 3, 0},
        {"single frame", "media/win_%02d.png", 0, 0, 1},
        {"missing files are skipped", "media/win_%02d.png", 4, 9, 2},
        {"no file at all", "media/none_%d.png", 1, 3, 0},
        {"text conversion refused", "media/%s_%d.png", 1, 3, 0},
        {"two conversions refused", "media/win_%d%d.png", 1, 3, 0},
        {"a pointer conversion refused", "media/win_%n.png", 1, 3, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::Animate* made = CAnimationUtil::CreateAnimateWithMultiFile(c.format, c.first, c.last, 0.1f);
        // Zero frames means a null pointer, not an animation with an empty list, so callers have
        // to check before using the result.
        if (c.frames == 0)
        {
            EXPECT_EQ(nullptr, made);
        }
        else
        {
            ASSERT_NE(nullptr, made);
            EXPECT_EQ(c.frames, made->getAnimation()->getFrames().size());
        }
    }

    std::string name;
    // "%%" takes no argument and is therefore accepted beside the one integer conversion; 7 is
    // padded by %03d to "007".
    EXPECT_TRUE(CAnimationUtil::FormatFrameName("100%%_%03d", 7, name));
    EXPECT_EQ("100%_007", name);
}

TEST_F(EngineUtilTest, AnimationPlaysOnceAndKeepsTheLastFrame)
{
    engine::Sprite* sprite = engine::Sprite::create();
    scene->addChild(sprite);
    sprite->runAction(CAnimationUtil::CreateAnimateWithMultiFile("media/win_%02d.png", 1, 3, 0.1f));
    // Three frames of 0.1 s last 0.3 s, so half a second is enough for the action to end. Without
    // the restore flag the sprite stays on win_03.
    director()->advance(0.5);
    ASSERT_NE(nullptr, sprite->displayFrame());
    EXPECT_EQ("media/win_03.png", sprite->displayFrame()->getTexture()->getKey());
    EXPECT_EQ(0u, sprite->numberOfRunningActions());
}

TEST_F(EngineUtilTest, FramesFromASpriteSheet)
{
    datatest::TempDir dir;
    const std::string sheet = dir.file("cards.json");
    {
        // The inner block closes the stream, so the sheet is fully written before the builder
        // opens it.
        std::ofstream out(sheet);
        out << R"({"texture": "media/win_00.png", "frames": {
                  "card_1.png": {"x": 0, "y": 0, "w": 5, "h": 5},
                  "card_2.png": {"x": 5, "y": 0, "w": 5, "h": 5},
                  "card_4.png": {"x": 0, "y": 5, "w": 5, "h": 5}}})";
    }
    engine::Animate* a = CAnimationUtil::CreateAnimateWithPlist(sheet, "card_%d.png", 1, 4, 0.05f, 3, true);
    ASSERT_NE(nullptr, a);
    // card_3 is not on the sheet; three loops of the three frames found.
    ASSERT_EQ(9u, a->getAnimation()->getFrames().size());
    // This compares pointers: the frame in the animation is the very object held by the cache.
    // Index 2 is card_4, as the skipped card_3 leaves no gap.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->spriteFrameByName("card_4.png"), a->getAnimation()->getFrames()[2]);
    EXPECT_TRUE(a->getAnimation()->getRestoreOriginalFrame());

    // A reversed range gives null even though the sheet is readable, and so does a sheet that does
    // not exist.
    EXPECT_EQ(nullptr, CAnimationUtil::CreateAnimateWithPlist(sheet, "card_%d.png", 4, 1, 0.05f));
    EXPECT_EQ(nullptr, CAnimationUtil::CreateAnimateWithPlist(dir.file("missing.json"), "x_%d.png", 1, 2, 0.05f));
}

TEST_F(EngineUtilTest, SpriteTextureWithFallback)
{
    std::vector<std::string> lines;
    QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->SetQVLogger(new CRecordingLogger(&lines));
    // The two textures differ in size, so the sprite's rectangle shows which one was applied, not
    // just the key.
    engine::TextureCache::getInstance()->addDeclared("media/avatar.png", 40, 30);
    engine::TextureCache::getInstance()->addDeclared("media/default.png", 64, 64);

    CCommonUtil::SetSpriteTexture(nullptr, "media/avatar.png", "media/default.png"); // nothing happens

    engine::Sprite* direct = engine::Sprite::create();
    CCommonUtil::SetSpriteTexture(direct, "media/avatar.png", "media/default.png");
    ASSERT_NE(nullptr, direct->getTexture());
    EXPECT_EQ("media/avatar.png", direct->getTexture()->getKey());
    EXPECT_EQ(40.0f, direct->getTextureRect().size.width);
    EXPECT_EQ(30.0f, direct->getTextureRect().size.height);
    EXPECT_EQ(0.0f, direct->getTextureRect().origin.x);

    engine::Sprite* fallback = engine::Sprite::create();
    CCommonUtil::SetSpriteTexture(fallback, "media/missing.png", "media/default.png");
    ASSERT_NE(nullptr, fallback->getTexture());
    EXPECT_EQ("media/default.png", fallback->getTexture()->getKey());
    EXPECT_EQ(64.0f, fallback->getTextureRect().size.width);
    // Falling back is not logged: up to here each sprite found one of its two images.
    EXPECT_TRUE(lines.empty());

    // Neither loads: the sprite keeps its picture and one debug line names the image.
    CCommonUtil::SetSpriteTexture(direct, "media/missing.png", "media/gone.png");
    EXPECT_EQ("media/avatar.png", direct->getTexture()->getKey());
    ASSERT_EQ(1u, lines.size());
    // The line is level, file, function and message as joined by Record. It names the requested
    // image, not the fallback that failed too.
    EXPECT_EQ("7 CommonUtil::SetSpriteTexture CCommonUtil::SetSpriteTexture fail, the image is media/missing.png", lines[0]);

    // The recorder points at the local vector, so it is taken out of the shared holder before that
    // vector is destroyed.
    QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->SetQVLogger(nullptr);
}

TEST_F(EngineUtilTest, ImageCountIsZeroWhileNoAssetManagerWasDelivered)
{
    // No Java side in this binary, so nothing delivers the asset manager: the folder's files are
    // there, but the count stays 0.
    datatest::TempDir dir;
    Poco::File(dir.file("media/win")).createDirectories();
    for (const char* name : {"win_01.png", "win_02.png"})
        std::ofstream(dir.file(std::string("media/win/") + name)) << "x";
    android::AssetManager::SetRoot(dir.path());
    EXPECT_EQ(QVTemplate::manager::CAndroidAssetManager::GetImageCountInFolder("media/win", ".png"), 0);
    // The root is static and outlives the test, so it must not keep pointing at the temporary
    // folder, which goes out of scope here.
    android::AssetManager::SetRoot("");
}
