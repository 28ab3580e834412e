/*
 * Checks the edit box's size, position and text limit, and the scissor rectangles a clip node sets
 * while it is drawn. Edit boxes are made both in code and through a layout reader, and the native
 * field is compared with the box it belongs to. The clip tests draw one frame at a time and read
 * the view's scissor log. A lone clip node leaves three entries there: on, rectangle, off. Those
 * rectangles are in world coordinates, while GetScaledRegion stays relative to the node.
 */
#include "WidgetFixture.h"

#include "QVTemplate/ui/base/clip/CClipNode.h"
#include "QVTemplate/ui/base/edit/CEditBox.h"
#include "QVTemplate/ui/base/edit/CEditBoxLoader.h"
#include "engine/base/GLView.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

#include <Poco/AutoPtr.h>

#include <vector>

using namespace QVTemplate::ui;
using widgettest::WidgetTest;

namespace {

class EditBoxClipTest : public WidgetTest
{
protected:
    // Clears the log before drawing, so the result holds the events of exactly one frame. It is
    // returned by value and a later call does not change it.
    std::vector<engine::GLView::ScissorEvent> DrawnScissors()
    {
        director()->getGLView()->clearScissorLog();
        Frame();
        return director()->getGLView()->getScissorLog();
    }
};

} // namespace

TEST_F(EditBoxClipTest, EditBoxInCodeIsTheDefaultSizeOverTheBlankPicture)
{
    CEditBox* box = CEditBox::create();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getPreferredSize(), engine::Size(400, 40));
    EXPECT_EQ(box->getContentSize(), engine::Size(400, 40));
    ASSERT_NE(box->getBackground(), nullptr);
    EXPECT_EQ(box->getBackground()->getFileName(), "media/blank.png");

    scene->addChild(box);
    // The second point shifts the native field only: the box stays at (100, 200) while the field
    // goes to (110, 195).
    box->SetPosition(engine::Point(100, 200), engine::Point(10, -5));
    EXPECT_EQ(box->getPosition(), engine::Point(100, 200));
    EXPECT_EQ(box->getNativeFieldPosition(), engine::Point(110, 195));

    // Resizing also places the field again without the earlier offset, which is why it is back at
    // (100, 200) below.
    box->SetSize(engine::Size(250, 30));
    EXPECT_EQ(box->getPreferredSize(), engine::Size(250, 30));
    EXPECT_EQ(box->getNativeFieldSize(), engine::Size(250, 30));
    EXPECT_EQ(box->getNativeFieldPosition(), engine::Point(100, 200)) << "the field follows the box";
}

TEST_F(EditBoxClipTest, EditBoxFromALayoutTakesSizeColourAndLength)
{
    Poco::AutoPtr<engine::NodeLoaderLibrary> library(engine::NodeLoaderLibrary::create(), true);
    // The root is the only node in this layout, so its loader is the only one that has to be
    // registered, and that must happen before the read.
    library->registerNodeLoader("CEditBox", CEditBoxLoader::loader());
    Poco::AutoPtr<engine::LayoutReader> reader(engine::LayoutReader::create(library), true);
    engine::Node* root = reader->readString(Layout(R"({"class": "CEditBox", "properties": [
        ["preferedSize", "size", [300, 50]], ["TextColor", "string", "FF0000"], ["MaxLength", "integer", 12],
        ["position", "position", [20, 30]], ["enabled", "check", true]]})"),
                                            nullptr);
    auto* box = dynamic_cast<CEditBox*>(root);
    ASSERT_NE(box, nullptr) << reader->getError();
    EXPECT_TRUE(reader->getProblems().empty()) << reader->getProblems().front();
    EXPECT_EQ(box->getContentSize(), engine::Size(300, 50));
    EXPECT_EQ(box->getNativeFieldSize(), engine::Size(300, 50));
    EXPECT_EQ(box->getFontColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(box->getPosition(), engine::Point(20, 30));
    scene->addChild(box);
    box->typeText("a friend code that is long");
    // MaxLength is 12 and the spaces count, so the typed text is cut after "cod".
    EXPECT_EQ(box->getText(), "a friend cod");
}

