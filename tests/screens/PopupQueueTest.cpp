// The popup queue: one queued popup at a time, in order, with popups shown at once on top.
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "engine/base/Director.h"
#include "engine/nodes/LayerColor.h"
#include "support/ScreenTest.h"

#include <map>

using namespace QVTemplate;
using controller::CPopupQueueController;

namespace {

// A popup controller that shows a bare popup layer named after it, or fails to build one.
class CNamedPopupController : public controller::CBasePopupController
{
public:
    // The list of runs is kept by reference: the fixture's vector must outlive each controller
    // that may still be run.
    CNamedPopupController(std::vector<std::string>& runs, std::string name, bool builds = true)
        : m_runs(runs), m_name(std::move(name)), m_builds(builds)
    {
    }
    // Called by the queue when this popup's turn comes. The name and id are noted first, so runs
    // lists attempts and not just popups that reached the screen. The return value tells the queue
    // whether anything was shown.
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>&) override
    {
        m_runs.push_back(m_name);
        ids[m_name] = popupId;
        if (!m_builds)
            return false;
        ui::CPopupLayer* view = ui::CBaseLayer::MakeLayer<ui::CPopupLayer>();
        // The name is how the fixture's Close and OnScreen find the view again.
        view->setName(m_name);
        // Ties the view to its queue entry: when the view closes, the queue learns by this id
        // which popup has gone.
        view->SetPopupId(popupId);
        scene->addChild(view);
        view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
        return true;
    }
    // Static because a controller is handed over to the queue and the tests keep no pointer to it;
    // they look the id up by name instead.
    static std::map<std::string, long long> ids;

private:
    std::vector<std::string>& m_runs;
    std::string m_name;
    bool m_builds;
};
std::map<std::string, long long> CNamedPopupController::ids;

// Add and Now hand a fresh controller to the queue, the queue calls its Run when the popup may
// show, and Run appends to the runs list and puts a named view on the scene. Tests check order
// through runs and what is up through OnScreen. Close ends a popup and steps one frame, after
// which the next one can be expected.
class PopupQueueTest : public screentest::ScreenTest
{
protected:
    // The ids map outlives a single test, so it is emptied here. The queue is fetched only after
    // the base set-up has run.
    void SetUp() override
    {
        ScreenTest::SetUp();
        CNamedPopupController::ids.clear();
        queue = CPopupQueueController::GetInstance();
    }
    // With atBack false the popup goes ahead of those still waiting, but does not displace the one
    // on screen.
    void Add(const std::string& name, bool atBack = true, bool builds = true)
    {
        queue->AddPopup(new CNamedPopupController(runs, name, builds), new storage::CBaseInfo(), atBack);
    }
    // Skips the waiting line: the popup comes up even while a queued one is showing.
    void Now(const std::string& name)
    {
        queue->PopNow(new CNamedPopupController(runs, name), new storage::CBaseInfo());
    }
    // Closes the named popup and lets the queue move on (it does so on the next frame).
    void Close(const std::string& name)
    {
        // A failed assertion leaves only this helper; the calling test goes on to its next line.
        auto* view = NamedAs<ui::CPopupLayer>(name);
        ASSERT_NE(view, nullptr) << name << " is not on screen";
        view->Close();
        Frames(1);
    }
    bool OnScreen(const std::string& name) { return Named(name) != nullptr; }

    Poco::SharedPtr<CPopupQueueController> queue;
    std::vector<std::string> runs;
};

} // namespace

TEST_F(PopupQueueTest, QueuedPopupsShowOneAtATimeInOrderAndAFrontInsertGoesNext)
{
    Add("A");
    Add("B");
    Add("C");
    // A came up inside AddPopup, with no frame in between, while B and C were only stored.
    EXPECT_EQ(runs, std::vector<std::string>{"A"});
    EXPECT_EQ(CNamedPopupController::ids["A"], 1) << "ids start at 1";
    // A is already up, so D lands before B and C, and the order becomes A, D, B, C.
    Add("D", false);
    Close("A");
    EXPECT_EQ(runs, (std::vector<std::string>{"A", "D"}));
    Close("D");
    Close("B");
    Close("C");
    EXPECT_EQ(runs, (std::vector<std::string>{"A", "D", "B", "C"}));
    EXPECT_GT(CNamedPopupController::ids["C"], CNamedPopupController::ids["B"]);
    EXPECT_FALSE(queue->IsShowing());
    Add("E");
    EXPECT_EQ(runs.back(), "E") << "an empty queue shows a new popup at once";
}

