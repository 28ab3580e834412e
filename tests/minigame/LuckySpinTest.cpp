// The lucky spin: the wheel's fill, the claim of one kind of the won reward, the spin and its end
// message, busy gating and the ticket purchase.
#include "minigame/MiniGameTest.h"

#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/minigame/CMiniGameLuckySpinPopupControllerAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/minigame/CMiniGameLuckySpinPopupAbstract.h"
#include "engine/media/SoundEngine.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

using namespace QVTemplate;
using controller::CMiniGameLuckySpinPopupControllerAbstract;
using storage::CMiniGame;
typedef Poco::AutoPtr<CMiniGameLuckySpinPopupControllerAbstract> SpinPtr;

namespace {

const char* const kSpinSound = "media/sound/common/Reward_Center_3_Spin.mp3";
const char* const kWinSound = "media/sound/common/Reward_Center_4_Win.mp3";

class LuckySpinTest : public minigametest::MiniGameTest
{
protected:
    static ui::CMiniGameLuckySpinPopupAbstract* View(const SpinPtr& c)
    {
        return dynamic_cast<ui::CMiniGameLuckySpinPopupAbstract*>(c->GetPopup());
    }
    // Gives the index of the single lit slot, -1 when none is lit and -2 when more than one is.
    // With slots 2 and 5 lit it goes from -1 to 2 to -2, and further lit slots leave it at -2.
    static int LitSlot(ui::CMiniGameLuckySpinPopupAbstract* view)
    {
        int lit = -1;
        for (int i = 0; i < 8; ++i)
            if (view->RewardNode(3001 + i) && view->RewardNode(3001 + i)->isVisible())
                lit = lit == -1 ? i : -2;
        return lit;
    }
    static int Count(const std::vector<std::string>& effects, const char* sound)
    {
        int n = 0;
        for (const std::string& e : effects)
            n += e == sound;
        return n;
    }
};

TEST_F(LuckySpinTest, TheWheelHoldsTheWinnerOnceAndFillsTheOtherSlotsFromTheList)
{
    // A 100 chips, B 200 chips, C 5 tickets; draws: A, slot 5, offset 1.
    const char* const abc = R"([{"r": 10, "chip": 100}, {"r": 10, "chip": 200}, {"r": 10, "ticket": 5}])";
    struct Case
    {
        const char* name;
        const char* rewards;
        // The winner, its slot and the offset into the list. A list without any chance draws only
        // the offset, and an empty list draws nothing.
        std::deque<long> draws;
        const char* slots;
    };
    // A slot is written as type:amount, with 1 for chips, 2 for gold and 3 for tickets. Chances
    // count against their sum, not against a hundred: with 10, 10 and 10 a draw of 25 falls to the
    // third reward. Fillers run from the offset to the end of the list and then from the top. In
    // the first case C is used up at the winner's slot 5 and A is passed over, so slot 6 takes B.
    const Case cases[] = {
        {"B, C, B, C, B, A, B, C", abc, {0, 5, 1}, "1:200,3:5,1:200,3:5,1:200,1:100*,1:200,3:5"},
        {"winner in slot 0, offset 0", abc, {25, 0, 0}, "3:5*,1:200,1:100,1:200,1:100,1:200,1:100,1:200"},
        {"a filler equal to the winner is passed over", R"([{"r": 1, "chip": 100}, {"r": 1, "chip": 100}, {"r": 1, "gold": 100}])",
         {0, 7, 0}, "2:100,2:100,2:100,2:100,2:100,2:100,2:100,1:100*"},
        // Only the winner's look in the list: the fill stops after a pass that places nothing.
        {"nothing else to fill with", R"([{"r": 5, "chip": 100}, {"r": 5, "chip": 100}])", {0, 2, 1},
         "_,_,1:100*,_,_,_,_,_"},
        {"an amount above 2^31 stays whole", R"([{"r": 5, "chip": 5000000000}, {"r": 5, "chip": 5000000000}])",
         {0, 2, 1}, "_,_,1:5000000000*,_,_,_,_,_"},
        {"an empty list has no winner and no fill", "[]", {}, "_,_,_,_,_,_,_,_"},
        {"the offset's part of the first pass is only the winner", R"([{"r": 1, "chip": 100}, {"r": 1, "gold": 7}])",
         {1, 3, 1}, "1:100,1:100,1:100,2:7*,1:100,1:100,1:100,1:100"},
        {"no chance anywhere: fillers only", R"([{"r": 0, "chip": 100}, {"r": 0, "gold": 3}])", {1},
         "2:3,1:100,2:3,1:100,2:3,1:100,2:3,1:100"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetGames({Row(CMiniGame::eMINIGAME_1, 1, c.rewards)});
        SpinPtr spin = Open<CMiniGameLuckySpinPopupControllerAbstract>(c.draws);
        ASSERT_NE(View(spin), nullptr);
        EXPECT_EQ(Slots(spin->GetResults()), c.slots);
        // The exact comparison also proves that opening seeds once and no more, which is why the
        // list is cleared for the next case.
        EXPECT_EQ(random.seeds, std::vector<long>{kNow}) << "seeded from the clock in seconds";
        random.seeds.clear();
        CloseAll();
    }
    // The wheel writes the amount in full.
    SetGames({Row(CMiniGame::eMINIGAME_1, 1, R"([{"r": 5, "chip": 3000000000}])")});
    SpinPtr spin = Open<CMiniGameLuckySpinPopupControllerAbstract>({0, 2, 1});
    ASSERT_NE(View(spin), nullptr);
    // 2001 + i is the amount label of slot i, and the second draw put the winner in slot 2. The
    // amount is above 2^31, so a label written through a 32-bit number would show here.
    auto* amount = dynamic_cast<engine::Label*>(View(spin)->RewardNode(2001 + 2));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), "3000000000");
    CloseAll();
}

