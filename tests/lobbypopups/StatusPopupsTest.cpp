// The VIP status popup filled from the server's tiers and the user's standing, and the sit-and-go
// result popup.
#include "popups/PopupTest.h"

#include "QVTemplate/controller/popup/CSitNGoResultPopupController.h"
#include "QVTemplate/controller/popup/CVIPStatusPopupControllerAbstract.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/ui/CStorePopupAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/popup/CSitNGoResultPopup.h"
#include "QVTemplate/ui/popup/CVIPStatusPopupAbstract.h"
#include "QVTemplate/ui/popup/CVIPStatusPopupCellLayerAbstract.h"
#include "app/Config.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/Sprite.h"

#include <json/json.h>

#include <string>
#include <vector>

using namespace QVTemplate;
using controller::CVIPStatusPopupControllerAbstract;
using ui::CVIPStatusPopupCellLayerAbstract;

namespace {

// Tiers 0 (never shown) to 5 and 6 (no row); tier 5 needs more than 2^32 points.
const char* const kTiers = R"([
  {"vip": 0, "point": 0, "multi": 1.0, "gift_dur": 0},
  {"vip": 1, "point": 500, "multi": 1.2, "gift_dur": 600},
  {"vip": 2, "point": 10000, "multi": 1.25, "gift_dur": 0},
  {"vip": 3, "point": 100000, "multi": 1.5, "gift_dur": 3600},
  {"vip": 4, "point": 1000000, "multi": 2.0, "gift_dur": 7200},
  {"vip": 5, "point": 5000000000, "multi": 1.0, "gift_dur": 86400},
  {"vip": 6, "point": 9000000000, "multi": 4.0, "gift_dur": 1}
])";

// Replaces the server's tier list with kTiers for each test and puts the old one back afterwards.
// The world's data is touched only while its mutex is held.
class VIPStatusPopupTest : public popuptest::ShopPopupTest
{
protected:
    void SetUp() override
    {
        ShopPopupTest::SetUp();
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        // Copied before the parse on the next line overwrites the same entry; TearDown() restores
        // from this copy.
        s_catalogue = s_world->catalogue()["vip_list"];
        Json::Reader().parse(kTiers, s_world->catalogue()["vip_list"]);
    }
    void TearDown() override
    {
        // The base class goes first, so its own teardown is over before the tier list changes
        // back.
        ShopPopupTest::TearDown();
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_world->catalogue()["vip_list"] = s_catalogue;
        // A refusal that was set up but not used must not hit a request of the next test.
        s_api->clearMisbehaviour();
    }
    // The user at the tier with the points; the popup shown and its reply in.
    Poco::AutoPtr<CVIPStatusPopupControllerAbstract> Show(int tier, long long points)
    {
        // The tier is set on the client's user, while the points go into the server's record, so a
        // test can combine the two freely.
        User()->SetVip(tier);
        {
            // The inner block gives the mutex back before the popup is queued. Were it still held
            // during the wait below, a reply that needs the world's data could not be made.
            std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
            s_world->social(pid).vipPoint = points;
        }
        Poco::AutoPtr<CVIPStatusPopupControllerAbstract> vip = new CVIPStatusPopupControllerAbstract();
        Queue(vip.get());
        EXPECT_EQ(Overlays(), 1) << "empty behind the overlay until the reply";
        // EXPECT and not ASSERT, because the fatal form returns without a value and so cannot be
        // used in a function that returns one.
        EXPECT_TRUE(Pump([&] { return Overlays() == 0; }));
        Settle();
        return vip;
    }
    static std::string Text(ui::CLabel* label) { return label ? label->getString() : "<none>"; }

    static Json::Value s_catalogue;
};
Json::Value VIPStatusPopupTest::s_catalogue;

} // namespace