TEST_F(PopupQueueTest, APopupThatCannotBeBuiltDoesNotStallTheQueue)
{
    // A occupies the screen so that the failing popup and B both have to wait behind it.
    Add("A");
    // A layout-file popup whose file is missing: its controller shows nothing.
    Poco::AutoPtr<storage::CGenericPopupInfo> missing = new storage::CGenericPopupInfo();
    missing->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_CCB);
    missing->SetCcbFile("ccb/NoSuchPopup.ccbi");
    queue->AddPopup(new controller::CGenericPopupController(), missing.cast<storage::CBaseInfo>(), true);
    Add("B");
    // This gives the turn to the popup without a file. It shows nothing, so no close will ever
    // follow to move the queue on; the timer has to do it.
    Close("A");
    EXPECT_FALSE(OnScreen("B")) << "the failed popup leaves the next one to the retry tick";
    EXPECT_TRUE(queue->IsTicking());
    // 4.9 s stays short of the 5 s retry, and the further 0.2 s below goes past it.
    Advance(4.9);
    EXPECT_FALSE(OnScreen("B"));
    Advance(0.2);
    EXPECT_TRUE(OnScreen("B")) << "the 5 s retry brings the waiting popup up";
    Close("B");
    Add("C");
    EXPECT_TRUE(OnScreen("C")) << "the failed entry is not left showing";
}

TEST_F(PopupQueueTest, ASceneChangeWithPopupsQueuedLosesNone)
{
    Add("A");
    Add("B");
    Add("C");
    // The new scene takes over on the next frame, so the first step swaps the scenes and the
    // second one lets the queue show B.
    engine::Director::getInstance()->replaceScene(ui::CBaseScene::MakeScene<ui::CBaseScene>());
    Frames(1);
    // A left with the old scene; B comes up in the new one, not in the scene that went away.
    EXPECT_EQ(runs, (std::vector<std::string>{"A"}));
    Frames(1);
    ASSERT_EQ(runs, (std::vector<std::string>{"A", "B"}));
    ASSERT_TRUE(OnScreen("B"));
    EXPECT_EQ(Named("B")->getParent(), Running());
    Close("B");
    EXPECT_TRUE(OnScreen("C"));
}

TEST_F(PopupQueueTest, AQueuedPopupClosingUnderOneShownAtOnceMovesTheQueueOn)
{
    // No queued popup is showing yet, but the one shown at once is enough to hold A back.
    Now("Restart");
    Add("A");
    EXPECT_EQ(runs, std::vector<std::string>{"Restart"}) << "A waits under the popup shown at once";
    Close("Restart");
    EXPECT_TRUE(OnScreen("A"));

    // Shown at once over a queued popup: the queued one closing first still shows the next.
    Add("B");
    Now("Store");
    // Store is still up, yet B follows A: the closing of a queued popup moves the queue on
    // whatever lies over it.
    Close("A");
    EXPECT_TRUE(OnScreen("B"));
    EXPECT_TRUE(OnScreen("Store"));
    Add("C");
    // Closing the popup shown at once must not be taken for the end of B, so C goes on waiting.
    Close("Store");
    EXPECT_TRUE(OnScreen("B"));
    EXPECT_FALSE(OnScreen("C")) << "B is still up";
    Close("B");
    EXPECT_TRUE(OnScreen("C"));
}

TEST_F(PopupQueueTest, ClosingThePopupShownAtOnceLeavesTheQueuedOneUp)
{
    Add("A");
    Add("B");
    Now("Message");
    EXPECT_TRUE(OnScreen("A"));
    EXPECT_TRUE(OnScreen("Message"));
    // Message never held the queue's turn, so its closing neither removes A nor starts B.
    Close("Message");
    EXPECT_TRUE(OnScreen("A"));
    EXPECT_FALSE(OnScreen("B"));
    Close("A");
    EXPECT_TRUE(OnScreen("B"));
}

TEST_F(PopupQueueTest, NullControllersAndPopupsOutsideTheQueueChangeNothing)
{
    queue->AddPopup(nullptr, new storage::CBaseInfo(), true);
    queue->PopNow(nullptr, new storage::CBaseInfo());
    // Both null calls must leave no entry behind, since an entry without a controller could never
    // be shown.
    EXPECT_EQ(queue->GetQueue().GetQueueCount(), 0);
    Add("A");
    // Made without the queue and given no id, so its closing must not be mistaken for that of A.
    ui::CPopupLayer* outside = ui::CBaseLayer::MakeLayer<ui::CPopupLayer>();
    Running()->addChild(outside);
    Add("B");
    outside->Close();
    // An id no entry has. If this call or the close above freed the turn, B would run in the next
    // frame.
    queue->PopupClosed(999);
    Frames(1);
    EXPECT_EQ(runs, std::vector<std::string>{"A"}) << "A is still up";
    Close("A");
    EXPECT_TRUE(OnScreen("B"));
}

