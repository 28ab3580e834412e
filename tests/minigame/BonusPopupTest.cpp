// The multi-hour bonus popup (its sources and total, the claim handing the new state to the
// lobby's timer, the store over it) and the daily bonus popup's day cells.
#include "minigame/MiniGameTest.h"

#include <array>

#include "QVTemplate/controller/CLobbyControllerAbstract.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CMhourBonusPopupControllerAbstract.h"
#include "QVTemplate/ui/CMainMenuSceneAbstract.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/popup/CDailyBonusCellLayerAbstract.h"
#include "QVTemplate/ui/popup/CDailyBonusPopupAbstract.h"
#include "QVTemplate/ui/popup/CMhourBonusPopupAbstract.h"
#include "QVTemplate/controller/minigame/CMiniGameGoldenGoalPopupControllerAbstract.h"
#include "QVTemplate/controller/minigame/CMiniGameLottoScratchersPopupControllerAbstract.h"
#include "QVTemplate/controller/minigame/CMiniGameLuckySpinPopupControllerAbstract.h"
#include "QVTemplate/ui/minigame/CMiniGameGoldenGoalPopupAbstract.h"
#include "QVTemplate/ui/minigame/CMiniGameLottoScratchersPopupAbstract.h"
#include "QVTemplate/ui/minigame/CMiniGameLuckySpinPopupAbstract.h"

#include <functional>
#include "engine/base/Director.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/MenuItem.h"

using namespace QVTemplate;
using controller::CMhourBonusPopupControllerAbstract;
using ui::CMhourBonusPopupAbstract;

