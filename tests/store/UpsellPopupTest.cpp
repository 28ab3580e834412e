// The purchase upsell popup's view: two plans from the store's product map.
#include "StoreFixture.h"

#include "QVTemplate/ui/CIAPUpsellPopupAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "QVTemplate/ui/base/layer/EPopupEffects.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/MenuItem.h"

using namespace QVTemplate;
using ui::CIAPUpsellPopupAbstract;
using storetest::Product;

namespace {

const std::string kIcons = "media/BJCommon/popup/6a_StoreChips/icon/";
// The picture a plan shows when its pack has none in the chip folder.
const std::string kLayoutIcon = kIcons + "clip/dim_clip.png";

class UpsellPopupTest : public storetest::StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // Ids 101 and 102 have chip pictures, while 201 and 777 are expected to fall back to the
        // layout's icon.
        SetProducts({Product("chips.small", 0, 101, "Stack"), Product("chips.large", 0, 102, "Vault"),
                     Product("gold.small", 1, 201, "Pouch"), Product("chips.noicon", 0, 777, "Plain")});
    }
    // Closes what Show collected while the scene is still up, then runs a frame so the closing can
    // take effect before the base teardown. Each pointer in the list must still be alive here.
    void TearDown() override
    {
        for (CIAPUpsellPopupAbstract* popup : shown)
            popup->Close();
        Frames(1);
        StoreTest::TearDown();
    }
    // Opens a popup with its own copy of the ids and the recorder as listener, then advances half
    // a second so the scale-in effect can play before a test taps. The popup is remembered for
    // TearDown.
    CIAPUpsellPopupAbstract* Show(const std::vector<std::string>& ids)
    {
        CIAPUpsellPopupAbstract* popup = CIAPUpsellPopupAbstract::MakePopup(new std::vector<std::string>(ids));
        EXPECT_NE(popup, nullptr);
        if (!popup)
            return nullptr;
        popup->SetStardardViewEventListener(&shop);
        Scene()->addChild(popup);
        popup->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
        Advance(0.5);
        shown.push_back(popup);
        return popup;
    }
    static bool PlanShown(CIAPUpsellPopupAbstract* popup, int plan)
    {
        return popup->GetTitleLabel(plan)->isVisible() && popup->GetIconSprite(plan)->isVisible() &&
               popup->GetPriceLabel(plan)->isVisible() && popup->GetDescLabel(plan)->isVisible() &&
               popup->GetBuyBtn(plan)->isEnabled();
    }
    // Not the opposite of PlanShown: a plan with only some parts hidden fails both checks, so a
    // half-updated plan is caught either way.
    static bool PlanHidden(CIAPUpsellPopupAbstract* popup, int plan)
    {
        return !popup->GetTitleLabel(plan)->isVisible() && !popup->GetIconSprite(plan)->isVisible() &&
               !popup->GetPriceLabel(plan)->isVisible() && !popup->GetDescLabel(plan)->isVisible() &&
               !popup->GetBuyBtn(plan)->isEnabled();
    }

    // Counts only popups that are direct children of the scene, which is where Show adds them.
    static size_t Upsells()
    {
        size_t n = 0;
        for (engine::Node* child : Scene()->getChildren())
            n += dynamic_cast<CIAPUpsellPopupAbstract*>(child) ? 1 : 0;
        return n;
    }

    std::vector<CIAPUpsellPopupAbstract*> shown;
};

} // namespace

TEST_F(UpsellPopupTest, EachPlanShowsItsPackOrIsHiddenWithItsButtonOff)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> ids;
        // Indexed by plan, like icons, so both need two entries in every case even when fewer ids
        // are passed.
        std::vector<std::string> names; // "" = hidden
        std::vector<std::string> icons;
    };
    const Case cases[] = {
        {"two packs, a third ignored", {"chips.small", "chips.large", "gold.small"}, {"Stack", "Vault"},
         {kIcons + "clip/101.png", kIcons + "clip/102.png"}},
        // Both plans take the chip folder's pictures; a gold pack's id has none there.
        {"a gold pack keeps the layout's icon", {"gold.small", "chips.noicon"}, {"Pouch", "Plain"}, {kLayoutIcon, kLayoutIcon}},
        {"the first id unknown", {"nope", "chips.large"}, {"", "Vault"}, {"", kIcons + "clip/102.png"}},
        {"the second id unknown", {"chips.small", "nope"}, {"Stack", ""}, {kIcons + "clip/101.png", ""}},
        {"one id only", {"chips.small"}, {"Stack", ""}, {kIcons + "clip/101.png", ""}},
        {"no ids", {}, {"", ""}, {"", ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Popups from earlier cases stay open until TearDown, so the checks below go through this
        // popup's own accessors and not through a search of the scene.
        CIAPUpsellPopupAbstract* popup = Show(c.ids);
        ASSERT_NE(popup, nullptr);
        for (int plan = 0; plan < 2; ++plan)
        {
            SCOPED_TRACE(plan);
            // Checked before the hidden plans are skipped: the tags are 1000 and 1001 whether or
            // not a plan has a pack.
            EXPECT_EQ(popup->GetBuyBtn(plan)->getTag(), 1000 + plan);
            if (c.names[plan].empty())
            {
                EXPECT_TRUE(PlanHidden(popup, plan));
                continue;
            }
            EXPECT_TRUE(PlanShown(popup, plan));
            EXPECT_EQ(popup->GetTitleLabel(plan)->getString(), c.names[plan]);
            // Product derives the description from the name, for example "Stack description".
            EXPECT_EQ(popup->GetDescLabel(plan)->getString(), c.names[plan] + " description");
            EXPECT_EQ(popup->GetPriceLabel(plan)->getString(), "$1.99");
            EXPECT_EQ(popup->GetIconSprite(plan)->getTexture()->getKey(), c.icons[plan]);
        }
    }
}

TEST_F(UpsellPopupTest, WithoutProductsBothPlansAreHiddenAndNeitherButtonReacts)
{
    SetProducts({});
    CIAPUpsellPopupAbstract* popup = Show({"chips.small", "chips.large"});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(PlanHidden(popup, 0));
    EXPECT_TRUE(PlanHidden(popup, 1));
    // The buttons are still in the scene and can be tapped, but being disabled they must not reach
    // the recorder.
    EXPECT_TRUE(Tap(Tagged(1000)));
    EXPECT_TRUE(Tap(Tagged(1001)));
    EXPECT_TRUE(shop.buttonTags.empty());
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(UpsellPopupTest, BuyButtonsGoToTheListenerWithTheirTagsAndTheCloseButtonCloses)
{
    CIAPUpsellPopupAbstract* popup = Show({"chips.small", "chips.large"});
    ASSERT_NE(popup, nullptr);
    // The second plan is tapped first, so the recorded order shows that the tags come from the
    // buttons and not from the order of presses.
    ASSERT_TRUE(Tap(Tagged(1001)));
    ASSERT_TRUE(Tap(Tagged(1000)));
    EXPECT_EQ(shop.buttonTags, (std::vector<int>{1001, 1000}));
    EXPECT_EQ(Upsells(), 1u) << "buying does not close it";
    ASSERT_TRUE(TapNamed("CloseButton"));
    // Closing needs a frame before the popup is gone from the scene's children.
    Frames(1);
    EXPECT_EQ(Upsells(), 0u);
    // The popup has already left the scene, so TearDown must not call Close on it again.
    shown.clear();
}
