/*
 * Checks a table cell that shows one look per state, a label that counts seconds against the wall
 * clock, and the loaders that let layout files name such widgets. The cell tests write a layout
 * asset, build a cell from it and compare which of six nodes are visible after each SetState. The
 * timer tests replace the wall clock with a counter held by the fixture and usually step it
 * together with the director's frame clock. Moving the wall clock alone stands for time spent in
 * the background. A handler counts how often the end of a timer is reported.
 */
#include "WidgetFixture.h"

#include "QVTemplate/ui/base/RegisterTemplateLoaders.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/clip/CClipNode.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "QVTemplate/ui/base/list/CTableCellLayer.h"
#include "QVTemplate/ui/base/timer/CTimerLabel.h"
#include "QVTemplate/ui/base/timer/CTimerProgressBarSprite.h"
#include "QVTemplate/ui/base/timer/ITimerHandler.h"
#include "QVTemplate/utils/CWallClock.h"
#include "engine/debug/MessageBox.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/media/TextureCache.h"
#include "engine/nodes/Sprite.h"

#include <Poco/AutoPtr.h>

#include <string>
#include <vector>

using namespace QVTemplate::ui;
using widgettest::WidgetTest;

namespace {

// Counts what a state change does.
class CountingCell : public CTableCellLayer
{
public:
    explicit CountingCell(std::string path) : m_path(std::move(path)) {}
    // The base part must succeed before the layout is read: the && skips AddCCBNode when it fails.
    bool Init() override { return CTableCellLayer::Init() && AddCCBNode(m_path); }
    // Counts the call before passing it on. A repeated state leaves the same nodes visible either
    // way, so this count is what tells a skipped change from one done again.
    void HideAllState() override
    {
        ++hides;
        CTableCellLayer::HideAllState();
    }
    int hides = 0;

private:
    std::string m_path;
};

// No node sets its own visibility, so all six start visible; the first check of the first test
// depends on that.
const char* const kAllLooks = R"({"class": "Layer", "children": [
    {"class": "Sprite", "member": "NormalBgSprite"}, {"class": "Sprite", "member": "SelectedBgSprite"},
    {"class": "Sprite", "member": "DisabledBgSprite"}, {"class": "Layer", "member": "NormalLayer"},
    {"class": "Layer", "member": "SelectedLayer"}, {"class": "Layer", "member": "DisabledLayer"}]})";

// "N", "S", "D" for each visible background, "n", "s", "d" for each visible layer.
std::string Visible(CTableCellLayer* c)
{
    std::string v;
    // The order here must match the letters in names below, as both arrays are read with the same
    // index.
    const engine::Node* nodes[] = {c->GetNormalBgSprite(), c->GetSelectedBgSprite(), c->GetDisabledBgSprite(),
                                   c->GetNormalLayer(),    c->GetSelectedLayer(),    c->GetDisabledLayer()};
    const char names[] = "NSDnsd";
    // Stops at six because names also holds a terminating zero. A look that was not bound is null
    // and adds no letter, so it reads the same as a hidden one.
    for (int i = 0; i < 6; ++i)
        if (nodes[i] && nodes[i]->isVisible())
            v += names[i];
    return v;
}

class CellAndTimerTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The lambda reads the member at each call, so a later change to now is seen without
        // setting the clock again.
        QVTemplate::utils::CWallClock::Set([this] { return now; });
    }
    void TearDown() override
    {
        // The lambda holds a pointer to this fixture, so it is dropped here before the fixture
        // goes away.
        QVTemplate::utils::CWallClock::Set(nullptr);
        WidgetTest::TearDown();
    }
    // Each call overwrites the same asset, which does not disturb a cell built earlier as that one
    // has already read it. The reference from new goes to the autorelease pool and the scene keeps
    // the cell alive, so callers must not release the result.
    CountingCell* Cell(const std::string& layout)
    {
        WriteAsset("ccb/Cell.ccbi", Layout(layout));
        auto* cell = new CountingCell("ccb/Cell.ccbi");
        EXPECT_TRUE(cell->Init());
        cell->autorelease();
        scene->addChild(cell);
        return cell;
    }
    // One second of the wall clock and of the frame clock.
    void Second()
    {
        // The wall clock moves first because the label's tick runs inside advance() and reads it;
        // the other order would leave the text one second behind.
        ++now;
        director()->advance(1.0);
    }
    // The starting value is arbitrary: the tests only use distances from it.
    long long now = 1700000000;
};

struct Alarm : ITimerHandler
{
    void TimeIsUp() override
    {
        ++calls;
        // Optional: a test that only needs the count leaves label null.
        if (label)
            shownAtEnd = label->getString();
    }
    int calls = 0;
    CTimerLabel* label = nullptr;
    std::string shownAtEnd;
};

} // namespace

