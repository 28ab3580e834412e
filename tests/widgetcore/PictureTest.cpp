/*
 * Loads profile pictures and plain URL images into sprites from a local picture server and checks
 * what is shown, what is cached and how many requests were made. A sprite starts with a
 * placeholder texture, asks for a picture, and Pump runs the engine until the sprite has nothing
 * pending. Textures are recognised by cache key: "fbProfile_" plus the id for profile pictures,
 * the URL itself for the others. Cache and request log are emptied before each test, since the
 * request counts depend on both.
 */
#include "support/ScreenTest.h"
#include "widgets/TestPictures.h"

#include "QVTemplate/task/CDownloadFbProfilePicTask.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/ui/base/picture/CUrlSprite.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"
#include "engine/layout/LayoutReader.h"
#include "testserver/PictureHost.h"
#include "testserver/Reply.h"
#include "testserver/TestServer.h"

#include <string>

using namespace QVTemplate::ui;
using widgettest::PngHeader;

namespace {

engine::TextureCache* Cache() { return engine::TextureCache::getInstance(); }

// Pictures come from a host of their own: the Graph lookup and the images.
class PictureTest : public screentest::ScreenTest
{
protected:
    static void SetUpTestSuite()
    {
        ScreenTest::SetUpTestSuite();
        s_pictureServer = new testserver::TestServer();
        s_pictures = &s_pictureServer->install<testserver::PictureHost>();
        s_pictureServer->start();
        // The port is read after start(), and the lookup host is set before a sprite can ask for a
        // picture.
        QVTemplate::task::CDownloadFbProfilePicTask::SetGraphHost("127.0.0.1:" +
                                                                  std::to_string(s_pictureServer->port()));
    }
    static void TearDownTestSuite()
    {
        delete s_pictureServer;
        s_pictureServer = nullptr;
        ScreenTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A picture left in the cache would be shown without a download and spoil the counts. The
        // placeholder is declared after this, or it would be thrown out as well.
        Cache()->removeAllTextures();
        s_pictureServer->clearRequests();
        placeholder = Cache()->addDeclared("media/placeholder.png", 10, 10);
    }
    void TearDown() override
    {
        // Late completions run while the scene and the cached textures still exist.
        Drain();
        ScreenTest::TearDown();
        Cache()->removeAllTextures();
    }
    // Delivers whatever completions are still queued.
    static void Drain()
    {
        using QVTemplate::task::GLDispatcher;
        // Bounded at 1000 ticks, so completions that keep queuing others cannot hang the
        // tear-down.
        for (int i = 0; i < 1000 && GLDispatcher::sharedGLDispatcher()->GetPendingCount() > 0; ++i)
            Advance(GLDispatcher::kTickInterval);
    }
    // Makes a sprite that already shows the placeholder and hangs in the running scene, so a test
    // can tell "unchanged" from "loaded".
    template <class T> T* Sprite()
    {
        T* sprite = T::create();
        sprite->UpdateTexture(placeholder);
        Running()->addChild(sprite);
        return sprite;
    }
    static std::string Shown(const engine::Sprite* s) { return s->getTexture() ? s->getTexture()->getKey() : "<none>"; }
    static bool Idle(const CUrlSprite* s) { return s->GetPendingCount() == 0; }
    // Adds the lookup and the image request for one id, so one complete load counts 2.
    static size_t Hits(const std::string& facebookId)
    {
        return s_pictureServer->hits("/" + facebookId + "/picture") +
               s_pictureServer->hits(testserver::PictureHost::imagePath(facebookId));
    }
    static testserver::TestServer* s_pictureServer;
    static testserver::PictureHost* s_pictures;
    engine::Texture2D* placeholder = nullptr;
};
testserver::TestServer* PictureTest::s_pictureServer = nullptr;
testserver::PictureHost* PictureTest::s_pictures = nullptr;

} // namespace