namespace {

// Turns triples into a user's bonus state, all with reward type 1. Sources count from 0 and the
// popup's labels from 1: source 0 fills the Src1 labels, source 1 the Src2 labels and source 2 the
// Src3 labels.
Poco::SharedPtr<storage::CUserMhourBonus> State(const std::vector<std::array<int, 3>>& items) // src, qty, chips
{
    Poco::SharedPtr<storage::CUserMhourBonus> state(new storage::CUserMhourBonus());
    for (const auto& i : items)
    {
        Poco::SharedPtr<storage::CMhourBonus> b(new storage::CMhourBonus());
        b->SetSrc(i[0]);
        b->SetSrcQty(i[1]);
        b->SetRwdType(1);
        b->SetRwdQty(i[2]);
        state->GetMhourBonusList()->push_back(b);
    }
    return state;
}

// The position in the table is the step, counted from 1: a source 0 quantity of 2 refers to the
// second entry.
storage::CBonusListPtr Table(const std::vector<std::pair<int, int>>& steps) // type, quantity
{
    storage::CBonusListPtr table(new storage::CBonusList());
    for (const auto& s : steps)
    {
        Poco::SharedPtr<storage::CBonus> b(new storage::CBonus());
        b->SetRwdType(s.first);
        b->SetRwdQty(s.second);
        table->push_back(b);
    }
    return table;
}

class BonusPopupTest : public minigametest::MiniGameTest
{
protected:
    // The test server shares this world, so it is changed under the world's mutex. The active flag
    // gives the player a bonus to claim.
    void SetUp() override
    {
        MiniGameTest::SetUp();
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_world->social(pid).mhourActive = true;
    }
    // A missing label gives "?", which no expected text contains, so the comparison fails with a
    // readable message and no null pointer is followed.
    static std::string Text(CMhourBonusPopupAbstract* view, const char* name)
    {
        ui::CLabel* label = view->Label(name);
        return label ? label->getString() : "?";
    }
    // Goes from a popup on screen to its controller through the queue entry with the same id,
    // whose GetPopup returns the controller. The result is null if the queue has no such entry,
    // and the caller does not own it.
    static controller::CBasePopupController* ControllerOf(ui::CPopupLayer* popup)
    {
        storage::CPopupQueue::CEntryPtr entry =
            controller::CPopupQueueController::GetInstance()->GetQueue().GetByQueueId(popup->GetPopupId());
        return entry.isNull() ? nullptr : entry->GetPopup().get();
    }
};

TEST_F(BonusPopupTest, TheMultiHourPopupShowsItsSourcesAndTheirTotal)
{
    const storage::CBonusListPtr seven = Table({{1, 100}, {1, 200}, {1, 300}, {1, 400}, {1, 500}, {1, 600}, {1, 700}});
    struct Case
    {
        const char* name;
        Poco::SharedPtr<storage::CUserMhourBonus> state;
        storage::CBonusListPtr table;
        const char* step;   // last now next chips
        const char* other;  // source 1 qty chips, source 2 qty chips
        bool package;
        const char* total;
    };
    // In the first row, quantity 2 picks step 2 of the table: 100 before it, 200 now, 300 next.
    // The total is 200 + 150 + 1000 = 1350. In the second row the package quantity is 0, so its
    // labels show 0 0, yet its 50 chips still count: 300 + 50 = 350. Quantity 9 lies past the
    // seven steps, so the 900 shown comes from the state and both neighbours are "-". The last
    // row's 4000000000 is above the int limit of 2147483647.
    const Case cases[] = {
        {"all three sources", State({{0, 2, 200}, {1, 3, 150}, {2, 2, 1000}}), seven, "100 200 300 200", "3 150 2 1000",
         true, "1350"},
        {"no package bought still counts its chips", State({{0, 3, 300}, {2, 0, 50}}), seven, "200 300 400 300",
         "0 0 0 0", false, "350"},
        {"the first step has no step before it", State({{0, 1, 100}}), seven, "- 100 200 100", "0 0 0 0", false, "100"},
        {"the last step has none after it", State({{0, 7, 700}}), seven, "600 700 - 700", "0 0 0 0", false, "700"},
        {"a step beyond the table", State({{0, 9, 900}}), seven, "- 900 - 900", "0 0 0 0", false, "900"},
        {"another source adds to the total only", State({{5, 1, 40}, {1, 1, 10}}), Table({}), "- - - 0", "1 10 0 0",
         false, "50"},
        {"rewards past what an int holds add up whole", State({{1, 1, 2000000000}, {2, 1, 2000000000}}), Table({}),
         "- - - 0", "1 2000000000 1 2000000000", true, "4000000000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMhourBonusPopupAbstract* view = CMhourBonusPopupAbstract::MakePopup(c.state, c.table);
        ASSERT_NE(view, nullptr);
        // The labels are joined in the order last, now, next and chips, so one comparison covers
        // the step and a failure prints all four.
        EXPECT_EQ(Text(view, "Src1LastChipLabel") + " " + Text(view, "Src1NowChipLabel") + " " +
                      Text(view, "Src1NextChipLabel") + " " + Text(view, "Src1ChipLabel"),
                  c.step);
        EXPECT_EQ(Text(view, "Src2QtyLabel") + " " + Text(view, "Src2ChipLabel") + " " + Text(view, "Src3QtyLabel") +
                      " " + Text(view, "Src3ChipLabel"),
                  c.other);
        // The package layer and the buy button exclude each other: a package quantity above 0
        // shows the layer, 0 shows the button.
        EXPECT_EQ(view->GetSrc3Layer()->isVisible(), c.package);
        EXPECT_EQ(view->GetBuyPackageBtn()->isVisible(), !c.package);
        EXPECT_EQ(Text(view, "TotalChipLabel"), c.total);
    }
    EXPECT_TRUE(MessageBoxTitles().empty()) << "every member of the layout binds";
}

TEST_F(BonusPopupTest, TheBuyPackageButtonShowsTheChipStoreOverTheMultiHourPopup)
{
    Poco::AutoPtr<CMhourBonusPopupControllerAbstract> mhour =
        new CMhourBonusPopupControllerAbstract(State({{0, 1, 500}}), Table({{1, 500}, {1, 1000}}));
    Queue(mhour.get());
    Settle();
    ASSERT_NE(mhour->GetPopup(), nullptr);
    // Earlier tests may have sent events through the same analytics object, so the check below is
    // for one more than this count.
    const int events = s_analytics->Calls("SendEvent");
    ASSERT_TRUE(TapTag(CMhourBonusPopupControllerAbstract::eBUTTONTAG_BUY_PACKAGE));
    Frames(2);
    ASSERT_EQ(Popups().size(), 2u);
    EXPECT_EQ(Popups().front(), mhour->GetPopup()) << "the multi-hour popup stays beneath";
    // The popup on top is recognised by the type of its controller, looked up in the queue.
    EXPECT_NE(dynamic_cast<controller::CStorePopupControllerAbstract*>(ControllerOf(Popups().back())), nullptr);
    // Waits until the analytics calls are through; counting earlier could miss the event of this
    // tap.
    ASSERT_TRUE(s_analytics->AwaitIdle());
    ASSERT_EQ(s_analytics->Calls("SendEvent"), events + 1);
    const std::vector<std::string> args = s_analytics->LastArgs("SendEvent");
    // Has to be an ASSERT, because the next line reads three arguments and would run past the end
    // of a shorter list.
    ASSERT_GE(args.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 3),
              (std::vector<std::string>{"Upsell", "Click-package-boost", "open-chips-shop"}));
    ASSERT_TRUE(Pump([&] { return Overlays() == 0; })) << "the store's own overlay goes";
}

TEST_F(BonusPopupTest, AClaimHandsTheNewStateToTheLobbyAndThePopupClosesWhateverTheReply)
{
    {
        // A fixed server time makes the reply recognisable in the lobby later. The lock sits in
        // its own block so that it is released before the claim, when the server needs the world
        // itself.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_api->world().srvTs = 1800000123;
    }
    // Replacing the scene drops the engine's reference to it. The extra one keeps the fixture's
    // scene alive until it is put back at the end, where release balances it.
    scene->retain();
    auto* lobby = dynamic_cast<ui::CMainMenuSceneAbstract*>(ui::CMainMenuSceneAbstract::scene());
    ASSERT_NE(lobby, nullptr);
    engine::Director::getInstance()->replaceScene(lobby);
    Frames(2);
    // Clears what the lobby opened on entry, so the taps below meet the bonus popup.
    CloseAll();
    Poco::AutoPtr<controller::CLobbyControllerAbstract> lobbyController = lobby->GetLobbyController();
    // One bonus and an empty table: the three sources and three steps found after the accepted
    // claim can only come from the reply.
    lobbyController->SetMhourBonusInfo(State({{0, 1, 500}}), Table({}), 7);

    struct Case
    {
        const char* name;
        bool accepted;
    };
    // The test server pays the bonus once; the second claim is refused.
    for (const Case& c : {Case{"claimed", true}, Case{"refused", false}})
    {
        SCOPED_TRACE(c.name);
        // The popup opens on what the lobby holds at that moment, so the second round starts from
        // the state the accepted claim left. This pointer keeps the controller alive after the
        // queue has let go of it, so GetPopup can still be asked.
        Poco::AutoPtr<CMhourBonusPopupControllerAbstract> mhour =
            new CMhourBonusPopupControllerAbstract(lobbyController->GetMhourBonus(), lobbyController->GetMhourBonusList());
        // At once: the lobby's own entry popups may still be queued.
        controller::CPopupQueueController::GetInstance()->PopNow(
            Poco::AutoPtr<controller::CBasePopupController>(mhour.get(), true), new storage::CBaseInfo());
        Settle();
        ASSERT_NE(mhour->GetPopup(), nullptr);
        const long long before = lobbyController->GetServerTime();
        ASSERT_TRUE(TapTag(CMhourBonusPopupControllerAbstract::eBUTTONTAG_CLAIM));
        // The loading display is up between the tap and the reply. It has to be gone afterwards in
        // both cases, or a refused claim would leave the lobby covered.
        EXPECT_EQ(lobby->GetLoadingCount(), 1);
        // The closed popup is the sign that the reply was handled, so the lobby's values are read
        // after this wait.
        ASSERT_TRUE(Pump([&] { return mhour->GetPopup() == nullptr; })) << "closed after the reply";
        EXPECT_EQ(lobby->GetLoadingCount(), 0);
        if (c.accepted)
        {
            EXPECT_EQ(lobbyController->GetServerTime(), 1800000123);
            EXPECT_FALSE(lobbyController->GetMhourBonus()->GetActive());
            EXPECT_EQ(lobbyController->GetMhourBonus()->GetMhourBonusList()->size(), 3u);
            EXPECT_EQ(lobbyController->GetMhourBonusList()->size(), 3u) << "the server's three steps";
        }
        else
            EXPECT_EQ(lobbyController->GetServerTime(), before) << "a refused claim leaves the lobby's state";
    }
    {
        // Takes the fixed time back, so that it does not show up in replies to later tests.
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        s_api->world().srvTs = 0;
    }
    // The fixture's scene is running again, and so held by the engine, before the extra reference
    // is released.
    engine::Director::getInstance()->replaceScene(scene);
    Frames(2);
    scene->release();
}

// The fixture's own scene is running here and not a lobby, so there is no timer to hand the new
// state to. The reply still has to close the popup, clear the overlay and refresh the header.
TEST_F(BonusPopupTest, AClaimReplyOutsideTheLobbyUpdatesNoTimerAndStillCloses)
{
    Poco::AutoPtr<CMhourBonusPopupControllerAbstract> mhour =
        new CMhourBonusPopupControllerAbstract(State({{0, 1, 500}}), Table({{1, 500}}));
    Queue(mhour.get());
    Settle();
    ASSERT_TRUE(TapTag(CMhourBonusPopupControllerAbstract::eBUTTONTAG_CLAIM));
    ASSERT_TRUE(Pump([&] { return mhour->GetPopup() == nullptr; }));
    EXPECT_EQ(Overlays(), 0);
    EXPECT_GE(scene->headerRefreshes, 1) << "the chips of the reply reach the header";
}

TEST_F(BonusPopupTest, TheDailyCellsMarkTheDaysBeforeTodayTodayAndTheNextDay)
{
    ui::CDailyBonusPopupAbstract::CBonusListPtr plan(new std::vector<Poco::SharedPtr<storage::CBonus>>());
    // Pairs of type and quantity. Type 1 is shown as gold, types 0 and 2 as chips: {2, 2000} reads
    // "2000 Chips". There are nine entries for eight cells.
    const std::pair<int, int> rewards[] = {{0, 1000}, {2, 2000}, {1, 5}, {0, 3000}, {1, 10}, {0, 4000}, {0, 5000},
                                           {1, 20}, {0, 9999}};
    for (const auto& r : rewards)
    {
        Poco::SharedPtr<storage::CBonus> b(new storage::CBonus());
        b->SetRwdType(r.first);
        b->SetRwdQty(r.second);
        plan->push_back(b);
    }
    struct Case
    {
        int conDay;
        const char* marks; // per day: t tick, T today, n next, . nothing
    };
    // With conDay 3, days 1 and 2 are ticked, day 3 is today and day 4 is next. With 0 nothing has
    // been collected and day 1 is next. With 8 the last cell is today and no cell is left to be
    // next.
    for (const Case& c : {Case{0, "n......."}, Case{3, "ttTn...."}, Case{8, "tttttttT"}})
    {
        SCOPED_TRACE(c.conDay);
        Poco::SharedPtr<storage::CUserBonus> state(new storage::CUserBonus());
        state->SetConDay(c.conDay);
        ui::CDailyBonusPopupAbstract* popup = ui::CDailyBonusPopupAbstract::MakePopup(state, plan);
        ASSERT_NE(popup, nullptr);
        std::string marks, days, amounts;
        int cells = 0;
        // The placeholders are tagged from 1, while rewards counts from 0, hence day - 1 below.
        for (int day = 1; day <= 8; ++day)
        {
            engine::Node* holder = popup->GetAllBonusLayer()->getChildByTag(day);
            ASSERT_NE(holder, nullptr);
            ASSERT_EQ(holder->getChildrenCount(), 1u);
            auto* cell = dynamic_cast<ui::CDailyBonusCellLayerAbstract*>(holder->getChildren().front());
            ASSERT_NE(cell, nullptr);
            ++cells;
            // Today's cell is recognised by the file name in its background texture's key. The
            // texture is tested first because a sprite may have none.
            const bool today = cell->GetBackgroundSprite()->getTexture() &&
                               cell->GetBackgroundSprite()->getTexture()->getKey().find("today_bg.png") != std::string::npos;
            // The first match wins: a tick, then today's background, then the next label. Each day
            // adds one letter, so the string lines up with the days.
            marks += cell->GetTickIcon()->isVisible() ? 't' : today ? 'T' : cell->GetNextLabel()->isVisible() ? 'n' : '.';
            // Compares two truth values, so it checks both ways: today's label is black and the
            // others are not.
            EXPECT_EQ(cell->GetDayLabel()->getColor() == engine::Color3B(0, 0, 0), today) << day;
            days += cell->GetDayLabel()->getString() + "|";
            amounts += cell->GetPlanAmtLabel()->getString() + "|";
            const bool gold = rewards[day - 1].first == 1;
            EXPECT_EQ(cell->GetGoldSprite()->isVisible(), gold) << day;
            EXPECT_EQ(cell->GetChipSprite()->isVisible(), !gold) << day;
            // Today's background takes precedence over the gold one. With conDay 3, day 3 is gold
            // but today, so only days 5 and 8 are checked for the gold background.
            if (gold && !today)
            {
                EXPECT_NE(cell->GetBackgroundSprite()->getTexture()->getKey().find("winday_bg-.png"), std::string::npos);
            }
        }
        EXPECT_EQ(cells, 8) << "the ninth day is not shown";
        EXPECT_EQ(marks, c.marks);
        EXPECT_EQ(days, "DAY 1|DAY 2|DAY 3|DAY 4|DAY 5|DAY 6|DAY 7|DAY 8|");
        EXPECT_EQ(amounts, "1000 Chips|2000 Chips|5 Gold|3000 Chips|10 Gold|4000 Chips|5000 Chips|20 Gold|");
    }

    // A short plan leaves the other placeholders empty.
    plan->resize(3);
    Poco::SharedPtr<storage::CUserBonus> state(new storage::CUserBonus());
    ui::CDailyBonusPopupAbstract* popup = ui::CDailyBonusPopupAbstract::MakePopup(state, plan);
    ASSERT_NE(popup, nullptr);
    // Three entries remain in the plan, so placeholder 3 is the last with a cell and 4 the first
    // without.
    EXPECT_EQ(popup->GetAllBonusLayer()->getChildByTag(3)->getChildrenCount(), 1u);
    EXPECT_EQ(popup->GetAllBonusLayer()->getChildByTag(4)->getChildrenCount(), 0u);
    EXPECT_TRUE(MessageBoxTitles().empty());
}

} // namespace