TEST_F(VIPStatusPopupTest, EachRowShowsItsTierAndTheUsersRowIsHighlighted)
{
    // The missing points are counted up to the first threshold above the user's points, whatever
    // the tier: 98500 lies below 100000, which leaves 1500, although the user is already at tier
    // 3.
    auto vip = Show(3, 98500);
    ui::CVIPStatusPopupAbstract* view = vip->GetPopup();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member binds";
    EXPECT_EQ(Text(view->GetDescLabel()), "1500" + Config::s_strVipDesc1);
    // Spells out the sentence that the line before builds from the constant, so a change of the
    // constant's wording is noticed too.
    EXPECT_EQ(Text(view->GetDescLabel()), "1500 points more to reach the next status, go shop now!");

    struct Row
    {
        int tier;
        const char* name;
        const char* points; // null: hidden
        const char* multiplier;
        const char* duration;
    };
    // The figures follow from kTiers: 3600 seconds become "+ 1hr " and 86400 become "+ 24hr ",
    // while 0 reads "No Bonus". A multiplier loses its trailing zeros, so 2.0 shows as "x 2".
    const Row rows[] = {
        {1, "Bronze", nullptr, nullptr, nullptr}, // the first tier shows its name only
        {2, "Sliver", "10000", "x 1.25", "No Bonus"},
        {3, "Gold", "100000", "x 1.5", "+ 1hr "},
        {4, "Platinum", "1000000", "x 2", "+ 2hr "},
        {5, "Diamond", "5000000000", "x 1", "+ 24hr "},
    };
    // Tier 1 is not the user's row here, so its colour serves as the one that rows without the
    // highlight keep.
    const engine::Color3B layoutColour = view->GetVIPLayer(1)->GetStatusLabel()->getColor();
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.tier);
        CVIPStatusPopupCellLayerAbstract* row = view->GetVIPLayer(r.tier);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Text(row->GetStatusLabel()), r.name);
        // These four nodes are shown or hidden together, so a single flag, whether the row has
        // points, decides for all of them.
        for (auto* node : std::vector<engine::Node*>{row->GetVIPSprite(), row->GetVIPPointLabel(),
                                                     row->GetMultiplierLabel(), row->GetDurLabel()})
        {
            EXPECT_EQ(node->isVisible(), r.points != nullptr);
        }
        if (r.points)
        {
            EXPECT_EQ(Text(row->GetVIPPointLabel()), r.points);
            EXPECT_EQ(Text(row->GetMultiplierLabel()), r.multiplier);
            EXPECT_EQ(Text(row->GetDurLabel()), r.duration);
        }
        // The 3 has to match the tier passed to Show() above. Exactly one of the two backgrounds
        // is visible in each row.
        const bool own = r.tier == 3;
        EXPECT_EQ(row->GetHighlightBgSprite()->isVisible(), own);
        EXPECT_EQ(row->GetNormalBgSprite()->isVisible(), !own);
        const engine::Color3B colour = row->GetDurLabel()->getColor();
        const engine::Color3B expected = own ? CVIPStatusPopupCellLayerAbstract::s_ccViplColor : layoutColour;
        EXPECT_TRUE(colour.r == expected.r && colour.g == expected.g && colour.b == expected.b);
    }
}

TEST_F(VIPStatusPopupTest, TheDescriptionDependsOnlyOnWhetherTheUserIsAtTheTopTier)
{
    struct Case
    {
        int tier;
        long long points;
        std::string desc;
    };
    // Tier 5 counts as the top although kTiers has a sixth entry with a higher threshold. The
    // other two count to the next threshold: 500 - 0 = 500 and 10000 - 600 = 9400.
    const Case cases[] = {
        {5, 5000000000LL, Config::s_strVipDesc2},
        {0, 0, "500" + Config::s_strVipDesc1},
        {1, 600, "9400" + Config::s_strVipDesc1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tier);
        auto vip = Show(c.tier, c.points);
        EXPECT_EQ(Text(vip->GetPopup()->GetDescLabel()), c.desc);
        // Show() expects exactly one overlay, so the popup of this case has to be gone before the
        // next one opens.
        CloseAll();
    }
}

