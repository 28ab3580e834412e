/*
 * Checks the progress bar sprites through their public getters, with a declared 100 by 20 point
 * picture so that every expected scale can be worked out by hand. The plain bar is tested for
 * scale, anchor and transitions, then built from a layout file. The timer bar is driven frame by
 * frame, and a recorder collects the percentages it reports. Bars that must move over time are
 * added to the running scene first, since the director's steps are what advance them.
 */
#include "WidgetFixture.h"

#include "QVTemplate/ui/base/timer/CProgressBarSprite.h"
#include "QVTemplate/ui/base/timer/CProgressBarSpriteLoader.h"
#include "QVTemplate/ui/base/timer/CTimerProgressBarSprite.h"
#include "QVTemplate/ui/base/timer/ITimerProgressHandler.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/media/TextureCache.h"

#include <Poco/AutoPtr.h>

#include <vector>

using namespace QVTemplate::ui;
using widgettest::WidgetTest;

namespace {

class ProgressBarTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Has to follow the base SetUp, which empties the texture cache. With a width of 100, a
        // bar's scale is its drawn width divided by 100.
        engine::TextureCache::getInstance()->addDeclared("media/bar.png", 100, 20);
    }
    CProgressBarSprite* Bar(float maxWidth, int direction = 1)
    {
        CProgressBarSprite* bar = CProgressBarSprite::create("media/bar.png", maxWidth, direction);
        EXPECT_NE(bar, nullptr);
        scene->addChild(bar);
        return bar;
    }
};

// Keeps the reported percentages in order of arrival, so a test sees repeats and wrong order as
// well as gaps.
struct Recorder : ITimerProgressHandler
{
    void OnTimerProgress(int percentage) override { reached.push_back(percentage); }
    std::vector<int> reached;
};

} // namespace

