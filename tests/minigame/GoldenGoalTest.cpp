// The golden goal: the deal of the posts and cards, the pick and its claim, the opening, shot and
// reveal, and what a goal or a miss shows.
#include "minigame/MiniGameTest.h"

#include "QVTemplate/controller/minigame/CMiniGameGoldenGoalPopupControllerAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/minigame/CMiniGameGoldenGoalPopupAbstract.h"
#include "engine/nodes/Sprite.h"

using namespace QVTemplate;
using controller::CMiniGameGoldenGoalPopupControllerAbstract;
using storage::CMiniGame;
typedef Poco::AutoPtr<CMiniGameGoldenGoalPopupControllerAbstract> GoalPtr;

namespace {

const char* const kPoker = "media/BJCommon/common/poker/";

class GoldenGoalTest : public minigametest::MiniGameTest
{
protected:
    // The base set-up must run first, as the games are loaded into what it prepares.
    void SetUp() override
    {
        MiniGameTest::SetUp();
        // The server's row: two tickets, 2,000 chips for a goal.
        UseServerGames();
    }
    // Gives null if the popup is of another type, so the caller checks it before use.
    static ui::CMiniGameGoldenGoalPopupAbstract* View(const GoalPtr& c)
    {
        return dynamic_cast<ui::CMiniGameGoldenGoalPopupAbstract*>(c->GetPopup());
    }
    // The left and right post come first, then the three cards, in the order of GetCardValues.
    static std::string Values(const GoalPtr& c)
    {
        std::string text;
        for (int v : c->GetCardValues())
            text += (text.empty() ? "" : " ") + std::to_string(v);
        return text;
    }
};

// The left post is 1 plus the draw modulo 6, the right one 8 plus the draw modulo 6, and a card 1
// plus the draw modulo 13. At least the 7 therefore lies between the posts. In the last case 25
// wraps to 12 and gives 13, which equals the right post and becomes 12.
TEST_F(GoldenGoalTest, TheDealDrawsPostsThenCardsThenSuitsAndNoCardEqualsAPost)
{
    struct Case
    {
        const char* name;
        std::deque<long> draws; // left, its suit, right, its suit, three cards, their suits
        const char* values;
        const char* goals; // which of the three cards score
    };
    const Case cases[] = {
        {"posts 6 and 8: 6, 7 and 8 all become 7", {5, 0, 0, 1, 5, 6, 7, 2, 3, 0}, "6 8 7 7 7", "111"},
        {"posts 6 and 8: anything else misses", {5, 0, 0, 1, 0, 12, 4, 2, 3, 0}, "6 8 1 13 5", "000"},
        {"posts 1 and 13: 1 and 13 move inwards", {0, 0, 5, 1, 0, 12, 6, 2, 3, 0}, "1 13 2 12 7", "111"},
        {"the draws wrap by their modulo", {11, 4, 17, 7, 25, 13, 38, 0, 0, 0}, "6 13 12 1 12", "101"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GoalPtr goal = Open<CMiniGameGoldenGoalPopupControllerAbstract>(c.draws);
        EXPECT_EQ(Values(goal), c.values);
        std::string goals;
        // Places 0 and 1 are the posts, so the cards start at 2.
        for (int card = 2; card <= 4; ++card)
            goals += goal->IsGoal(goal->GetCardValues()[static_cast<size_t>(card)]) ? "1" : "0";
        EXPECT_EQ(goals, c.goals);
        // Two draws for each of the five cards. The count is set back below because it would
        // otherwise run on into the next case.
        EXPECT_EQ(random.draws, 10);
        random.draws = 0;
        CloseAll();
    }
    // A face is the value followed by a letter for the suit, 0 to 3 giving a to d. The suits drawn
    // here are 0, 1, 2, 3 and 0.
    GoalPtr goal = Open<CMiniGameGoldenGoalPopupControllerAbstract>({5, 0, 0, 1, 5, 6, 7, 2, 3, 0});
    const std::vector<std::string> faces = {std::string(kPoker) + "6a.png", std::string(kPoker) + "8b.png",
                                            std::string(kPoker) + "7c.png", std::string(kPoker) + "7d.png",
                                            std::string(kPoker) + "7a.png"};
    EXPECT_EQ(goal->GetCardImages(), faces);
    EXPECT_EQ(goal->GetWinningIndex(), 0) << "the prize is always the first reward";
}

// The posts are 6 and 8 and the cards 1, 7 and 13. Tag 202 picks the 7 and scores, 203 picks the
// 13 and misses. A miss is claimed too, because it still costs the 2 tickets.
TEST_F(GoldenGoalTest, APickWaitsForTheOpeningThenShootsRevealsAndEndsWithTheResult)
{
    struct Case
    {
        const char* name;
        std::deque<long> draws;
        int pick;
        const char* claim;
        const char* end; // headline | amount | consolation
        bool missSprite;
    };
    const Case cases[] = {
        {"goal", {5, 0, 0, 1, 0, 6, 12, 2, 3, 0}, 202, "2 5 2 0 0 2000 0 0 1", "You've won|2K|", false},
        {"miss", {5, 0, 0, 1, 0, 6, 12, 2, 3, 0}, 203, "2 5 2 0 0 0 0 0 0", "||You missed.", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Lets the case wait for one claim and read the first, without meeting the claim of the
        // case before.
        ForgetClaims();
        GoalPtr goal = Open<CMiniGameGoldenGoalPopupControllerAbstract>(c.draws);
        ui::CMiniGameGoldenGoalPopupAbstract* view = View(goal);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetForOneGameLabel()->getString(), "per shot - Pick your card to shoot");
        // Open() settled for 0.5 s: the posts are still turning.
        EXPECT_TRUE(goal->IsBusy());
        // Too early, so this tap must do nothing. Together with the 0.5 s from Open(), the wait
        // below passes the end of the opening.
        ASSERT_TRUE(TapTag(c.pick));
        Advance(0.6);
        EXPECT_FALSE(goal->IsBusy()) << "the picks open about a second after the deal";

        ASSERT_TRUE(TapTag(c.pick));
        EXPECT_TRUE(view->GetAnimationSprite()->isVisible()) << "the shot";
        // A second pick during the shot. In the goal case it names the 1, a miss, so the claim
        // text would change if it replaced the first pick.
        ASSERT_TRUE(TapTag(201));
        ASSERT_TRUE(AwaitClaims(1));
        EXPECT_EQ(ClaimText(Claims().front()), c.claim);
        ASSERT_TRUE(AwaitClaimAnswer(goal.get()));
        Advance(1.5 + 0.9 + 0.1);
        // A hidden label counts as empty, whatever text it still holds.
        auto shown = [](ui::CLabel* l) { return l->isVisible() ? l->getString() : std::string(); };
        EXPECT_EQ(shown(view->GetYouveWonLabel()) + "|" + shown(view->GetWonChipLabel()) + "|" +
                      shown(view->GetBetterLuckNextTimeLabel()),
                  c.end);
        EXPECT_EQ(view->GetMissSprite()->isVisible(), c.missSprite);
        Advance(1.1);
        EXPECT_EQ(view->GetGoalLogo()->getOpacity(), c.missSprite ? 0 : 255) << "a goal fades the logo in";
        EXPECT_EQ(view->GetAnimationSprite()->isVisible(), !c.missSprite);
        ASSERT_TRUE(TapTag(201));
        Barrier();
        EXPECT_EQ(Claims().size(), 1u) << "picks during the shot and after the result send nothing";
        // The game costs 2 of the 10 tickets.
        ASSERT_TRUE(Pump([&] { return view->GetUserTicketLabel()->getString() == "8"; }))
            << "the reply refreshes the tickets";
        EXPECT_EQ(ServerTickets(), 8);

        // Set before the press, because the new deal draws at once: posts 1 and 8 + 5 = 13, and
        // three cards of 3 + 1 = 4.
        random.values = {0, 0, 5, 0, 3, 3, 3, 0, 0, 0};
        ASSERT_TRUE(TapTag(102));
        EXPECT_TRUE(goal->IsBusy()) << "a new deal opens again";
        EXPECT_EQ(Values(goal), "1 13 4 4 4");
        CloseAll();
        // Gives back the tickets just spent, so the next case can expect 8 again.
        SetPlayer(5, 10);
    }
}

} // namespace