TEST_F(PictureTest, OneFacebookIdOnTwoSpritesDownloadsOnceThenComesFromTheCache)
{
    s_pictures->addUser("1001", PngHeader(50, 50));
    CProfilePicSprite* first = Sprite<CProfilePicSprite>();
    first->LoadFbPicImage("1001");
    EXPECT_EQ(Shown(first), "media/placeholder.png") << "the placeholder stays until the picture arrives";
    ASSERT_TRUE(Pump([&] { return Idle(first); }));
    EXPECT_EQ(Shown(first), "fbProfile_1001");
    EXPECT_EQ(first->getContentSize(), engine::Size(50, 50));
    EXPECT_EQ(first->GetFbId(), "1001");
    EXPECT_EQ(Hits("1001"), 2u) << "one lookup, one download";

    CProfilePicSprite* second = Sprite<CProfilePicSprite>();
    second->LoadFbPicImage("1001");
    // Checked with no Pump in between, so the cached texture has to be set inside the
    // LoadFbPicImage call.
    EXPECT_EQ(Shown(second), "fbProfile_1001") << "shown at once from the cache";
    EXPECT_TRUE(Idle(second));
    // Anything still queued is delivered before counting, so a request that was merely late would
    // be noticed.
    Drain();
    EXPECT_EQ(Hits("1001"), 2u);

    // Asked at the same time, two sprites each download; the second result refills the texture.
    s_pictures->addUser("1002", PngHeader(30, 30));
    CProfilePicSprite* third = Sprite<CProfilePicSprite>();
    CProfilePicSprite* fourth = Sprite<CProfilePicSprite>();
    third->LoadFbPicImage("1002");
    fourth->LoadFbPicImage("1002");
    // Neither picture is cached when the two sprites ask, so each does a lookup and a download: 2
    // + 2 = 4 hits.
    ASSERT_TRUE(Pump([&] { return Idle(third) && Idle(fourth); }));
    EXPECT_EQ(Hits("1002"), 4u);
    EXPECT_EQ(third->getTexture(), fourth->getTexture());
    // The generation starts at 0 and grows with a refill, so 1 means the second result went into
    // the existing texture, which both sprites share.
    EXPECT_EQ(Cache()->textureForKey("fbProfile_1002")->getGeneration(), 1);
}

TEST_F(PictureTest, IdsThatAreNoFacebookIdKeepThePlaceholderAndAskNothing)
{
    // None of these is made of ASCII digits alone: there are path and query characters, a letter,
    // a leading space and, last, full-width digits.
    for (const char* id : {"", "../admin", "12a", " 12", "1/picture?x=", "１２"})
    {
        SCOPED_TRACE(id);
        CProfilePicSprite* sprite = Sprite<CProfilePicSprite>();
        sprite->LoadFbPicImage(id);
        // Idle right after the call, so the id is turned down before a task is started.
        EXPECT_TRUE(Idle(sprite));
        EXPECT_EQ(Shown(sprite), "media/placeholder.png");
        EXPECT_TRUE(sprite->GetFbId().empty());
    }
    Drain();
    // Looks at all requests the server got, not just the picture paths, so a request built from a
    // bad id would show up under whatever path it took.
    EXPECT_TRUE(s_pictureServer->requests().empty());
}

TEST_F(PictureTest, AFailedOrUnreadablePictureKeepsThePlaceholderAndCachesNothing)
{
    s_pictureServer->reply("/missing.png", testserver::Reply::text("<html>not found</html>", 404));
    s_pictures->addImage("/junk.png", "these bytes are no picture");
    // Three ways to fail: an error status with a body, a delivered body that is no picture, and an
    // address where no picture host of this test listens.
    const std::string urls[] = {s_pictureServer->url("/missing.png"), s_pictureServer->url("/junk.png"), "http://127.0.0.1:1/none.png"};
    for (const std::string& url : urls)
    {
        SCOPED_TRACE(url);
        CUrlSprite* sprite = Sprite<CUrlSprite>();
        sprite->LoadUrlImage(url);
        ASSERT_TRUE(Pump([&] { return Idle(sprite); }));
        EXPECT_EQ(Shown(sprite), "media/placeholder.png");
        // A URL picture is cached under its full URL, so null here means the failure left no entry
        // behind.
        EXPECT_EQ(Cache()->textureForKey(url), nullptr);
        // The sprite remembers the URL it was asked for even though the load failed.
        EXPECT_EQ(sprite->GetUrl(), url);
    }
    // Nothing was cached, so asking again downloads again.
    CUrlSprite* again = Sprite<CUrlSprite>();
    again->LoadUrlImage(urls[0]);
    ASSERT_TRUE(Pump([&] { return Idle(again); }));
    // One hit from the loop above and one from this sprite.
    EXPECT_EQ(s_pictureServer->hits("/missing.png"), 2u);
}