TEST_F(CellAndTimerTest, CellShowsOneLookAtATimeAndIgnoresARepeat)
{
    CountingCell* cell = Cell(kAllLooks);
    EXPECT_EQ(cell->GetState(), CTableCellLayer::eSTATE_NONE);
    EXPECT_EQ(Visible(cell), "NSDnsd") << "until the first state, as the file left them";

    struct Step
    {
        CTableCellLayer::EState state;
        std::string visible;
        // Tells whether SetState switched the looks or returned early. The total stays at 1 for
        // the second NORMAL and at 4 for NONE, but the last NORMAL raises it to 5, because NONE
        // had replaced the stored state.
        int hides; // total so far
    };
    const Step steps[] = {
        {CTableCellLayer::eSTATE_NORMAL, "Nn", 1},
        {CTableCellLayer::eSTATE_NORMAL, "Nn", 1}, // the shown state again: nothing
        {CTableCellLayer::eSTATE_SELECTED, "Ss", 2},
        {CTableCellLayer::eSTATE_DISABLED, "Dd", 3},
        {CTableCellLayer::eSTATE_NORMAL, "Nn", 4},
        {CTableCellLayer::eSTATE_NONE, "Nn", 4}, // stored, shows nothing new
        {CTableCellLayer::eSTATE_NORMAL, "Nn", 5},
    };
    for (const Step& s : steps)
    {
        cell->SetState(s.state);
        EXPECT_EQ(cell->GetState(), s.state);
        EXPECT_EQ(Visible(cell), s.visible) << s.state;
        EXPECT_EQ(cell->hides, s.hides) << s.state;
    }
    // A subclass's own change survives a repeat of the shown state.
    cell->GetNormalLayer()->setVisible(false);
    // The last step left NORMAL stored, so this call returns early and the layer stays hidden.
    // Applying the state again would have given "Nn".
    cell->SetState(CTableCellLayer::eSTATE_NORMAL);
    EXPECT_EQ(Visible(cell), "N");
}

TEST_F(CellAndTimerTest, CellLayoutsMayLeaveLooksOutAndWrongKindsAreReported)
{
    CountingCell* partial = Cell(R"({"class": "Layer", "children": [
        {"class": "Sprite", "member": "NormalBgSprite"}, {"class": "Sprite", "member": "DisabledBgSprite"},
        {"class": "Layer", "member": "NormalLayer"}, {"class": "Sprite", "member": "normalLayer"}]})");
    EXPECT_EQ(partial->GetDisabledLayer(), nullptr);
    // This layout has a disabled background but no disabled layer, so only "D" can appear; the
    // missing half is skipped.
    partial->SetState(CTableCellLayer::eSTATE_DISABLED);
    EXPECT_EQ(Visible(partial), "D");
    EXPECT_TRUE(engine::MessageBox::records().empty()) << "a name in another case is simply not bound";

    // The name matches but the node is a Sprite where a Layer is expected, so the member stays
    // null and one message is recorded.
    CountingCell* wrong = Cell(R"({"class": "Layer", "children": [{"class": "Sprite", "member": "SelectedLayer"}]})");
    EXPECT_EQ(wrong->GetSelectedLayer(), nullptr);
    // Stops the test on a different count, since the next line indexes the first record.
    ASSERT_EQ(engine::MessageBox::records().size(), 1u);
    EXPECT_EQ(engine::MessageBox::records()[0].title, "Assert error");
    wrong->SetState(CTableCellLayer::eSTATE_SELECTED); // nothing bound: nothing to show, no crash
    EXPECT_EQ(Visible(wrong), "");
}

TEST_F(CellAndTimerTest, CountDownShowsTheTimeLeftAndEndsOnce)
{
    CTimerLabel* label = CTimerLabel::create();
    scene->addChild(label);
    Alarm alarm;
    alarm.label = label;
    label->SetTimerHandler(&alarm);
    label->StartTimer(90);
    EXPECT_EQ(label->getString(), "0:01:30");
    // The end is kept as a point in time, not as a number of ticks; that is what lets the label
    // catch up after a pause.
    EXPECT_EQ(label->GetTimerTargetTs(), now + 90);
    Second();
    EXPECT_EQ(label->getString(), "0:01:29");
    // With the second above this makes 90 seconds, which brings the label to zero. Zero still
    // belongs to the countdown: the end is reported on the 91st second, when the remaining time is
    // -1.
    for (int i = 0; i < 89; ++i)
        Second();
    EXPECT_EQ(label->getString(), "0:00:00");
    EXPECT_EQ(alarm.calls, 0);
    Second();
    EXPECT_EQ(alarm.calls, 1);
    EXPECT_EQ(label->GetTimerSec(), -1) << "the last refresh shows the negative second";
    for (int i = 0; i < 5; ++i)
        Second();
    EXPECT_EQ(alarm.calls, 1) << "ended: no more ticks";

    // A resume after the end checks again on the next tick and reports the end again.
    label->ResumeTimer();
    Second();
    EXPECT_EQ(alarm.calls, 2);
}

