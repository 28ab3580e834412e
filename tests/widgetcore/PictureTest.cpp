#include "CoreWidgetFixture.h"

#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/ui/base/picture/CUrlSprite.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"
#include "testserver/Reply.h"

#include <string>

using namespace QVTemplate::ui;
using widgetcoretest::CoreWidgetTest;
using widgettest::PngHeader;

namespace {

engine::TextureCache* Cache() { return engine::TextureCache::getInstance(); }

class PictureTest : public CoreWidgetTest
{
protected:
    void SetUp() override
    {
        CoreWidgetTest::SetUp();
        placeholder = Cache()->addDeclared("media/placeholder.png", 10, 10);
    }
    template <class T> T* Sprite()
    {
        T* sprite = T::create();
        sprite->UpdateTexture(placeholder);
        scene->addChild(sprite);
        return sprite;
    }
    static std::string Shown(const engine::Sprite* s) { return s->getTexture() ? s->getTexture()->getKey() : "<none>"; }
    static bool Idle(const CUrlSprite* s) { return s->GetPendingCount() == 0; }
    static size_t Hits(const std::string& facebookId)
    {
        return s_server->hits("/" + facebookId + "/picture") + s_server->hits(testserver::PictureHost::imagePath(facebookId));
    }
    engine::Texture2D* placeholder = nullptr;
};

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
    EXPECT_EQ(Shown(second), "fbProfile_1001") << "shown at once from the cache";
    EXPECT_TRUE(Idle(second));
    Drain();
    EXPECT_EQ(Hits("1001"), 2u);

    // Asked at the same time, two sprites each download; the second result refills the texture.
    s_pictures->addUser("1002", PngHeader(30, 30));
    CProfilePicSprite* third = Sprite<CProfilePicSprite>();
    CProfilePicSprite* fourth = Sprite<CProfilePicSprite>();
    third->LoadFbPicImage("1002");
    fourth->LoadFbPicImage("1002");
    ASSERT_TRUE(Pump([&] { return Idle(third) && Idle(fourth); }));
    EXPECT_EQ(Hits("1002"), 4u);
    EXPECT_EQ(third->getTexture(), fourth->getTexture());
    EXPECT_EQ(Cache()->textureForKey("fbProfile_1002")->getGeneration(), 1);
}

TEST_F(PictureTest, IdsThatAreNoFacebookIdKeepThePlaceholderAndAskNothing)
{
    for (const char* id : {"", "../admin", "12a", " 12", "1/picture?x=", "１２"})
    {
        SCOPED_TRACE(id);
        CProfilePicSprite* sprite = Sprite<CProfilePicSprite>();
        sprite->LoadFbPicImage(id);
        EXPECT_TRUE(Idle(sprite));
        EXPECT_EQ(Shown(sprite), "media/placeholder.png");
        EXPECT_TRUE(sprite->GetFbId().empty());
    }
    Drain();
    EXPECT_TRUE(s_server->requests().empty());
}

TEST_F(PictureTest, AFailedOrUnreadablePictureKeepsThePlaceholderAndCachesNothing)
{
    s_server->reply("/missing.png", testserver::Reply::text("<html>not found</html>", 404));
    s_pictures->addImage("/junk.png", "these bytes are no picture");
    const std::string urls[] = {s_server->url("/missing.png"), s_server->url("/junk.png"), "http://127.0.0.1:1/none.png"};
    for (const std::string& url : urls)
    {
        SCOPED_TRACE(url);
        CUrlSprite* sprite = Sprite<CUrlSprite>();
        sprite->LoadUrlImage(url);
        ASSERT_TRUE(Pump([&] { return Idle(sprite); }));
        EXPECT_EQ(Shown(sprite), "media/placeholder.png");
        EXPECT_EQ(Cache()->textureForKey(url), nullptr);
        EXPECT_EQ(sprite->GetUrl(), url);
    }
    // Nothing was cached, so asking again downloads again.
    CUrlSprite* again = Sprite<CUrlSprite>();
    again->LoadUrlImage(urls[0]);
    ASSERT_TRUE(Pump([&] { return Idle(again); }));
    EXPECT_EQ(s_server->hits("/missing.png"), 2u);
}

