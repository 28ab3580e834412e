// The promotion banner as the layout files create it: its texts and its countdown on the
// server's clock.
#include "StoreFixture.h"

#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "QVTemplate/ui/base/timer/CTimerLabel.h"
#include "QVTemplate/ui/store/CDynamicPromoteBannerLayerAbstract.h"
#include "QVTemplate/ui/store/IPromoteTimerHandler.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/nodes/Sprite.h"

using namespace QVTemplate;
using ui::CDynamicPromoteBannerLayerAbstract;
using storetest::Promotion;

namespace {

// Loads the promotion banner from its layout file and checks its child bindings, its texts and the
// countdown to the promotion's end. LoadBanner puts a fresh banner into the scene, OnUpdated hands
// it a promotion, and the tests then move the wall clock and advance frames. CEndCounter stands in
// for the banner's owner and counts how often the end is reported.
class CEndCounter : public ui::IPromoteTimerHandler
{
public:
    void PromoTimeIsUp() override { ++ends; }
    int ends = 0;
};

class PromoBannerTest : public storetest::StoreTest
{
protected:
    // The banner of the chip tab's file, read into a plain owner that binds nothing itself.
    CDynamicPromoteBannerLayerAbstract* LoadBanner()
    {
        ui::CBaseLayer* owner = ui::CBaseLayer::MakeLayer<ui::CBaseLayer>();
        EXPECT_TRUE(owner->AddCCBNode("ccb/StoreChipLayer.ccbi"));
        Scene()->addChild(owner);
        // The cast gives null when the node is absent or of another class, so every caller asserts
        // the result before using it.
        return dynamic_cast<CDynamicPromoteBannerLayerAbstract*>(engine::NodeFinder::byName(owner, "PromoBanner"));
    }
};

} // namespace

TEST_F(PromoBannerTest, ItsChildrenBindToTheBannerNotToTheFilesOwner)
{
    CDynamicPromoteBannerLayerAbstract* banner = LoadBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_NE(banner->GetBgSprite(), nullptr);
    EXPECT_NE(banner->GetTitleLabel(), nullptr);
    EXPECT_NE(banner->GetSubtitleLabel(), nullptr);
    EXPECT_NE(banner->GetDescLabel(), nullptr);
    EXPECT_NE(banner->GetTimerLabel(), nullptr);
    EXPECT_EQ(banner->getParent()->getChildrenCount() > 1, true);
    EXPECT_TRUE(MessageBoxTitles().empty());
}

TEST_F(PromoBannerTest, TheCountdownStartsFromTheEndOnTheServersClock)
{
    struct Case
    {
        int delay;
        int end; // after the device's now
        int seconds;
    };
    // The expected seconds are end minus delay, never below zero. With the server 60 seconds
    // ahead, 3600 leaves 3540; with it 60 behind, 3660; an end 5 seconds past gives 0.
    const Case cases[] = {{0, 3600, 3600}, {60, 3600, 3540}, {-60, 3600, 3660}, {0, -5, 0}, {0, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.delay) + " " + std::to_string(c.end));
        // Set before OnUpdated, which works out the remaining time with it.
        SetClientTsDelay(c.delay);
        CDynamicPromoteBannerLayerAbstract* banner = LoadBanner();
        ASSERT_NE(banner, nullptr);
        banner->OnUpdated(Promotion("Weekend", static_cast<int>(kNow) + c.end));
        EXPECT_EQ(banner->GetTimerLabel()->GetTimerSec(), c.seconds);
        EXPECT_EQ(banner->GetTitleLabel()->getString(), "Weekend");
        EXPECT_EQ(banner->GetSubtitleLabel()->getString(), "Weekend subtitle");
        EXPECT_EQ(banner->GetDescLabel()->getString(), "Weekend content");
    }
}

TEST_F(PromoBannerTest, ANewPromotionReplacesTheTextsAndRestartsTheCountdownAndItsEndIsToldOnce)
{
    CDynamicPromoteBannerLayerAbstract* banner = LoadBanner();
    ASSERT_NE(banner, nullptr);
    CEndCounter owner;
    banner->SetPromoTimerHandler(&owner);
    banner->OnUpdated(Promotion("First", static_cast<int>(kNow) + 2));
    banner->OnUpdated(Promotion("Second", static_cast<int>(kNow) + 100));
    EXPECT_EQ(banner->GetTitleLabel()->getString(), "Second");
    EXPECT_EQ(banner->GetTimerLabel()->GetTimerSec(), 100);
    // Past the first end at 2 but well before the second at 100, so a countdown left over from the
    // first promotion would report here.
    SetWallClock(kNow + 5);
    Advance(1.0);
    EXPECT_EQ(owner.ends, 0) << "the first promotion's end no longer counts";
    // Only two seconds of frames have been advanced in all by the check below, yet the end at 100
    // is reached: the countdown follows the wall clock, not the sum of the frame times.
    SetWallClock(kNow + 101);
    Advance(1.0);
    EXPECT_EQ(owner.ends, 1);
    // More ticks after the end must not report it again.
    SetWallClock(kNow + 200);
    Advance(3.0);
    EXPECT_EQ(owner.ends, 1);
}

TEST_F(PromoBannerTest, WithoutAnOwnerTheEndChangesNothing)
{
    CDynamicPromoteBannerLayerAbstract* banner = LoadBanner();
    ASSERT_NE(banner, nullptr);
    banner->setVisible(true);
    banner->OnUpdated(Promotion("Solo", static_cast<int>(kNow) + 1));
    // Two seconds past the end with no handler set, so the banner has nobody to tell and must stay
    // visible with its title.
    SetWallClock(kNow + 3);
    Advance(1.0);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->GetTitleLabel()->getString(), "Solo");
}
