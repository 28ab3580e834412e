#include "WidgetFixture.h"

#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CButton.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/base/menu/CRadioMenu.h"
#include "engine/base/Director.h"
#include "engine/touch/TouchDispatcher.h"
#include "engine/debug/SceneDump.h"
#include "engine/nodes/Sprite.h"

#include <string>

using namespace QVTemplate::ui;
using widgettest::WidgetTest;

namespace {

class MenuItemTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        WriteAsset("btn/normal.png", widgettest::PngHeader(120, 40));
        WriteAsset("btn/pressed.png", widgettest::PngHeader(120, 40));
    }

    // A button on the running scene with a caption on its normal and selected image.
    CMenuItemImage* Button(const std::string& caption)
    {
        CMenuItemImage* item = CMenuItemImage::create();
        item->setNormalImage(engine::Sprite::create("btn/normal.png"));
        item->setSelectedImage(engine::Sprite::create("btn/pressed.png"));
        item->SetNormalLabel(CLabel::create(caption, "Arial", 12));
        item->SetSelectedLabel(CLabel::create(caption, "Arial", 12));
        scene->addChild(item);
        return item;
    }
};

// New faces put on a button (as the pre-select panel dresses its buttons) take the old captions
// with them; the item must neither read nor write them afterwards.
TEST_F(MenuItemTest, ReplacedImagesTakeTheirCaptionsAndTheItemForgetsThem)
{
    CMenuItemImage* item = Button("      Stand");
    ASSERT_NE(item->GetNormalLabel(), nullptr);
    EXPECT_EQ(item->getDumpText(), "      Stand");

    engine::Sprite* face = engine::Sprite::create("btn/pressed.png");
    face->addChild(CLabel::create("      Hit", "Arial", 12));
    item->setNormalImage(face);
    item->setSelectedImage(engine::Sprite::create("btn/normal.png"));
    Frame(); // the old images and their captions are freed here unless someone holds them

    EXPECT_EQ(item->GetNormalLabel(), nullptr);
    EXPECT_EQ(item->GetSelectedLabel(), nullptr);
    EXPECT_EQ(item->getDumpText(), "");
    const std::string dump = engine::SceneDump::dump(scene);
    EXPECT_NE(dump.find("\"      Hit\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Stand"), std::string::npos) << dump;
    item->SetLabelString("Split"); // writes to no freed label
    EXPECT_EQ(dump, engine::SceneDump::dump(scene));

    // A caption attached to the new face is the item's again.
    item->SetNormalLabel(CLabel::create("Double", "Arial", 12));
    EXPECT_EQ(item->getDumpText(), "Double");
}

// A caption taken off its image by other code stays readable through the item (it holds it), but
// is no longer what the button shows.
TEST_F(MenuItemTest, ACaptionRemovedBehindTheItemsBackIsHeldNotShown)
{
    CMenuItemImage* item = Button("Play");
    item->getNormalImage()->removeAllChildren();
    Frame();
    ASSERT_NE(item->GetNormalLabel(), nullptr);
    EXPECT_EQ(item->getDumpText(), "");
    item->SetLabelString("Again");
    EXPECT_EQ(item->GetNormalLabel()->getString(), "Again");
    EXPECT_EQ(item->GetSelectedLabel()->getParent(), item->getSelectedImage());
    EXPECT_EQ(engine::SceneDump::dump(scene).find("Play"), std::string::npos);
}

// Images taken out of the item by other code are still the item's to show and hide.
TEST_F(MenuItemTest, ImagesRemovedBehindTheItemsBackAreHeld)
{
    CMenuItemImage* item = Button("Play");
    engine::Node* normal = item->getNormalImage();
    item->removeAllChildren();
    Frame();
    item->setEnabled(false);
    item->setEnabled(true);
    item->selected();
    EXPECT_EQ(item->getShownImage(), item->getSelectedImage());
    item->unselected();
    EXPECT_EQ(item->getShownImage(), normal);
}

// A tab bar whose chosen tab and pressed tab are taken out of it by other code (tabs rebuilt) goes
// on choosing among the tabs it has, never touching the ones that went.
TEST_F(MenuItemTest, ARadioMenuOutlivesTheTabsTakenOutOfIt)
{
    int pressed[3] = {0, 0, 0};
    engine::MenuItem* tabs[3];
    for (int i = 0; i < 3; ++i)
    {
        CMenuItemImage* tab = CMenuItemImage::create();
        tab->setNormalImage(engine::Sprite::create("btn/normal.png"));
        tab->setSelectedImage(engine::Sprite::create("btn/pressed.png"));
        tab->setPosition(0, 100.0f * i);
        tab->setCallback([&pressed, i](engine::Object*) { ++pressed[i]; });
        tabs[i] = tab;
    }
    CRadioMenu* menu = CRadioMenu::create(tabs[0], tabs[1], tabs[2], nullptr);
    scene->addChild(menu);
    Frame();
    engine::TouchDispatcher* touches = director()->getTouchDispatcher();
    menu->setSelectedItemByIdx(0);
    const engine::Point onSecond = tabs[1]->getWorldCenter();
    touches->touchBegan(onSecond);
    menu->removeChild(tabs[0], true); // the chosen one
    menu->removeChild(tabs[1], true); // the pressed one
    Frame();
    touches->touchEnded(onSecond);
    EXPECT_EQ(pressed[1], 0) << "a tab taken out is not pressed";
    touches->tapNode(tabs[2]);
    EXPECT_EQ(pressed[2], 1);
    EXPECT_TRUE(tabs[2]->isSelected());
}

// A text button whose title was taken out of it by other code still takes a new title.
TEST_F(MenuItemTest, AButtonsTitleTakenOutStaysItsOwn)
{
    CButton* button = CButton::MakeTextButton("Send", 14, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    scene->addChild(button);
    button->removeAllChildren();
    Frame();
    ASSERT_TRUE(button->InitTextButton("Sent", 14, nullptr, nullptr));
}

} // namespace