TEST_F(PictureTest, AReusedCellShowsOnlyThePictureOfItsCurrentPlayer)
{
    s_pictures->addUser("2001", PngHeader(40, 40));
    s_pictures->addUser("2002", PngHeader(60, 60));
    CProfilePicSprite* other = Sprite<CProfilePicSprite>();
    other->LoadFbPicImage("2002");
    ASSERT_TRUE(Pump([&] { return Idle(other); }));

    // The cell asks for player 2001, is reused for 2002 (already cached) before 2001 arrives.
    CProfilePicSprite* cell = Sprite<CProfilePicSprite>();
    cell->LoadFbPicImage("2001");
    cell->LoadFbPicImage("2002");
    EXPECT_EQ(Shown(cell), "fbProfile_2002");
    ASSERT_TRUE(Pump([&] { return Idle(cell); }));
    EXPECT_EQ(Shown(cell), "fbProfile_2002");
    EXPECT_EQ(cell->getContentSize(), engine::Size(60, 60));
    EXPECT_EQ(Cache()->textureForKey("fbProfile_2002")->getGeneration(), 0) << "2002's picture never refilled with 2001's";
    EXPECT_EQ(other->getContentSize(), engine::Size(60, 60));
    ASSERT_NE(Cache()->textureForKey("fbProfile_2001"), nullptr) << "the late picture is kept under its own key";
    EXPECT_EQ(Cache()->textureForKey("fbProfile_2001")->getContentSize(), engine::Size(40, 40));

    // Both downloading: whichever finishes last, the cell ends on its current player.
    s_pictures->addUser("3001", PngHeader(40, 40));
    s_pictures->addUser("3002", PngHeader(60, 60));
    CProfilePicSprite* reused = Sprite<CProfilePicSprite>();
    reused->LoadFbPicImage("3001");
    reused->LoadFbPicImage("3002");
    ASSERT_TRUE(Pump([&] { return Idle(reused); }));
    EXPECT_EQ(Shown(reused), "fbProfile_3002");
    EXPECT_EQ(reused->getContentSize(), engine::Size(60, 60));
    EXPECT_EQ(Cache()->textureForKey("fbProfile_3001")->getContentSize(), engine::Size(40, 40));
    EXPECT_EQ(Cache()->textureForKey("fbProfile_3002")->getContentSize(), engine::Size(60, 60));
}

TEST_F(PictureTest, ASpriteOfAClosedScreenLivesUntilItsPictureArrives)
{
    class Tracked : public CUrlSprite
    {
    public:
        explicit Tracked(bool& gone) : m_gone(gone) {}
        ~Tracked() override { m_gone = true; }

    private:
        bool& m_gone;
    };
    s_pictures->addImage("/banner.png", PngHeader(120, 40));
    const std::string url = s_server->url("/banner.png");
    bool gone = false;
    Tracked* sprite = new Tracked(gone);
    ASSERT_TRUE(sprite->init());
    sprite->autorelease();
    scene->addChild(sprite);
    sprite->LoadUrlImage(url);
    sprite->removeFromParentAndCleanup(true); // the screen closes
    engine::Director::getInstance()->step(1.0f / 60);
    EXPECT_FALSE(gone) << "the pending download holds it";

    ASSERT_TRUE(Pump([&] { return Cache()->textureForKey(url) != nullptr; }));
    engine::Director::getInstance()->step(1.0f / 60);
    EXPECT_TRUE(gone) << "released after its completion, on the frame's end";

    CUrlSprite* next = Sprite<CUrlSprite>();
    next->LoadUrlImage(url);
    EXPECT_EQ(next->getContentSize(), engine::Size(120, 40));
    Drain();
    EXPECT_EQ(s_server->hits("/banner.png"), 1u);
}