TEST_F(EditBoxClipTest, ClipNodeScissorsItsRegionAtItsWorldPositionWithItsOwnScale)
{
    struct Case
    {
        const char* name;
        // Applied after Clip() on purpose: the region has to follow a scale that changes once
        // clipping is on.
        float scale; // through the uniform setter after Clip()
        bool clip;
        engine::Rect expected;
    };
    // Scaling by two doubles the size from 200 x 100 to 400 x 200 but leaves the origin at (50,
    // 60). The last rectangle is a filler, as that case expects an empty log.
    const Case cases[] = {
        {"content size", 1, true, engine::Rect(50, 60, 200, 100)},
        {"scaled by two", 2, true, engine::Rect(50, 60, 400, 200)},
        {"not clipping", 1, false, engine::Rect()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::Node* parent = engine::Node::create();
        parent->setPosition(30, 40);
        scene->addChild(parent);
        CClipNode* clip = CClipNode::create();
        clip->setContentSize(engine::Size(200, 100));
        clip->setPosition(20, 20); // world (50, 60)
        clip->addChild(engine::Sprite::create("media/blank.png"));
        parent->addChild(clip);
        // Without an argument the region is the content size, so setContentSize has to come first.
        if (c.clip)
            clip->Clip();
        clip->setScale(c.scale);

        auto log = DrawnScissors();
        if (!c.clip)
            EXPECT_TRUE(log.empty());
        else
        {
            // On, the rectangle set, off.
            ASSERT_EQ(log.size(), 3u);
            EXPECT_TRUE(log[1].enabled);
            EXPECT_EQ(log[1].rect, c.expected);
            EXPECT_FALSE(log[2].enabled);
        }
        // Takes this round's nodes off the scene; otherwise the next frame would log their scissor
        // events too and the counts would be wrong.
        parent->removeFromParentAndCleanup(true);
    }
}

TEST_F(EditBoxClipTest, ClipRegionOffsetsAndTurningClippingOff)
{
    CClipNode* clip = CClipNode::create();
    clip->setPosition(100, 100);
    scene->addChild(clip);
    // A given rectangle also sets the content size to its own width and height; its origin becomes
    // an offset inside the node.
    clip->Clip(engine::Rect(10, 20, 50, 40));
    EXPECT_EQ(clip->getContentSize(), engine::Size(50, 40));
    clip->setScale(0.5f);
    // Offset and size are both halved: (10, 20, 50, 40) becomes (5, 10, 25, 20). Drawing then adds
    // the node's position (100, 100), giving (105, 110).
    EXPECT_EQ(clip->GetScaledRegion(), engine::Rect(5, 10, 25, 20));
    auto log = DrawnScissors();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].rect, engine::Rect(105, 110, 25, 20));

    // Separate X and Y scales leave the region as it was until Clip runs again.
    clip->setScaleX(3);
    EXPECT_EQ(clip->GetScaledRegion(), engine::Rect(5, 10, 25, 20));

    clip->SetClipsToBounds(false);
    EXPECT_TRUE(DrawnScissors().empty());

    // Clip nodes do not nest: the inner one turns the scissor off before the outer's other children.
    clip->SetClipsToBounds(true);
    CClipNode* inner = CClipNode::create();
    inner->Clip(engine::Rect(0, 0, 10, 10));
    clip->addChild(inner);
    log = DrawnScissors();
    // Three events for each node, with the inner three between the outer rectangle and the outer
    // off.
    ASSERT_EQ(log.size(), 6u);
    // The region outlived the time with clipping off, so Clip did not have to run again.
    EXPECT_EQ(log[1].rect, engine::Rect(105, 110, 25, 20));
    // The inner node starts at the outer one's origin, and its size stays 10 x 10 although the
    // outer is scaled by 3 and 0.5: a parent's scale is not applied.
    EXPECT_EQ(log[3].rect, engine::Rect(100, 100, 10, 10));
    EXPECT_FALSE(log[4].enabled);
    EXPECT_FALSE(log[5].enabled) << "the outer clip is not restored";
}