TEST_F(PopupQueueTest, APopupLayerIsHiddenUntilShownAndScalesOnlyItsLayersIn)
{
    ui::CPopupLayer* popup = ui::CBaseLayer::MakeLayer<ui::CPopupLayer>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
    ASSERT_NE(popup->GetDimmer(), nullptr);
    // First among the children, so the dimmer is drawn below the content added later.
    EXPECT_EQ(popup->getChildren().front(), popup->GetDimmer());
    engine::Layer* content = engine::Layer::create();
    // A plain node in spite of its name. Its scale of 0.5 must survive the effect, which touches
    // child layers only.
    engine::Node* sprite = engine::Node::create();
    sprite->setScale(0.5f);
    popup->addChild(content);
    popup->addChild(sprite);
    Running()->addChild(popup);
    popup->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FLOAT_EQ(content->getScale(), 0);
    EXPECT_FLOAT_EQ(popup->GetDimmer()->getScale(), 1) << "the dimmer shows at once";
    // The effect takes 0.4 s, so this is its half. The 0.25 s below brings the total to 0.45 s,
    // past the end.
    Advance(0.2);
    EXPECT_GT(content->getScale(), 0.5f) << "eased out: more than half way at half time";
    Advance(0.25);
    EXPECT_FLOAT_EQ(content->getScale(), 1);
    EXPECT_FLOAT_EQ(sprite->getScale(), 0.5f) << "only layers scale in";

    popup->HidePopup();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(ui::CPopupLayer::s_iRefCount, 1) << "hidden, still counted";
    // A value the effect never leaves behind: it would show up as 0 if the effect restarted, or as
    // 1 if showing reset the scale.
    content->setScale(0.3f);
    popup->ShowPopup(ui::ePOPUP_EFFECT_NONE);
    EXPECT_FLOAT_EQ(content->getScale(), 0.3f) << "no effect: shown as it is";
}

// A frame read from a layout and a tab made at the window's size differ in size; while they grow,
// a point of one stays over the same point of the other, and the middle of the screen stays put.
TEST_F(PopupQueueTest, APopupsLayersOfDifferentSizesGrowTogetherAboutTheMiddleOfTheScreen)
{
    ui::CPopupLayer* popup = ui::CBaseLayer::MakeLayer<ui::CPopupLayer>();
    ASSERT_NE(popup, nullptr);
    engine::Layer* frame = engine::Layer::create();
    // Smaller than the tab, which keeps the size a layer gets by default. If each grew about its
    // own centre, the two would drift apart.
    frame->setContentSize(engine::Size(400, 300));
    engine::Layer* tab = engine::Layer::create();
    popup->addChild(frame);
    popup->addChild(tab);
    Running()->addChild(popup);
    popup->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Point middle(window.width / 2, window.height / 2);
    // The steps add up, so the samples are taken after 1, 4 and 16 frames, all of them before the
    // growth ends.
    for (int frames : {1, 3, 12})
    {
        SCOPED_TRACE(frames);
        Frames(frames);
        ASSERT_GT(frame->getScale(), 0);
        ASSERT_LT(frame->getScale(), 1);
        // Points in each layer's own coordinates. (590, 900) lies outside the 400 by 300 frame on
        // purpose: the mapping has to agree there too.
        for (const engine::Point& p : {engine::Point(0, 0), engine::Point(380, 280), engine::Point(590, 900)})
        {
            const engine::Point a = frame->convertToWorldSpace(p);
            const engine::Point b = tab->convertToWorldSpace(p);
            EXPECT_NEAR(a.x, b.x, 0.01);
            EXPECT_NEAR(a.y, b.y, 0.01);
        }
        // At full size both layers sit at the origin, so local and world coordinates coincide; the
        // middle must map to itself at each scale on the way.
        const engine::Point still = frame->convertToWorldSpace(middle);
        EXPECT_NEAR(still.x, middle.x, 0.01);
        EXPECT_NEAR(still.y, middle.y, 0.01);
    }
    Advance(0.5);
    EXPECT_FLOAT_EQ(frame->getScale(), 1);
    EXPECT_EQ(frame->convertToWorldSpace(engine::Point(0, 0)), engine::Point(0, 0)) << "grown, in its place";
    EXPECT_EQ(tab->convertToWorldSpace(engine::Point(0, 0)), engine::Point(0, 0));
}

TEST_F(PopupQueueTest, AClosingPopupTellsItsListenerThenTheQueueWithItsId)
{
    // Lives on the stack for the whole test, so the pointer given to the view stays valid until
    // after the view has closed.
    struct CListener : controller::IPopupListener
    {
        void OnPopupClose() override { ++closes; }
        int closes = 0;
    } listener;
    Add("A");
    ui::CPopupLayer* view = NamedAs<ui::CPopupLayer>("A");
    view->SetPopupListener(&listener);
    EXPECT_EQ(view->GetPopupId(), 1);
    Add("B");
    view->Close();
    // The listener is told inside Close, before any frame passes.
    EXPECT_EQ(listener.closes, 1);
    // The entry is only marked as closed for now and can still be looked up by its id; the close
    // of B further down is what removes it.
    EXPECT_EQ(queue->GetQueue().GetByQueueId(1)->GetStatus(), storage::ePOPUPQUEUE_CLOSED);
    Frames(1);
    EXPECT_TRUE(OnScreen("B"));
    Close("B");
    EXPECT_TRUE(queue->GetQueue().GetByQueueId(1).isNull()) << "removed at the next close";
}