TEST_F(CellAndTimerTest, CountUpAndCustomFormat)
{
    CTimerLabel* label = CTimerLabel::create();
    scene->addChild(label);
    Alarm alarm;
    label->SetTimerHandler(&alarm);
    // Mode and format are set before the start, because StartTimer already writes the first text.
    label->SetTimerMode(CTimerAbstract::eTIMER_MODE_COUNT_UP);
    label->SetTimerFormat("%M:%S");
    label->StartTimer(5);
    // Begins with the text written by StartTimer, so six seconds give seven entries.
    std::vector<std::string> shown{label->getString()};
    for (int i = 0; i < 6; ++i)
    {
        Second();
        shown.push_back(label->getString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"00:00", "00:01", "00:02", "00:03", "00:04", "00:05", "00:06"}));
    EXPECT_EQ(alarm.calls, 1) << "ends at 6, one past the duration";

    // Hours carried into minutes when the format has no hours.
    label->SetTimerSec(3725);
    label->RefreshLabelString();
    // 3725 = 62 * 60 + 5. The value was set by hand, so the text had to be refreshed explicitly
    // rather than by a tick.
    EXPECT_EQ(label->getString(), "62:05");
}

TEST_F(CellAndTimerTest, CountDownCatchesUpAfterTheBackground)
{
    CTimerLabel* label = CTimerLabel::create();
    scene->addChild(label);
    label->StartTimer(90);
    for (int i = 0; i < 10; ++i)
        Second();
    EXPECT_EQ(label->getString(), "0:01:20");
    // Only the wall clock moves while in the background; no frames are advanced for those 30
    // seconds.
    director()->enterBackground();
    now += 30;
    director()->enterForeground();
    Second();
    // 10 + 30 + 1 seconds have gone since the start, and 90 - 41 = 49.
    EXPECT_EQ(label->getString(), "0:00:49") << "straight to the remaining time";

    // Stopped, it shows nothing new; resumed, it is right again at once.
    label->StopTimer();
    now += 5;
    // The frame clock moves too, so a label that was still ticking would change its text here.
    director()->advance(5.0);
    EXPECT_EQ(label->getString(), "0:00:49");
    label->ResumeTimer();
    Second();
    // The 5 stopped seconds count as well: 49 - 5 - 1 = 43.
    EXPECT_EQ(label->getString(), "0:00:43");

    // A target already passed ends on the first tick.
    Alarm alarm;
    label->SetTimerHandler(&alarm);
    label->SetTimerTargetTs(now - 10);
    // The timer is still running from the resume above, so this tick finds the target 11 seconds
    // in the past.
    Second();
    EXPECT_EQ(alarm.calls, 1);
}

TEST_F(CellAndTimerTest, TemplateLoadersBuildTheWidgetsLayoutFilesName)
{
    // The true makes the AutoPtr take a reference of its own instead of adopting the one behind
    // the returned pointer.
    Poco::AutoPtr<engine::NodeLoaderLibrary> library(engine::NodeLoaderLibrary::create(), true);
    RegisterTemplateLoaders(library);
    // Declares the picture's size without a file; the scale checked below is worked out from its
    // width of 100.
    engine::TextureCache::getInstance()->addDeclared("media/bar.png", 100, 20);
    Poco::AutoPtr<engine::LayoutReader> reader(engine::LayoutReader::create(library), true);
    engine::Node* root = reader->readString(Layout(R"({"class": "Node", "children": [
        {"class": "CTimerLabel", "properties": [["tag", "integer", 1], ["string", "string", "9:99:99"]]},
        {"class": "CClipNode", "properties": [["tag", "integer", 2], ["contentSize", "size", [200, 100]]]},
        {"class": "CProgressBarSprite", "properties": [["tag", "integer", 3],
            ["displayFrame", "spriteFrame", "media/bar.png"], ["MaxWidth", "float", 300], ["Percentage", "float", 50]]},
        {"class": "CEditBox", "properties": [["tag", "integer", 4], ["MaxLength", "integer", 13]]},
        {"class": "CProfilePicSprite", "properties": [["tag", "integer", 5]]}]})"),
                                            nullptr);
    ASSERT_NE(root, nullptr) << reader->getError();
    // The streamed front() is evaluated only when the check fails, so it is not called on an empty
    // list.
    EXPECT_TRUE(reader->getProblems().empty()) << reader->getProblems().front();
    auto* timer = dynamic_cast<CTimerLabel*>(root->getChildByTag(1));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getString(), "9:99:99");
    // The layout sets only the text, so the format keeps its default, and "9:99:99" is shown as
    // written although it is no valid time.
    EXPECT_EQ(timer->GetTimerFormat(), "%H:%M:%S");
    auto* clip = dynamic_cast<CClipNode*>(root->getChildByTag(2));
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->GetClipsToBounds()) << "nothing is clipped until the screen asks";
    auto* bar = dynamic_cast<CProgressBarSprite*>(root->getChildByTag(3));
    ASSERT_NE(bar, nullptr);
    // Half of the maximum width 300 is 150, and 150 / 100 pixels of picture gives 1.5.
    EXPECT_FLOAT_EQ(bar->getScaleX(), 1.5f);
    EXPECT_NE(root->getChildByTag(4), nullptr);
    EXPECT_NE(dynamic_cast<CProfilePicSprite*>(root->getChildByTag(5)), nullptr);
    EXPECT_TRUE(QVTemplate::manager::CCore::GetExisting().isNull()) << "a picture in a layout builds no core";
}