TEST_F(LuckySpinTest, ALongListContinuesFromTheStartAfterTheOffset)
{
    std::string rewards = "[";
    // Twenty rewards of equal chance, 10 to 200 chips in steps of 10. The draw, the index and the
    // amount go together: draw 16 is index 16, which holds (16 + 1) * 10 = 170.
    for (int i = 0; i < 20; ++i)
        rewards += std::string(i ? "," : "") + "{\"r\": 1, \"chip\": " + std::to_string((i + 1) * 10) + "}";
    rewards += "]";
    SetGames({Row(CMiniGame::eMINIGAME_1, 1, rewards)});
    // Winner reward 17 (170 chips) in slot 3, offset 15.
    SpinPtr spin = Open<CMiniGameLuckySpinPopupControllerAbstract>({16, 3, 15});
    EXPECT_EQ(Slots(spin->GetResults()), "1:160,1:180,1:190,1:170*,1:10,1:20,1:30,1:40")
        << "170 is passed over, 200 is used up at the winner's slot, the next pass starts at the top";
    ui::CMiniGameLuckySpinPopupAbstract* view = View(spin);
    EXPECT_EQ(Amounts(view, 8), "160,180,190,170,10,20,30,40");
    EXPECT_EQ(view->GetNeededTicketLabel()->getString(), "1");
    EXPECT_EQ(view->GetForOneGameLabel()->getString(), "per spin - Tap to win");
    // The ten tickets SetUp gives the player; opening the wheel has not taken any.
    EXPECT_EQ(view->GetUserTicketLabel()->getString(), "10");
    EXPECT_FALSE(view->GetTryAgainBtn()->isVisible());
}