TEST_F(VIPStatusPopupTest, TheShopZoneOpensTheChipStoreOverThePopup)
{
    auto vip = Show(2, 20000);
    ASSERT_TRUE(TapNamed("ShopZone"));
    Frames(1);
    auto stores = PopupsOf<ui::CStorePopupAbstract>();
    ASSERT_EQ(stores.size(), 1u);
    // The zone has to lead to the chips tab in particular, not just to any page of the store.
    EXPECT_EQ(stores[0]->GetCurrentTab(), ui::CStorePopupAbstract::eSTORE_TAB_CHIPS);
    EXPECT_NE(vip->GetPopup(), nullptr) << "the VIP popup stays under the store";
    // The chips tab refreshes its products behind its own overlay.
    EXPECT_TRUE(Pump([&] { return Overlays() == 0; }));
}

TEST_F(VIPStatusPopupTest, ARefusedRequestLeavesThePopupEmptyAndTheOverlayGone)
{
    testserver::GameApi::Misbehaviour m;
    m.kind = testserver::GameApi::Misbehaviour::kFailure;
    m.command = "";
    m.errCode = 30001;
    // One refusal is enough, as the popup's request is the next one sent.
    m.times = 1;
    s_api->misbehave(m);
    // Show() itself expects the overlay to go up and come down again, so the refused reply is
    // already checked for that here.
    auto vip = Show(3, 98500);
    ASSERT_NE(vip->GetPopup(), nullptr);
    EXPECT_EQ(Text(vip->GetPopup()->GetDescLabel()), "");
    // The row layer exists without a reply; only its text is still unfilled.
    EXPECT_EQ(Text(vip->GetPopup()->GetVIPLayer(2)->GetStatusLabel()), "");
}

namespace {

// Adds nothing to the base fixture and only gives these tests a suite name of their own.
class SitNGoResultTest : public popuptest::PopupTest
{
};

std::string Key(const engine::Sprite* s) { return s && s->getTexture() ? s->getTexture()->getKey() : "<none>"; }

} // namespace

TEST_F(SitNGoResultTest, PlacesOneToThreeShowTheirCupAndPrizeOthersThePlace)
{
    struct Case
    {
        int place;
        long long prize;
        bool won;
        const char* text; // prize or place
    };
    // Places 1 to 3 win and show a shortened prize: 250000 becomes "250K" and 5000000000, too big
    // for 32 bits, becomes "5B". Any other place, even 0 or -2, is printed as it is, and the prize
    // of 1000 passed with place 4 does not appear.
    const Case cases[] = {
        {3, 250000, true, "250K"},
        {1, 5000000000LL, true, "5B"},
        {4, 1000, false, "4"},
        {0, 1000, false, "0"},
        {-2, 0, false, "-2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.place);
        Poco::AutoPtr<controller::CSitNGoResultPopupController> result =
            new controller::CSitNGoResultPopupController(c.place, c.prize);
        Queue(result.get());
        Settle();
        ui::CSitNGoResultPopup* view = result->GetPopup();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetWinResultLayer()->isVisible(), c.won);
        EXPECT_EQ(view->GetLoseResultLayer()->isVisible(), !c.won);
        if (c.won)
        {
            // The cup picture is chosen by the place number, so place 3 has to load cup_3.png.
            EXPECT_EQ(Key(view->GetCupSprite()),
                      "media/BJCommon/popup/4aii_SitAndGo_description/cup/cup_" + std::to_string(c.place) + ".png");
            EXPECT_EQ(view->GetChipLabel()->getString(), c.text);
        }
        else
        {
            EXPECT_EQ(view->GetPlaceLabel()->getString(), c.text);
        }
        ASSERT_TRUE(TapNamed("CloseButton"));
        Frames(2);
        // The controller outlives its popup through the AutoPtr and has to report null once the
        // popup is closed.
        EXPECT_EQ(result->GetPopup(), nullptr);
    }
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member binds";
}
