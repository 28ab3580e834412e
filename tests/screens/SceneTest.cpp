// Scenes: the design-area offset and the counted loading overlay.
#include "QVApp/XSEngine/XSECampaign.h"
#include "QVTemplate/manager/CXSManager.h"
#include "QVTemplate/ui/CXSLoadingAbstract.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "QVTemplate/ui/base/layer/CLoadingLayer.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/nodes/Sprite.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "support/ScreenTest.h"

using namespace QVTemplate;
using namespace QVTemplate::ui;

namespace {

// Scenes count loading requests: ShowLoading raises the count, RemoveLoading lowers it, and the
// requests share one overlay. Tests read the count and the overlay pointer separately, because the
// two can differ, for instance when the overlay has no layout file or when a cross-sell overlay
// outlasts its requests.
class SceneTest : public screentest::ScreenTest
{
protected:
    // A pressable item in the middle of the running scene; counts its presses.
    engine::MenuItem* AddButton()
    {
        // The count rises only when a tap gets through to the item, so it shows whether an overlay
        // took the touch.
        engine::MenuItem* item = engine::MenuItem::create([this](engine::Object*) { ++presses; });
        item->setContentSize(engine::Size(100, 100));
        item->setPosition(270, 430);
        engine::Menu* menu = engine::Menu::create(item, nullptr);
        Running()->addChild(menu);
        return item;
    }
    int presses = 0;
};

// Campaigns made here differ only in name, so camName tells which one was chosen.
XSECampaign Campaign(const std::string& name)
{
    XSECampaign c;
    c.camName = name;
    c.placeId = manager::CXSManager::kPopupPlace;
    return c;
}

} // namespace

TEST_F(SceneTest, EveryChildIsPlacedAtTheOffsetOfTheDesignArea)
{
    struct Case
    {
        float width, height;
        engine::Point offset, background;
    };
    // The offset is half of what the screen has beyond 640 by 960: 720 by 1280 gives 80 / 2 = 40
    // and 320 / 2 = 160. A smaller screen gives a negative value, as (950 - 960) / 2 = -5, and an
    // odd width keeps its half. The background goes to the middle of the real screen.
    const Case cases[] = {
        {640, 960, {0, 0}, {320, 480}},
        {720, 1280, {40, 160}, {360, 640}},
        {641, 950, {0.5f, -5}, {320.5f, 475}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        // Set before the scene is made, so that the scene works out its offset from this size.
        engine::Director::getInstance()->getGLView()->setDesignResolutionSize(c.width, c.height,
                                                                            engine::GLView::Policy::ShowAll);
        auto* scene = CBaseScene::MakeScene<CBaseScene>();
        ASSERT_NE(scene, nullptr);
        EXPECT_FLOAT_EQ(scene->GetOffsetPos().x, c.offset.x);
        EXPECT_FLOAT_EQ(scene->GetOffsetPos().y, c.offset.y);
        ASSERT_NE(scene->GetBackground(), nullptr);
        EXPECT_FLOAT_EQ(scene->GetBackground()->getPositionX(), c.background.x);
        EXPECT_FLOAT_EQ(scene->GetBackground()->getPositionY(), c.background.y);
        engine::Node* a = engine::Node::create();
        // This position is lost: adding the node to the scene puts it at the offset instead of
        // shifting it by the offset.
        a->setPosition(100, 200);
        engine::Node* b = engine::Node::create();
        engine::Node* d = engine::Node::create();
        // The three forms of addChild, each of which has to apply the offset; the last one must
        // also keep the tag.
        scene->addChild(a);
        scene->addChild(b, 3);
        scene->addChild(d, 4, 9);
        for (engine::Node* n : {a, b, d})
        {
            EXPECT_FLOAT_EQ(n->getPositionX(), c.offset.x);
            EXPECT_FLOAT_EQ(n->getPositionY(), c.offset.y);
        }
        EXPECT_EQ(d->getTag(), 9);
    }
}

TEST_F(SceneTest, TheOverlayIsCountedAndSwallowsEveryTouchWhileUp)
{
    engine::MenuItem* button = AddButton();
    Frames(1);
    CBaseScene* scene = Scene();
    // Three requests, but a single overlay whose count is 3.
    for (int i = 0; i < 3; ++i)
        scene->ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
    CLoadingLayer* overlay = scene->GetLoadingLayer();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getParent(), Running());
    EXPECT_EQ(overlay->getZOrder(), CBaseScene::kLoadingZOrder);
    EXPECT_EQ(scene->GetLoadingCount(), 3);
    int priority = 0;
    ASSERT_TRUE(engine::Director::getInstance()->getTouchDispatcher()->getPriority(overlay, priority));
    EXPECT_EQ(priority, -500);

    Tap(button);
    EXPECT_EQ(presses, 0) << "the overlay took the touch";
    // Two removes take the count from 3 to 1 and the overlay stays; the third reaches 0 and takes
    // it down.
    scene->RemoveLoading();
    scene->RemoveLoading();
    EXPECT_EQ(scene->GetLoadingLayer(), overlay) << "one request is still open";
    scene->RemoveLoading();
    EXPECT_EQ(scene->GetLoadingLayer(), nullptr);
    EXPECT_EQ(scene->GetLoadingCount(), 0);
    // The count stops at 0. If it fell to -1, the next request would bring it to 0 while an
    // overlay was wanted.
    scene->RemoveLoading();
    EXPECT_EQ(scene->GetLoadingCount(), 0) << "an extra remove is harmless";
    Tap(button);
    EXPECT_EQ(presses, 1);
}

