/*
 * Checks how a chip layer picks its images from an amount and the room's minimum bet, how image
 * paths are built, how a sprite's image is swapped and how a clip node scales its region. The
 * fixture registers the loaders and sets the minimum bet to 100 before each test. Image results
 * are read back as texture keys, that is, as the path of the image a sprite shows.
 */
#include "support/ScreenTest.h"

#include "app/RegisterLoader.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/layer/CBJChipLayer.h"
#include "blackjack/ui/widget/CBJClipNode.h"
#include "blackjack/utils/CBJImageHelper.h"
#include "engine/layout/LayoutChecker.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace
{

using blackjack::ui::CBJChipLayer;
using blackjack::ui::CBJClipNode;
using blackjack::utils::CBJImageHelper;

class ChipLayerTest : public screentest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RegisterLoader();
        room = new blackjack::storage::CBJRoom();
        room->GetMinBet() = 100;
    }
    // A null sprite or a missing texture yields a marker string, so a failed load shows up as a
    // mismatch and not as a crash.
    static std::string TextureOf(engine::Sprite* sprite)
    {
        return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : "<none>";
    }
    Poco::AutoPtr<blackjack::storage::CBJRoom> room;
};

TEST_F(ChipLayerTest, TheChipFilePassesTheChecker)
{
    // Each problem is reported on its own and the loop goes on, so one run lists all of them.
    for (const std::string& problem :
         engine::LayoutChecker::check(CBJChipLayer::kCCBPath, engine::NodeLoaderLibrary::getShared()))
        ADD_FAILURE() << problem;
}

// Each limit is inclusive: 500 is 5 times 100 and keeps colour 1, while 501 moves on to colour 2.
// The colour numbers do not rise with the amount, and the last amount does not fit in 32 bits.
TEST_F(ChipLayerTest, BothChipsTakeTheColourOfTheAmountAgainstTheMinimumBet)
{
    struct Case
    {
        long long amount;
        int colour;
    };
    // Minimum bet 100: 5, 10, 25, 50 and 100 times it are the last amounts of colours 1, 2, 6, 4, 3.
    const Case cases[] = {{1, 1},    {500, 1},  {501, 2},  {1000, 2},   {1001, 6},        {2500, 6},
                          {2501, 4}, {5000, 4}, {5001, 3}, {10000, 3},  {10001, 7},       {5000000000LL, 7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.amount);
        CBJChipLayer* chips = CBJChipLayer::MakeLayerWithData(room, 3, c.amount);
        ASSERT_NE(chips, nullptr);
        ASSERT_EQ(chips->GetChipSpriteList().size(), 2u);
        const std::string image = "media/BJCommon/common/coin/" + std::to_string(c.colour) + ".png";
        for (engine::Sprite* chip : chips->GetChipSpriteList())
        {
            EXPECT_EQ(TextureOf(chip), image);
            EXPECT_FALSE(chip->isVisible()) << "a step shows the stack";
            EXPECT_EQ(chip->getOpacity(), 0);
        }
        EXPECT_EQ(chips->GetSeat(), 3);
        EXPECT_EQ(chips->GetAmount(), c.amount);
    }
}

TEST_F(ChipLayerTest, ImagePathsOfChipsGiftsTrophiesAndTables)
{
    // Chip numbers just outside 1 to 7 have no image and give an empty path.
    EXPECT_EQ(CBJImageHelper::GetChipImage(0), "");
    EXPECT_EQ(CBJImageHelper::GetChipImage(8), "");
    EXPECT_EQ(CBJImageHelper::GetChipImage(7), "media/BJCommon/common/coin/7.png");
    EXPECT_EQ(CBJImageHelper::GetTrophyImage(12, true), "media/BJCommon/common/trophy/12/12_dim.png");
    EXPECT_EQ(CBJImageHelper::GetTrophyImage(12, false), "media/BJCommon/common/trophy/12/12.png");
    EXPECT_EQ(CBJImageHelper::GetGiftImage(101), "media/BJCommon/common/gift/101/101_1.png");
    // The %d is left in the path for a frame number to be filled in later.
    EXPECT_EQ(CBJImageHelper::GetGiftImageForAnimation(101), "media/BJCommon/common/gift/101/101_%d.png");
    EXPECT_EQ(CBJImageHelper::GetNumberOfGiftImage(101), 3) << "the frames shipped for gift 101";
    EXPECT_EQ(CBJImageHelper::GetNumberOfGiftImage(999), 0) << "a gift without frames";

    struct Case
    {
        int style;
        int number;
    };
    // 151005 keeps its own image but 151006 falls back to 151000, 152003 maps to 151003, and
    // 150999 passes through unchanged.
    const Case tables[] = {{151000, 151000}, {151005, 151005}, {151006, 151000},
                           {152003, 151003}, {150999, 150999}};
    for (const Case& c : tables)
        EXPECT_EQ(CBJImageHelper::GetTableImage(c.style),
                  "media/BJInGame/4_in_game/table/" + std::to_string(c.number) + ".jpg")
            << c.style;
}

TEST_F(ChipLayerTest, ASwapToAMissingImageLeavesTheSprite)
{
    engine::Sprite* sprite = engine::Sprite::create("media/BJCommon/common/coin/2.png");
    ASSERT_NE(sprite, nullptr);
    CBJImageHelper::SpriteSetTexture(sprite, "media/BJCommon/common/coin/none.png");
    CBJImageHelper::SpriteSetTexture(sprite, CBJImageHelper::GetChipImage(9));
    EXPECT_EQ(TextureOf(sprite), "media/BJCommon/common/coin/2.png");
    // A swap has to replace the texture rectangle as well as the texture; with the coin's old
    // rectangle the new image would not be shown whole.
    CBJImageHelper::SpriteSetTexture(sprite, "media/BJInGame/btn_change_bet.png");
    EXPECT_EQ(TextureOf(sprite), "media/BJInGame/btn_change_bet.png");
    EXPECT_FLOAT_EQ(sprite->getTextureRect().size.width, 120) << "the whole new image";
    EXPECT_FLOAT_EQ(sprite->getTextureRect().size.height, 56);
}

TEST_F(ChipLayerTest, AClipNodeStartsOpenAndItsRegionFollowsItsScale)
{
    CBJClipNode* clip = CBJClipNode::Create();
    EXPECT_FALSE(clip->getClipsToBounds());
    clip->SetClippingRegion(engine::Rect(0, 90, 1000, 1000));
    // The scale is set after the region, so the scaled region must follow the current scale: 90
    // times 2 gives 180, and 1000 times 2 gives 2000.
    clip->setScale(2);
    const engine::Rect& region = clip->GetScaledRegion();
    EXPECT_FLOAT_EQ(region.origin.x, 0);
    EXPECT_FLOAT_EQ(region.origin.y, 180);
    EXPECT_FLOAT_EQ(region.size.width, 2000);
    EXPECT_FLOAT_EQ(region.size.height, 2000);
    clip->setClipsToBounds(true);
    EXPECT_TRUE(clip->getClipsToBounds());
}

} // namespace