TEST_F(LuckySpinTest, APlayClaimsOneKindOfTheWonRewardLikesFirst)
{
    struct Case
    {
        const char* reward;
        std::deque<long> draws; // winner, slot, offset, then the gift's pick
        const char* claim;      // mgame_id level use_ticket like gift chip gold ticket win
        const char* won;        // headline, amount
    };
    // Likes go before chips, chips before gold and gold before tickets, and the kinds not chosen
    // are claimed as 0. The message follows the claimed kind: chips are shortened to 1.2M, gold is
    // written in full, and a gift is named in the headline without an amount. A reward with no
    // kind at all still counts as a win but shows nothing.
    const Case cases[] = {
        {R"({"r": 1, "chip": 1234567, "like": 2})", {0, 0, 0}, "1 5 2 2 0 0 0 0 1", "You've won|2"},
        {R"({"r": 1, "chip": 1234567, "gold": 3})", {0, 0, 0}, "1 5 2 0 0 1234567 0 0 1", "You've won|1.2M"},
        {R"({"r": 1, "gold": 1234567, "ticket": 3})", {0, 0, 0}, "1 5 2 0 0 0 1234567 0 1", "You've won|1,234,567"},
        {R"({"r": 1, "ticket": 3})", {0, 0, 0}, "1 5 2 0 0 0 0 3 1", "You've won|3"},
        {R"({"r": 1, "gift": [1, 4, 5]})", {0, 0, 0, 4}, "1 5 2 0 4 0 0 0 1", "You've won Golden Cup.|"},
        {R"({"r": 1})", {0, 0, 0}, "1 5 2 0 0 0 0 0 1", "|"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reward);
        // The second reward has chance 0, so it can't win and only serves to fill the other slots.
        // The ticket price of 2 comes back as the third field of each claim.
        SetGames({Row(CMiniGame::eMINIGAME_1, 2, std::string("[") + c.reward + R"(, {"r": 0, "chip": 9}])")});
        ForgetClaims();
        SpinPtr spin = Open<CMiniGameLuckySpinPopupControllerAbstract>(c.draws);
        const size_t before = 0;
        ASSERT_TRUE(TapTag(101));
        // Has to be checked before the waits below, which handle the server's answer.
        EXPECT_TRUE(spin->IsBusy()) << "the claim is not waited for";
        ASSERT_TRUE(AwaitClaims(before + 1));
        EXPECT_EQ(ClaimText(Claims().back()), c.claim);
        ASSERT_TRUE(AwaitClaimAnswer(spin.get()));
        // The winner sits in slot 0 in each case, so the spin ends after 4.0 seconds.
        Advance(4.1);
        ui::CMiniGameLuckySpinPopupAbstract* view = View(spin);
        const std::string shown = (view->GetYouveWonLabel()->isVisible() ? view->GetYouveWonLabel()->getString() : "") +
                                  "|" + (view->GetWonChipLabel()->isVisible() ? view->GetWonChipLabel()->getString() : "");
        EXPECT_EQ(shown, c.won);
        CloseAll();
    }
}

TEST_F(LuckySpinTest, TheLightStopsOnTheWinnerAfterFiveFastRoundsAndOneSlowStepPerSlot)
{
    const char* const rewards = R"([{"r": 1, "chip": 100}, {"r": 1, "chip": 200}])";
    struct Case
    {
        long slot;
        double seconds;
    };
    // Five rounds of eight slots are 40 fast steps in 4.0 seconds, 0.1 each. From slot 0 the light
    // then takes one step of 0.3 seconds per slot: slot 3 ends at 4.0 + 0.9 = 4.9 and slot 7 at
    // 4.0 + 2.1 = 6.1.
    for (const Case& c : {Case{0, 4.0}, Case{7, 4.0 + 7 * 0.3}, Case{3, 4.9}})
    {
        SCOPED_TRACE(c.slot);
        SetGames({Row(CMiniGame::eMINIGAME_1, 1, rewards)});
        SpinPtr spin = Open<CMiniGameLuckySpinPopupControllerAbstract>({0, c.slot, 0});
        ui::CMiniGameLuckySpinPopupAbstract* view = View(spin);
        // Drops the sounds recorded so far, so the counts below belong to this spin alone.
        engine::SoundEngine::getInstance()->clear();
        ASSERT_TRUE(TapTag(101));
        ASSERT_TRUE(AwaitClaimAnswer(spin.get()));
        // Checking just before and just after the expected end allows 0.05 seconds either way.
        Advance(c.seconds - 0.05);
        EXPECT_FALSE(view->GetTryAgainBtn()->isVisible()) << "still spinning";
        Advance(0.1);
        EXPECT_TRUE(view->GetTryAgainBtn()->isVisible());
        EXPECT_EQ(LitSlot(view), c.slot);
        EXPECT_EQ(view->GetTryAgainBtn()->GetNormalLabel()->getString(), "Play Again");
        // Each step of the light plays the sound once, fast or slow: 40 for the rounds plus one
        // per slot up to the winner, so 47 for slot 7.
        EXPECT_EQ(Count(Effects(), kSpinSound), 40 + c.slot);
        EXPECT_EQ(Count(Effects(), kWinSound), 1);
        CloseAll();
    }
}

