// The lotto scratchers: the card under the rule that only the winner shows three times, the
// claim of every kind of the won reward, the scratch and its end message.
#include "minigame/MiniGameTest.h"

#include "QVTemplate/controller/minigame/CMiniGameLottoScratchersPopupControllerAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/minigame/CMiniGameLottoScratchersPopupAbstract.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/Sprite.h"

#include <cstdlib>
#include <map>

using namespace QVTemplate;
using controller::CMiniGameLottoScratchersPopupControllerAbstract;
using storage::CMiniGame;
typedef Poco::AutoPtr<CMiniGameLottoScratchersPopupControllerAbstract> LottoPtr;

namespace {

class LottoTest : public minigametest::MiniGameTest
{
protected:
    static ui::CMiniGameLottoScratchersPopupAbstract* View(const LottoPtr& c)
    {
        return dynamic_cast<ui::CMiniGameLottoScratchersPopupAbstract*>(c->GetPopup());
    }
    // "c500" chips, "g5" gold, "*" a winning cell, "_" an empty one.
    static std::string Card(const LottoPtr& c)
    {
        std::string text;
        for (size_t i = 0; i < c->GetResults()->size(); ++i)
        {
            // The kind is read off the picture: a cell with the controller's gold image is "g" and
            // one with another image is "c". A gold 5 and a chips 5 therefore stay apart as "g5"
            // and "c5", which the case of two symbols with one amount relies on.
            const Poco::SharedPtr<storage::CMiniGameResult>& r = (*c->GetResults())[i];
            text += i ? "," : "";
            if (r.isNull())
                text += "_";
            else
                text += std::string(r->GetImagePath() == c->GetGoldImage() ? "g" : "c") + std::to_string(r->GetAmount()) +
                        (r->GetIsWin() ? "*" : "");
        }
        return text;
    }
};

const char* const kFourCells = R"([{"chip": 100}, {"chip": 500}, {"gold": 5}, {"chip": 1000}])";
const char* const kThreeCells = R"([{"chip": 100}, {"gold": 5}, {"chip": 1000}])";
const char* const kEightCells =
    R"([{"chip": 1}, {"chip": 2}, {"chip": 3}, {"chip": 4}, {"gold": 1}, {"gold": 2}, {"gold": 3}, {"gold": 4}])";

TEST_F(LottoTest, ACardShowsThreeEqualCellsOnlyForTheWin)
{
    struct Case
    {
        const char* name;
        const char* rewards;
        const char* cells;
        // The three winning places all build on the first: p0, then p0 + 1 + p1 and p0 + 5 + p2,
        // counted round the eight cells. Draws 6, 3, 2 give 6, then 10 - 8 = 2, then 13 - 8 = 5. A
        // lost card draws only x and the offset.
        std::deque<long> draws; // x, then p0, p1, p2 when won, then the offset
        const char* card;
    };
    // The other cells are filled from the list, from the offset to its end and then from the top
    // again. The winner's symbol is passed over, as is one that already stands twice. With cells
    // 100 and 500, winner 500 and offset 1, the first pass meets only 500 and places nothing, yet
    // the next still puts 100 in cells 1 and 2. A third 100 is barred, so cells 4, 5 and 7 stay
    // empty.
    const Case cases[] = {
        // Winner chips 500 in 0, 3 and 6, offset 2: gold 5 is used up at each winner's cell and
        // a third 1000 would repeat a symbol, so the last cell takes gold 5.
        {"won, four cells", R"([{"r": 100, "chip": 500}])", kFourCells, {0, 0, 2, 1, 2},
         "c500*,c1000,c100,c500*,c1000,c100,c500*,g5"},
        {"won in 6, 2 and 5", R"([{"r": 100, "gold": 5}])", kFourCells, {0, 6, 3, 2, 0},
         "c100,c500,g5*,c100,c500,g5*,g5*,c1000"},
        {"lost, three cells: each twice, the rest empty", R"([{"r": 10, "chip": 500}])", kThreeCells, {50, 0},
         "c100,g5,c1000,c100,g5,c1000,_,_"},
        {"lost, eight cells from the offset round", R"([{"r": 10, "chip": 500}])", kEightCells, {99, 5},
         "g2,g3,g4,c1,c2,c3,c4,g1"},
        {"a gold and a chips cell of one amount are two symbols", R"([{"r": 100, "chip": 5}])", kThreeCells,
         {0, 0, 0, 0, 0}, "c5*,c5*,c1000,c100,g5,c5*,c100,g5"},
        {"the offset's part of the first pass is only the winner's symbol", R"([{"r": 100, "chip": 500}])",
         R"([{"chip": 100}, {"chip": 500}])", {0, 0, 2, 1, 1}, "c500*,c100,c100,c500*,_,_,c500*,_"},
        {"won, nothing else to fill with", R"([{"r": 100, "chip": 500}])", R"([{"chip": 500}])", {0, 1, 1, 1, 0},
         "_,c500*,_,c500*,_,_,_,c500*"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetGames({Row(CMiniGame::eMINIGAME_3, 1, c.rewards, c.cells)});
        LottoPtr lotto = Open<CMiniGameLottoScratchersPopupControllerAbstract>(c.draws);
        EXPECT_EQ(Card(lotto), c.card);
        CloseAll();
    }
}

TEST_F(LottoTest, OverManyDrawsOnlyTheWinnerAppearsThreeTimes)
{
    utils::CRandomSource::Set(nullptr); // the C library's generator, seeded by the clock
    SetGames({Row(CMiniGame::eMINIGAME_3, 1, R"([{"r": 20, "chip": 500}, {"r": 30, "gold": 5}])", kFourCells)});
    LottoPtr lotto = Open<CMiniGameLottoScratchersPopupControllerAbstract>();
    int won = 0;
    for (long long second = 0; second < 200; ++second)
    {
        // The seed comes from the clock in seconds, so each round needs a new second; on a
        // standing clock the same card would be dealt 200 times.
        SetWallClock(kNow + second);
        lotto->InitializeResult();
        std::map<std::string, int> counts;
        int winners = 0;
        for (const Poco::SharedPtr<storage::CMiniGameResult>& r : *lotto->GetResults())
        {
            // Must come before the cell is read, since an empty cell is a null pointer.
            ASSERT_FALSE(r.isNull()) << "four distinct cells fill every cell";
            winners += r->GetIsWin();
            // Image and amount together make the symbol, as gold and chips may share an amount.
            // The winning cells are left out here because they are held to their own count, three
            // or none.
            if (!r->GetIsWin())
                ++counts[r->GetImagePath() + std::to_string(r->GetAmount())];
        }
        EXPECT_EQ(winners, lotto->GetWinningIndex() >= 0 ? 3 : 0) << Card(lotto);
        won += winners > 0;
        for (const auto& count : counts)
            EXPECT_LE(count.second, 2) << Card(lotto);
    }
    // Chances of 20 and 30 let about half of the 200 cards win. The count spreads around 100 by
    // roughly 7, so these bounds catch a broken draw without failing by luck.
    EXPECT_GT(won, 50);
    EXPECT_LT(won, 150);
}

TEST_F(LottoTest, APlayClaimsEveryKindOfTheWonRewardAndALossClaimsNothing)
{
    struct Case
    {
        const char* rewards;
        // Compared with the running sum of the chances: 5, 10 and 25 add up to 40, so a draw of 40
        // is the first that loses.
        long x;
        const char* claim;
        const char* end; // headline | amount | consolation
    };
    // Unlike the spin, the lotto claims all kinds of the reward at once, in the field order of
    // ClaimText. The end message names only one amount: chips shortened to 25K, or else gold in
    // full. A reward of tickets alone is claimed with win 1 but shows neither headline nor amount.
    const Case cases[] = {
        {R"([{"r": 50, "chip": 25000, "gold": 2, "ticket": 1, "like": 3}])", 10, "3 5 3 3 0 25000 2 1 1",
         "You've won|25K|"},
        {R"([{"r": 50, "gold": 1234, "ticket": 1}])", 10, "3 5 3 0 0 0 1234 1 1", "You've won|1,234|"},
        {R"([{"r": 5}, {"r": 10}, {"r": 25, "chip": 9}])", 40, "3 5 3 0 0 0 0 0 0", "||Try your luck again!"},
        {R"([{"r": 50, "ticket": 2}])", 10, "3 5 3 0 0 0 0 2 1", "||"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rewards);
        SetGames({Row(CMiniGame::eMINIGAME_3, 3, c.rewards, kEightCells)});
        ForgetClaims();
        LottoPtr lotto = Open<CMiniGameLottoScratchersPopupControllerAbstract>({c.x});
        ASSERT_TRUE(TapTag(101));
        // Waits for the answer without running frames, so the times below still count from the
        // tap.
        ASSERT_TRUE(AwaitClaimAnswer(lotto.get()));
        ui::CMiniGameLottoScratchersPopupAbstract* view = View(lotto);
        // The two steps pin the end of the scratch between 1.55 and 1.65 seconds.
        Advance(1.55);
        EXPECT_FALSE(view->GetYouveWonLabel()->isVisible() || view->GetBetterLuckNextTimeLabel()->isVisible())
            << "still scratching";
        Advance(0.1);
        // Waiting for the claim runs frames too: the end message is already up.
        ASSERT_TRUE(AwaitClaims(1));
        EXPECT_EQ(ClaimText(Claims().back()), c.claim);
        // A hidden label gives an empty text, so one comparison covers both what is written and
        // what is visible.
        auto shown = [](ui::CLabel* l) { return l->isVisible() ? l->getString() : std::string(); };
        EXPECT_EQ(shown(view->GetYouveWonLabel()) + "|" + shown(view->GetWonChipLabel()) + "|" +
                      shown(view->GetBetterLuckNextTimeLabel()),
                  c.end);
        // The next case finds its card by the same tag, so this popup has to go first.
        CloseAll();
    }
}

TEST_F(LottoTest, TheScratchMarksTheWinningCellsFirstAndRunsTheCoverOnce)
{
    // A reward and the cost the server's row holds, so the claim goes through.
    SetGames({Row(CMiniGame::eMINIGAME_3, 3, R"([{"r": 50, "chip": 3000}])", kFourCells)});
    // The winning places are 0, 3 and 6. The winner, chips 3000, is not in the cell list, so chips
    // 500 is an ordinary filler here: it is used up at cell 3 and turns up in cell 7.
    LottoPtr lotto = Open<CMiniGameLottoScratchersPopupControllerAbstract>({0, 0, 2, 1, 2});
    ui::CMiniGameLottoScratchersPopupAbstract* view = View(lotto);
    EXPECT_EQ(Amounts(view, 8), "3000,1000,100,3000,5,1000,3000,500");
    EXPECT_EQ(view->GetForOneGameLabel()->getString(), "per card - Scratch to Win");
    ASSERT_NE(view->GetScratchSprite()->getTexture(), nullptr);
    EXPECT_NE(view->GetScratchSprite()->getTexture()->getKey().find("scratcher0001.png"), std::string::npos);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(view->RewardNode(3001 + i)->isVisible());

    ASSERT_TRUE(TapTag(101));
    // One digit per cell in order, so "10010010" means marks on 0, 3 and 6 and nowhere else.
    std::string lit;
    for (int i = 0; i < 8; ++i)
        lit += view->RewardNode(3001 + i)->isVisible() ? "1" : "0";
    EXPECT_EQ(lit, "10010010") << "marked before the cover comes off";
    ASSERT_TRUE(TapTag(101));
    ASSERT_TRUE(AwaitClaims(1));
    // AwaitClaims is content with one claim or more. The barrier gives a wrongly sent second one
    // time to arrive before the exact count is checked.
    Barrier();
    EXPECT_EQ(Claims().size(), 1u) << "a tap while scratching";
    // Longer than the scratch, so the last picture of the cover is up and the game stands on its
    // result.
    Advance(1.7);
    EXPECT_NE(view->GetScratchSprite()->getTexture()->getKey().find("scratcher0008.png"), std::string::npos);
    ASSERT_TRUE(TapTag(101));
    Barrier();
    EXPECT_EQ(Claims().size(), 1u) << "a tap on the result";
    // Set before the tap, because the new card is drawn while the tap is handled. 99 loses against
    // a chance of 50, and offset 0 lays the four cells down twice in list order.
    random.values = {99, 0};
    ASSERT_TRUE(TapTag(102));
    EXPECT_FALSE(lotto->IsBusy());
    EXPECT_EQ(Card(lotto), "c100,c500,g5,c1000,c100,c500,g5,c1000") << "a new card, lost";
    EXPECT_NE(view->GetScratchSprite()->getTexture()->getKey().find("scratcher0001.png"), std::string::npos);
}

} // namespace