namespace {

// Each row queues a controller whose layout path leads nowhere, then a second one of the same kind
// with the right path. The first must not show a popup, and the second must, which proves that the
// failed entry does not block the queue.
TEST_F(BonusPopupTest, APopupWhoseLayoutCannotBeReadIsNotShownAndTheQueueMovesOn)
{
    struct Case
    {
        const char* name;
        // Points to the popup class's static path, so the test can swap it for that class and put
        // it back.
        std::string* path;
        std::function<controller::CBasePopupController*()> make;
        std::function<bool(controller::CBasePopupController*)> shown;
    };
    // The three mini-game controllers share one base class, so a single check serves them all. The
    // static_cast holds because each row pairs its check with a make function of a matching type.
    auto spinShown = [](controller::CBasePopupController* c) {
        return static_cast<controller::CMiniGamePopupControllerAbstract*>(c)->GetPopup() != nullptr;
    };
    const Case cases[] = {
        {"lucky spin", &ui::CMiniGameLuckySpinPopupAbstract::s_strCCBPath,
         [] { return new controller::CMiniGameLuckySpinPopupControllerAbstract(); }, spinShown},
        {"golden goal", &ui::CMiniGameGoldenGoalPopupAbstract::s_strCCBPath,
         [] { return new controller::CMiniGameGoldenGoalPopupControllerAbstract(); }, spinShown},
        {"lotto", &ui::CMiniGameLottoScratchersPopupAbstract::s_strCCBPath,
         [] { return new controller::CMiniGameLottoScratchersPopupControllerAbstract(); }, spinShown},
        {"multi-hour bonus", &CMhourBonusPopupAbstract::s_strCCBPath,
         [] { return new CMhourBonusPopupControllerAbstract(State({}), Table({})); },
         [](controller::CBasePopupController* c) {
             return static_cast<CMhourBonusPopupControllerAbstract*>(c)->GetPopup() != nullptr;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The path is static and would stay wrong for later popups of the class. It is put back
        // right after Queue, before any check, so the layout has to be read within that call for
        // the failure to occur.
        const std::string kept = *c.path;
        *c.path = "ccb/NoSuchPopup.ccbi";
        // make returns a raw pointer from new, and this AutoPtr takes over its reference. It keeps
        // the controller alive for the check even if the queue has dropped it.
        Poco::AutoPtr<controller::CBasePopupController> broken(c.make());
        Queue(broken.get());
        *c.path = kept;
        EXPECT_FALSE(c.shown(broken.get()));
        Poco::AutoPtr<controller::CBasePopupController> next(c.make());
        Queue(next.get());
        Frames(2);
        EXPECT_TRUE(c.shown(next.get())) << "the next popup is not held up";
        // Closes the popup that did open, so the next row starts with an empty queue.
        CloseAll();
    }
}

} // namespace