TEST_F(LuckySpinTest, TheWheelIsDeadWhileSpinningAndAfterTheResultUntilPlayAgain)
{
    UseServerGames(); // level 5: 5,000 chips or 20,000 chips with a gift, one ticket
    SpinPtr spin = Open<CMiniGameLuckySpinPopupControllerAbstract>({0, 0, 0});
    ASSERT_TRUE(TapTag(101));
    ASSERT_TRUE(TapTag(101));
    ASSERT_TRUE(AwaitClaims(1));
    // A second claim from the extra tap would have reached the server by the time the barrier
    // returns.
    Barrier();
    EXPECT_EQ(Claims().size(), 1u) << "a tap while spinning";
    Advance(4.2);
    ASSERT_TRUE(TapTag(101));
    Barrier();
    EXPECT_EQ(Claims().size(), 1u) << "a tap on the result";

    // The tap on Play Again draws the new wheel at once, so the numbers must be in place before
    // it: 60 picks the reward of 20,000 chips, 4 its slot and 0 the offset.
    random.values = {60, 4, 0};
    ASSERT_TRUE(TapTag(102)) << "Play Again";
    ASSERT_FALSE(spin->IsBusy()) << PrintDump("play again");
    EXPECT_EQ(Slots(spin->GetResults()), "1:5000,1:5000,1:5000,1:5000,1:20000*,1:5000,1:5000,1:5000") << "a new wheel";
    EXPECT_FALSE(View(spin)->GetTryAgainBtn()->isVisible()) << "back to the start message";
    EXPECT_TRUE(View(spin)->GetNeededTicketLabel()->isVisible());
    ASSERT_TRUE(TapTag(101));
    ASSERT_TRUE(AwaitClaims(2));
    EXPECT_EQ(ClaimText(Claims().back()), "1 5 1 0 0 20000 0 0 1") << "chips before the gift";
}

TEST_F(LuckySpinTest, AWheelWithoutWinnerClaimsALossAndEndsWithTryAgain)
{
    SetGames({Row(CMiniGame::eMINIGAME_1, 1, R"([{"r": 0, "chip": 100}, {"r": 0, "gold": 2}])")});
    // With no chance in the list nothing is drawn for a winner or its slot; the single number is
    // the offset.
    SpinPtr spin = Open<CMiniGameLuckySpinPopupControllerAbstract>({0});
    ASSERT_TRUE(TapTag(101));
    ASSERT_TRUE(AwaitClaims(1));
    // The ticket is still used and the game is still reported, with all amounts 0 and win 0.
    EXPECT_EQ(ClaimText(Claims().back()), "1 5 1 0 0 0 0 0 0");
    ASSERT_TRUE(AwaitClaimAnswer(spin.get()));
    Advance(4.1);
    ui::CMiniGameLuckySpinPopupAbstract* view = View(spin);
    // Without a winner the light comes to rest on slot 0, so the spin lasts as long as one won
    // there.
    EXPECT_EQ(LitSlot(view), 0);
    EXPECT_TRUE(view->GetBetterLuckNextTimeLabel()->isVisible());
    EXPECT_EQ(view->GetBetterLuckNextTimeLabel()->getString(), "Better luck next time!");
    EXPECT_FALSE(view->GetYouveWonLabel()->isVisible());
    EXPECT_EQ(view->GetTryAgainBtn()->GetNormalLabel()->getString(), "Try Again");
}