TEST_F(ProgressBarTest, PercentageScalesTheImageToItsShareOfTheMaximumWidth)
{
    struct Case
    {
        float maxWidth;
        float percentage;
        float scaleX;
    };
    // The expected scale is maxWidth * min(percentage, 100) / 100 / image width: 60 at 25 gives 15
    // points, and 15 / 100 = 0.15.
    const Case cases[] = {
        {200, 50, 1.0f},   // 200 of a 100-point image at half
        {200, 100, 2.0f},
        {60, 25, 0.15f},
        {200, 150, 2.0f},  // drawn full, kept as given
        {200, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        CProgressBarSprite* bar = Bar(c.maxWidth);
        EXPECT_FLOAT_EQ(bar->getScaleX(), 1.0f) << "a new bar shows the image at its own width";
        bar->SetPercentage(c.percentage);
        EXPECT_FLOAT_EQ(bar->getScaleX(), c.scaleX) << c.maxWidth << " at " << c.percentage;
        EXPECT_FLOAT_EQ(bar->getScaleY(), 1.0f);
        EXPECT_FLOAT_EQ(bar->GetPercentage(), c.percentage);
    }
}

TEST_F(ProgressBarTest, ABarWithoutAPictureKeepsAFiniteScale)
{
    // A picture that cannot be found yields no bar, while create() without arguments yields a bar
    // with no picture. That one has no image width to divide by, so its scale must stay at 1 while
    // the percentage is still stored.
    EXPECT_EQ(CProgressBarSprite::create("media/none.png", 100), nullptr);
    CProgressBarSprite* empty = CProgressBarSprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_FLOAT_EQ(empty->GetMaxWidth(), 60.0f);
    EXPECT_FLOAT_EQ(empty->GetPercentage(), 100.0f);
    empty->SetPercentage(40);
    EXPECT_FLOAT_EQ(empty->GetPercentage(), 40.0f);
    EXPECT_FLOAT_EQ(empty->getScaleX(), 1.0f);
}

TEST_F(ProgressBarTest, DirectionMovesOneAnchorCoordinate)
{
    struct Case
    {
        int direction;
        engine::Point anchor;
    };
    // 1 and 2 set only x, 3 and 4 only y; the other coordinate stays at the 0.5 a new bar has
    // here. The unlisted value 7 ends up like 1.
    const Case cases[] = {
        {1, engine::Point(0, 0.5f)}, {2, engine::Point(1, 0.5f)}, {3, engine::Point(0.5f, 0)},
        {4, engine::Point(0.5f, 1)}, {7, engine::Point(0, 0.5f)},
    };
    for (const Case& c : cases)
    {
        CProgressBarSprite* bar = CProgressBarSprite::create();
        bar->SetDirection(c.direction);
        EXPECT_EQ(bar->getAnchorPoint(), c.anchor) << c.direction;
    }
    CProgressBarSprite* right = Bar(100, 2);
    right->SetDirection(3); // keeps the right edge fixed, moves the bottom
    EXPECT_EQ(right->getAnchorPoint(), engine::Point(1, 0));
}

TEST_F(ProgressBarTest, TransitionStoresAtOnceAndScalesOverTime)
{
    CProgressBarSprite* bar = Bar(200);
    bar->SetPercentage(100);
    bar->SetPercentageWithTransition(50, 1.0f);
    EXPECT_FLOAT_EQ(bar->GetPercentage(), 50.0f);
    director()->advance(0.5);
    // Halfway through the second, the scale is midway between 2.0 (100 %) and 1.0 (50 %). The
    // tolerance allows for the time being advanced in frames.
    EXPECT_NEAR(bar->getScaleX(), 1.5f, 0.05f);
    // A second transition replaces the first rather than fighting it.
    bar->SetPercentageWithTransition(150, 0.5f);
    director()->advance(1.0);
    EXPECT_FLOAT_EQ(bar->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(bar->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(bar->GetPercentage(), 150.0f);
}

TEST_F(ProgressBarTest, LayoutFileSetsPictureThenMaximumThenPercentage)
{
    // The true makes the AutoPtr take a reference of its own, so its release at the end of the
    // scope gives back just that one.
    Poco::AutoPtr<engine::NodeLoaderLibrary> library(engine::NodeLoaderLibrary::create(), true);
    library->registerNodeLoader("CProgressBarSprite", CProgressBarSpriteLoader::loader());
    Poco::AutoPtr<engine::LayoutReader> reader(engine::LayoutReader::create(library), true);
    engine::Node* root = reader->readString(Layout(R"({"class": "CProgressBarSprite", "properties": [
        ["displayFrame", "spriteFrame", "media/bar.png"], ["MaxWidth", "float", 200],
        ["Direction", "integer", 2], ["Percentage", "float", 50], ["tag", "integer", 7]]})"),
                                            nullptr);
    auto* bar = dynamic_cast<CProgressBarSprite*>(root);
    ASSERT_NE(bar, nullptr) << reader->getError();
    EXPECT_FLOAT_EQ(bar->GetMaxWidth(), 200.0f);
    // 200 * 50 % / 100 = 1.0. Had the default maximum of 60 still applied, the scale would be 0.3.
    EXPECT_FLOAT_EQ(bar->getScaleX(), 1.0f);
    EXPECT_EQ(bar->getAnchorPoint().x, 1.0f);
    EXPECT_EQ(bar->getTag(), 7) << "other names go to the sprite's handling";
    EXPECT_TRUE(reader->getProblems().empty()) << reader->getProblems().front();
}

TEST_F(ProgressBarTest, TimerBarReportsArmedPercentagesOncePerReset)
{
    CTimerProgressBarSprite* bar = new CTimerProgressBarSprite();
    ASSERT_TRUE(bar->initWithFile("media/bar.png", 100, 1));
    bar->autorelease();
    scene->addChild(bar);
    Recorder recorder;
    // The bar is handed the address of a local, so the recorder must stay in scope for as long as
    // frames run.
    bar->SetTimerProgressHandler(&recorder);
    for (int p : {30, 50, 100})
        bar->AddTimerCallbackAtPercentage(p);

    // 2 s in frames of 0.25 s: 12.5 points a frame, so 30 is stepped over.
    bar->StartTimer(2.0f);
    EXPECT_FLOAT_EQ(bar->GetPercentage(), 0.0f);
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i)
    {
        Frame(0.25f);
        seen.push_back(bar->GetPercentage());
    }
    // The frames give 25, then 37.5, so 30 is never met exactly. 50 falls on the fourth frame and
    // 100 on the eighth, each reported once.
    EXPECT_EQ(recorder.reached, (std::vector<int>{50, 100}));
    EXPECT_FLOAT_EQ(seen[3], 50.0f);
    EXPECT_FLOAT_EQ(seen[8], 112.5f) << "one frame past 100, then the bar stops";
    EXPECT_FLOAT_EQ(seen.back(), 112.5f);
    EXPECT_FLOAT_EQ(bar->getScaleX(), 1.0f);

    // Draining from 100 re-arms every percentage.
    recorder.reached.clear();
    bar->SetTimerMode(CTimerProgressBarSprite::eTIMER_MODE_DRAIN);
    bar->StartTimer(2.0f);
    EXPECT_FLOAT_EQ(bar->GetPercentage(), 100.0f);
    for (int i = 0; i < 12; ++i)
        Frame(0.25f);
    // The values run 100, 87.5, 75, 62.5, 50 and on down to -12.5. 30 is again stepped over,
    // between 37.5 and 25, and the starting 100 is not reported.
    EXPECT_EQ(recorder.reached, (std::vector<int>{50}));
    EXPECT_LT(bar->GetPercentage(), 0.0f);

    // Stopped halfway, nothing moves until it starts again; a forgotten list reports nothing.
    recorder.reached.clear();
    bar->ResetTimerCallbackList();
    bar->SetTimerMode(CTimerProgressBarSprite::eTIMER_MODE_FILL);
    bar->StartTimer(1.0f);
    Frame(0.25f);
    bar->StopTimer();
    Frame(0.25f);
    // One frame of 0.25 s out of 1 s makes 25; the frame after StopTimer adds nothing.
    EXPECT_FLOAT_EQ(bar->GetPercentage(), 25.0f);
    EXPECT_TRUE(recorder.reached.empty());

    bar->StartTimer(0.0f); // no duration: over on the first frame
    Frame(0.25f);
    EXPECT_GT(bar->GetPercentage(), 100.0f);
}
