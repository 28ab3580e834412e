// The draw every mini-game shares: the weighted pick of a reward and the result record a reward
// becomes.
#include "minigame/MiniGameTest.h"

#include "QVTemplate/controller/minigame/CMiniGameLuckySpinPopupControllerAbstract.h"

using namespace QVTemplate;
using controller::CMiniGameLuckySpinPopupControllerAbstract;
using storage::CMiniGame;
using storage::CMiniGameResult;

namespace {

class DrawTest : public minigametest::MiniGameTest
{
protected:
    // Goes through a whole game row, so the rewards are parsed from JSON as part of a game and not
    // built by hand. The row is a temporary; the returned pointer is what the tests keep.
    static controller::CMiniGamePopupControllerAbstract::CRewardListPtr Rewards(const std::string& json)
    {
        return Row(CMiniGame::eMINIGAME_1, 1, json).GetMiniGameRewardList();
    }
};

// With chances 30, 20 and 50 the ranges end at 30, 50 and 100. A draw of 49 passes the first,
// leaves 19, and falls within the 20 of the second, giving index 1.
TEST_F(DrawTest, TheWeightedDrawWalksTheChancesInListOrder)
{
    struct Case
    {
        const char* rewards;
        // Chooses the modulus: 100 when true, the sum of the chances when false. For chances 10
        // and 20, a draw of 30 wraps to 0 and wins index 0 with the sum, but loses when based on
        // 100.
        bool hundredBased;
        long drawn;
        int index;
    };
    const char* const three = R"([{"r": 30, "chip": 1}, {"r": 20, "chip": 2}, {"r": 50, "chip": 3}])";
    const char* const two = R"([{"r": 10, "chip": 1}, {"r": 20, "chip": 2}])";
    const Case cases[] = {
        {three, false, 29, 0}, {three, false, 30, 1}, {three, false, 49, 1}, {three, false, 50, 2},
        {three, false, 99, 2}, {three, false, 129, 0}, // the draw is taken modulo the sum
        {two, true, 0, 0},     {two, true, 9, 0},      {two, true, 10, 1}, {two, true, 29, 1},
        {two, true, 115, 1},   {two, false, 29, 1},    {two, false, 30, 0},
    };
    Poco::AutoPtr<CMiniGameLuckySpinPopupControllerAbstract> controller = new CMiniGameLuckySpinPopupControllerAbstract();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.rewards) + " x=" + std::to_string(c.drawn));
        random.values = {c.drawn};
        EXPECT_EQ(controller->WeightedRandom(Rewards(c.rewards), c.hundredBased), c.index);
    }
    // Hundred-based, what the chances leave of 100 loses: every draw from 30 to 99.
    for (long x = 30; x < 100; ++x)
    {
        random.values = {x};
        EXPECT_EQ(controller->WeightedRandom(Rewards(two), true), -1) << x;
    }
}

// An empty list and one whose chances add up to 0 are both caught before the draw, since a modulo
// by that sum would divide by zero. A reward without "r" counts as chance 0.
TEST_F(DrawTest, NothingToDrawFromGivesNoRewardWithoutDrawing)
{
    Poco::AutoPtr<CMiniGameLuckySpinPopupControllerAbstract> controller = new CMiniGameLuckySpinPopupControllerAbstract();
    for (const char* rewards : {"[]", R"([{"r": 0, "chip": 5}, {"chip": 7}])"})
    {
        SCOPED_TRACE(rewards);
        random.draws = 0;
        EXPECT_EQ(controller->WeightedRandom(Rewards(rewards), false), -1);
        EXPECT_EQ(random.draws, 0);
    }
    EXPECT_EQ(controller->WeightedRandom(nullptr, false), -1);
}

// A reward may name several kinds but yields one result. The order is chips, gold, tickets, likes,
// gift, whatever else the reward holds.
TEST_F(DrawTest, ARewardBecomesTheResultOfItsFirstKindChipsFirst)
{
    Poco::AutoPtr<CMiniGameLuckySpinPopupControllerAbstract> c = new CMiniGameLuckySpinPopupControllerAbstract();
    struct Case
    {
        const char* reward;
        int type;
        // Wider than int on purpose: 2147483648 is one more than a 32-bit int holds and must come
        // through unchanged. Range is a matter for the claim, not for this record.
        long long amount;
        std::string image, big;
    };
    // A gift lists ids rather than an amount, so its amount stays 0, and it uses one image for
    // both sizes. A reward with no kind still gives a record, of type 0 and without images.
    const Case cases[] = {
        {R"({"chip": 500, "like": 3})", 1, 500, c->GetChipImage(), c->GetChipBigImage()},
        {R"({"gold": 7, "ticket": 2})", 2, 7, c->GetGoldImage(), c->GetGoldBigImage()},
        {R"({"chip": 5000000000})", 1, 5000000000LL, c->GetChipImage(), c->GetChipBigImage()},
        {R"({"chip": 2147483648})", 1, 2147483648LL, c->GetChipImage(), c->GetChipBigImage()},
        {R"({"gold": 5000000000})", 2, 5000000000LL, c->GetGoldImage(), c->GetGoldBigImage()},
        {R"({"ticket": 2, "like": 4})", 3, 2, c->GetTicketImage(), c->GetTicketBigImage()},
        {R"({"like": 4, "gift": [3]})", 4, 4, c->GetLikeImage(), c->GetLikeBigImage()},
        {R"({"gift": [3, 5]})", 5, 0, c->GetGiftImage(), c->GetGiftImage()},
        {R"({"r": 10})", 0, 0, "", ""},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.reward);
        Poco::SharedPtr<CMiniGameResult> r =
            c->UpdateGameResultInfo(Rewards(std::string("[") + k.reward + "]")->front());
        ASSERT_FALSE(r.isNull());
        EXPECT_EQ(static_cast<int>(r->GetCellType()), k.type);
        EXPECT_EQ(r->GetAmount(), k.amount);
        EXPECT_EQ(r->GetImagePath(), k.image);
        EXPECT_EQ(r->GetBigImagePath(), k.big);
        EXPECT_EQ(r->GetRewardIndex(), -1) << "the caller sets the index";
        // Even a reward with chips is not marked as won here; that is left to the caller, like the
        // index.
        EXPECT_FALSE(r->GetIsWin());
    }
    // No reward gives no record, unlike a reward without a kind.
    EXPECT_TRUE(c->UpdateGameResultInfo(nullptr).isNull());
    // The table compares the images with the controller's own getters, so the literal paths here
    // are what pins the files themselves.
    EXPECT_EQ(c->GetChipImage(), "media/BJCommon/popup/11_miniGame/common/small_clip.png");
    EXPECT_EQ(c->GetGiftImage(), "media/BJCommon/popup/11_miniGame/Lucky_spin/gift1.png");
}

} // namespace