TEST_F(SceneTest, LeavingTheStageClosesOneOpenRequest)
{
    CBaseScene* scene = Scene();
    // Keeps the scene alive after it has been replaced, so its count can still be read; released
    // at the end.
    scene->retain();
    scene->ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
    scene->ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
    engine::Director::getInstance()->replaceScene(CBaseScene::MakeScene<CBaseScene>());
    Frames(1);
    // Of the two open requests, leaving closes one and not all: 2 - 1 = 1.
    EXPECT_EQ(scene->GetLoadingCount(), 1);
    scene->release();
}

TEST_F(SceneTest, TheCrossSellOverlayCarriesACampaignOnlyAfterTheInterval)
{
    s_core->GetXSManager()->receiveXSCampaigns({Campaign("first"), Campaign("second")}, 200, false);
    const long long now = 1700000000;
    // Fixes the time first, since both the interval check and the stored stamp are compared with
    // this exact value.
    SetWallClock(now);
    struct Case
    {
        long long sinceLast;
        bool withCampaign;
    };
    // The interval is 14400 s, or 4 hours, and has to be exceeded: exactly 14400 gives no
    // campaign, one second more does. The last case makes the stored time 0, as if no campaign had
    // been shown yet.
    for (const Case& c : {Case{14400, false}, Case{14401, true}, Case{now, true}})
    {
        SCOPED_TRACE(c.sinceLast);
        const long long last = now - c.sinceLast;
        s_core->GetUserDefault()->SetInt64(QVFramework::eUSERDEFAULT_LAST_XS_LOADING_TS, last);
        CBaseScene* scene = Scene();
        scene->ShowLoading(eLOADING_TYPE_XS, eLOADING_NEXT_BTN_TO_GAME_MODE_3);
        auto* xs = dynamic_cast<CXSLoadingAbstract*>(scene->GetLoadingLayer());
        ASSERT_NE(xs, nullptr);
        EXPECT_EQ(xs->GetCampaign().camName, c.withCampaign ? "first" : "");
        EXPECT_EQ(xs->GetNextBtnTo(), eLOADING_NEXT_BTN_TO_GAME_MODE_3);
        long long stored = 0;
        s_core->GetUserDefault()->GetInt64(QVFramework::eUSERDEFAULT_LAST_XS_LOADING_TS, stored);
        // The stamp moves to the current time only when a campaign was really carried; a bare
        // overlay leaves the old one, so the interval is not started again.
        EXPECT_EQ(stored, c.withCampaign ? now : last);
        // A cross-sell overlay stays up for its Next button once loading is done.
        scene->RemoveLoading();
        EXPECT_EQ(scene->GetLoadingCount(), 0);
        EXPECT_EQ(scene->GetLoadingLayer(), xs);
        // The overlay is still up at this point, so the next case needs a scene without one.
        engine::Director::getInstance()->replaceScene(CBaseScene::MakeScene<CBaseScene>());
        Frames(1);
    }
}

TEST_F(SceneTest, ACrossSellRequestReplacesAPlainOverlayButNeverTheReverse)
{
    CBaseScene* scene = Scene();
    scene->ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
    scene->ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
    CLoadingLayer* plain = scene->GetLoadingLayer();
    // Held so that its parent can still be asked for after the scene has dropped it.
    plain->retain();
    scene->ShowLoading(eLOADING_TYPE_XS, eLOADING_NEXT_BTN_TO_NONE);
    // The count carries over to the new overlay: two plain requests and one cross-sell request
    // make 3.
    EXPECT_EQ(scene->GetLoadingCount(), 3);
    EXPECT_EQ(plain->getParent(), nullptr) << "the plain overlay is gone";
    CLoadingLayer* xs = scene->GetLoadingLayer();
    EXPECT_NE(dynamic_cast<CXSLoadingAbstract*>(xs), nullptr);
    scene->ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
    EXPECT_EQ(scene->GetLoadingLayer(), xs);
    EXPECT_EQ(scene->GetLoadingCount(), 4);
    plain->release();
}

TEST_F(SceneTest, WithoutItsLayoutFileTheOverlayIsMissingButTheCountStillRises)
{
    // The path is static and shared by all overlays, so it is saved here and put back at the end
    // for later tests.
    const std::string path = CLoadingLayer::s_strCCBPath;
    CLoadingLayer::s_strCCBPath = "ccb/NoSuchOverlay.ccbi";
    CBaseScene* scene = Scene();
    scene->ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
    EXPECT_EQ(scene->GetLoadingLayer(), nullptr);
    // Counting goes on without an overlay, so the caller's matching RemoveLoading still balances
    // it to 0.
    EXPECT_EQ(scene->GetLoadingCount(), 1);
    scene->RemoveLoading();
    EXPECT_EQ(scene->GetLoadingCount(), 0);
    CLoadingLayer::s_strCCBPath = path;
}