TEST_F(PictureTest, AReusedCellShowsOnlyThePictureOfItsCurrentPlayer)
{
    s_pictures->addUser("2001", PngHeader(40, 40));
    s_pictures->addUser("2002", PngHeader(60, 60));
    CProfilePicSprite* other = Sprite<CProfilePicSprite>();
    // Puts 2002 into the cache first, so that the cell's second request below is answered at once
    // while its first is still under way.
    other->LoadFbPicImage("2002");
    ASSERT_TRUE(Pump([&] { return Idle(other); }));

    // The cell asks for player 2001, is reused for 2002 (already cached) before 2001 arrives.
    CProfilePicSprite* cell = Sprite<CProfilePicSprite>();
    cell->LoadFbPicImage("2001");
    cell->LoadFbPicImage("2002");
    EXPECT_EQ(Shown(cell), "fbProfile_2002");
    // Idle also waits for the 2001 download, so the checks after this run once the late result has
    // come in and had its chance to replace the picture.
    ASSERT_TRUE(Pump([&] { return Idle(cell); }));
    EXPECT_EQ(Shown(cell), "fbProfile_2002");
    EXPECT_EQ(cell->getContentSize(), engine::Size(60, 60));
    EXPECT_EQ(Cache()->textureForKey("fbProfile_2002")->getGeneration(), 0) << "2002's picture never refilled with 2001's";
    EXPECT_EQ(other->getContentSize(), engine::Size(60, 60));
    ASSERT_NE(Cache()->textureForKey("fbProfile_2001"), nullptr) << "the late picture is kept under its own key";
    // The sizes tell the pictures apart: 40 by 40 belongs to 2001, 60 by 60 to 2002.
    EXPECT_EQ(Cache()->textureForKey("fbProfile_2001")->getContentSize(), engine::Size(40, 40));

    // Both downloading: whichever finishes last, the cell ends on its current player.
    s_pictures->addUser("3001", PngHeader(40, 40));
    s_pictures->addUser("3002", PngHeader(60, 60));
    CProfilePicSprite* reused = Sprite<CProfilePicSprite>();
    reused->LoadFbPicImage("3001");
    reused->LoadFbPicImage("3002");
    // Both downloads must finish before this holds, in either order, so the checks below do not
    // depend on which came first.
    ASSERT_TRUE(Pump([&] { return Idle(reused); }));
    EXPECT_EQ(Shown(reused), "fbProfile_3002");
    EXPECT_EQ(reused->getContentSize(), engine::Size(60, 60));
    EXPECT_EQ(Cache()->textureForKey("fbProfile_3001")->getContentSize(), engine::Size(40, 40));
    EXPECT_EQ(Cache()->textureForKey("fbProfile_3002")->getContentSize(), engine::Size(60, 60));
}

TEST_F(PictureTest, ASpriteOfAClosedScreenLivesUntilItsPictureArrives)
{
    // Reports its own destruction through a flag that belongs to the test, since the sprite cannot
    // be asked once it is gone.
    class Tracked : public CUrlSprite
    {
    public:
        explicit Tracked(bool& gone) : m_gone(gone) {}
        ~Tracked() override { m_gone = true; }

    private:
        bool& m_gone;
    };
    s_pictures->addImage("/banner.png", PngHeader(120, 40));
    const std::string url = s_pictureServer->url("/banner.png");
    bool gone = false;
    // Built by hand because the constructor needs the flag. After init() and autorelease() the
    // test holds no reference of its own, so the sprite lives only as long as others keep it.
    Tracked* sprite = new Tracked(gone);
    ASSERT_TRUE(sprite->init());
    sprite->autorelease();
    Running()->addChild(sprite);
    sprite->LoadUrlImage(url);
    sprite->removeFromParentAndCleanup(true); // the screen closes
    // The frame lets the autorelease pool drop its reference. Without it, the sprite could seem
    // held by the download when it was only waiting in the pool.
    Frames(1);
    EXPECT_FALSE(gone) << "the pending download holds it";

    // Waits on the cache and not on the sprite, which may be destroyed as soon as its completion
    // has run.
    ASSERT_TRUE(Pump([&] { return Cache()->textureForKey(url) != nullptr; }));
    Frames(1);
    EXPECT_TRUE(gone) << "released after its completion, on the frame's end";

    CUrlSprite* next = Sprite<CUrlSprite>();
    next->LoadUrlImage(url);
    // The size is right straight after the call, so the picture came from the cache although the
    // sprite that fetched it is gone; the single hit below confirms it.
    EXPECT_EQ(next->getContentSize(), engine::Size(120, 40));
    Drain();
    EXPECT_EQ(s_pictureServer->hits("/banner.png"), 1u);
}

TEST_F(PictureTest, ALayoutFileNamesProfilePicturesByClass)
{
    s_pictures->addUser("4001", PngHeader(75, 75));
    // The second argument makes the AutoPtr take a reference of its own, so the reader is still
    // there for getError() below.
    Poco::AutoPtr<engine::LayoutReader> reader(engine::LayoutReader::create(), true);
    engine::Node* root = reader->readString(
        R"({"format": "felthaven-layout", "version": 1, "root": {"class": "Node", "children": [
            {"class": "CProfilePicSprite", "properties": [["displayFrame", "spriteFrame", "media/blank.png"],
                                                           ["tag", "integer", 11]]},
            {"class": "CUrlSprite", "properties": [["tag", "integer", 12]]}]}})",
        nullptr);
    ASSERT_NE(root, nullptr) << reader->getError();
    Running()->addChild(root);
    // The tags set in the layout find the children again: 11 for the profile picture, 12 for the
    // URL sprite.
    auto* picture = dynamic_cast<CProfilePicSprite*>(root->getChildByTag(11));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(dynamic_cast<CUrlSprite*>(root->getChildByTag(12)), nullptr);
    EXPECT_EQ(Shown(picture), "media/blank.png") << "the layout's picture is the placeholder";
    picture->LoadFbPicImage("4001");
    ASSERT_TRUE(Pump([&] { return Idle(picture); }));
    EXPECT_EQ(Shown(picture), "fbProfile_4001");
    EXPECT_EQ(picture->getContentSize(), engine::Size(75, 75));
}