TEST_F(LuckySpinTest, AnEmptyListIsNoGameAndATapSendsNothing)
{
    SetGames({});
    SpinPtr spin = Open<CMiniGameLuckySpinPopupControllerAbstract>();
    ASSERT_NE(spin->GetPopup(), nullptr) << "the popup shows";
    EXPECT_EQ(spin->GetMiniGame()->GetMiniGameId(), CMiniGame::eMINIGAME_NONE);
    // True only says that the tap landed on the node. Whether a game began shows in IsBusy and in
    // the claims.
    ASSERT_TRUE(TapTag(101));
    EXPECT_FALSE(spin->IsBusy());
    Barrier();
    EXPECT_TRUE(Claims().empty());
}

} // namespace

namespace {

TEST_F(LuckySpinTest, OverManyDrawsTheWheelHoldsOneWinnerAndNoFillerLooksLikeIt)
{
    utils::CRandomSource::Set(nullptr); // the C library's generator, seeded by the clock
    SetGames({Row(CMiniGame::eMINIGAME_1, 1,
                  R"([{"r": 5, "chip": 100}, {"r": 3, "chip": 200}, {"r": 2, "ticket": 1}, {"r": 1, "gift": [1]}])")});
    SpinPtr spin = Open<CMiniGameLuckySpinPopupControllerAbstract>();
    std::vector<int> wins(4, 0);
    for (long long second = 0; second < 200; ++second)
    {
        // A new second means a new seed; without it the 200 wheels would all be alike.
        SetWallClock(kNow + second);
        spin->InitializeResult();
        // Guards the line below, where a negative index would run outside the vector.
        ASSERT_GE(spin->GetWinningIndex(), 0) << "the sum of the chances always wins";
        ++wins[static_cast<size_t>(spin->GetWinningIndex())];
        int winners = 0;
        Poco::SharedPtr<storage::CMiniGameResult> winner;
        for (const Poco::SharedPtr<storage::CMiniGameResult>& r : *spin->GetResults())
            if (!r.isNull() && r->GetIsWin())
            {
                ++winners;
                winner = r;
            }
        ASSERT_EQ(winners, 1) << Slots(spin->GetResults());
        for (const Poco::SharedPtr<storage::CMiniGameResult>& r : *spin->GetResults())
        {
            ASSERT_FALSE(r.isNull()) << "enough other rewards fill every slot";
            // Compares the pointers, not the contents, so a second cell that merely looks like the
            // winner is still checked and fails.
            if (r != winner)
            {
                EXPECT_FALSE(r->GetCellType() == winner->GetCellType() && r->GetAmount() == winner->GetAmount())
                    << Slots(spin->GetResults());
            }
        }
    }
    // The chances 5, 3, 2 and 1 add up to 11, so 200 wheels give about 91, 55, 36 and 18 wins.
    // Even the rarest is far from 0, and the first stays well ahead of the last.
    for (int count : wins)
        EXPECT_GT(count, 0) << "every reward wins now and then";
    EXPECT_GT(wins[0], wins[3]);
}

} // namespace

namespace {

TEST_F(LuckySpinTest, ThePopupGoingAwayStopsTheSoundsOfTheSpin)
{
    UseServerGames();
    SpinPtr spin = Open<CMiniGameLuckySpinPopupControllerAbstract>();
    ASSERT_TRUE(TapTag(101));
    ASSERT_TRUE(AwaitClaims(1));
    Advance(1.0); // mid-spin
    // Counts over the whole record of sound calls, which may hold earlier stops, so the test
    // compares with the count taken before closing.
    auto stops = [] {
        int n = 0;
        for (const engine::SoundEngine::Call& call : engine::SoundEngine::getInstance()->calls())
            n += call.op == "stopAllEffects";
        return n;
    };
    const int before = stops();
    CloseAll();
    EXPECT_EQ(stops(), before) << "the controller is still held";
    // The queue still holds the closed popup's controller. Until that reference goes, letting go
    // of the test's own would destroy nothing.
    controller::CPopupQueueController::GetInstance()->GetQueue().Cleanup(); // closed entries go
    // The test must be the last holder, or the stop expected below could not be tied to the next
    // line.
    ASSERT_EQ(spin->referenceCount(), 1);
    spin = nullptr;
    Frames(2);
    EXPECT_EQ(stops(), before + 1);
}

} // namespace
