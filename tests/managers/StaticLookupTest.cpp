// The gift and mini-game managers' static-data lookups over a filled store: items, shop
// categories, the suggested gift and its random pick, mini-game settings by level.
#include "proto/ProtoSupport.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/manager/CMiniGameManager.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"

#include <gtest/gtest.h>

using namespace QVTemplate;
using storage::CStaticDataProcessor;

namespace {

// Moves the given pointers into a new vector on the heap, which the returned ListPtr then owns. T
// is spelled out at the call because a braced list gives the compiler nothing to deduce it from.
template <class T>
CStaticDataProcessor::ListPtr<T> ListOf(std::vector<Poco::SharedPtr<T>> items)
{
    return CStaticDataProcessor::ListPtr<T>(new std::vector<Poco::SharedPtr<T>>(std::move(items)));
}

Poco::SharedPtr<storage::CItem> Item(int iid, const std::string& name)
{
    Poco::SharedPtr<storage::CItem> item(new storage::CItem);
    item->SetIid(iid);
    item->SetName(name);
    return item;
}

// A rule covers wins from min up to max, counted in bets. A max of 0 sets no upper limit: Rule(10,
// 0, 6) still matches a win of 50.
Poco::SharedPtr<storage::CSuggestGift> Rule(float min, float max, int iid)
{
    Poco::SharedPtr<storage::CSuggestGift> rule(new storage::CSuggestGift);
    rule->SetWinMtpMin(min);
    rule->SetWinMtpMax(max);
    rule->SetIid(iid);
    return rule;
}

// One settings row for a game. Both level bounds belong to the row, so 1 to 9 and 10 to 99 meet
// without a gap.
Poco::SharedPtr<storage::CMiniGame> Game(storage::CMiniGame::EMiniGameId id, int minLevel, int maxLevel, int ticket)
{
    Poco::SharedPtr<storage::CMiniGame> game(new storage::CMiniGame);
    game->SetMiniGameId(id);
    game->SetMinLevel(minLevel);
    game->SetMaxLevel(maxLevel);
    game->SetTicket(ticket);
    return game;
}

class StaticLookups : public ::testing::Test
{
protected:
    // The store is filled once and then shared by the tests of this suite. A failed ASSERT returns
    // from here at once, so the lists after it stay unfilled.
    static void SetUpTestSuite()
    {
        s_store = new CStaticDataProcessor(prototest::ScratchDir() + "/static-lookups.db");
        ASSERT_EQ(s_store->CreateTables(true, true), 0);
        ASSERT_EQ(s_store->InsertItemList(ListOf<storage::CItem>({Item(4, "Rose"), Item(5, "Cake"), Item(6, "Car")})), 0);
        // Wins of 2 to 10 bets suggest one of two gifts, 10 and more a third; below 2 nothing.
        ASSERT_EQ(s_store->InsertSuggestGiftList(
                      ListOf<storage::CSuggestGift>({Rule(2, 10, 4), Rule(2, 10, 5), Rule(10, 0, 6)})),
                  0);
        Poco::SharedPtr<storage::CItemCate> cate(new storage::CItemCate);
        cate->SetCateId(3);
        cate->SetCateName("Flowers");
        ASSERT_EQ(s_store->InsertShopItemList(ListOf<storage::CItemCate>({cate})), 0);
        // Both rows carry the same game id and differ in level range, so a lookup needs id and
        // level together. The ticket price, 1 or 3, tells which row was found.
        ASSERT_EQ(s_store->InsertMiniGame(ListOf<storage::CMiniGame>(
                      {Game(storage::CMiniGame::eMINIGAME_1, 1, 9, 1),
                       Game(storage::CMiniGame::eMINIGAME_1, 10, 99, 3)})),
                  0);
    }
    // Dropping the pointer here lets go of the store before the program's static objects are
    // destroyed.
    static void TearDownTestSuite() { s_store = nullptr; }

    // gtest builds a new fixture object for each test, so a random source set in one test does not
    // reach the next, but the store must be handed over again.
    void SetUp() override { gifts.SetStaticDataProcessor(s_store); }

    // Returns the gift and, through printed, the log line of the lookup. The capture is closed
    // before returning because gtest allows one stdout capture at a time.
    Poco::SharedPtr<storage::CItem> Suggest(float m, std::string* printed)
    {
        ::testing::internal::CaptureStdout();
        auto item = gifts.GetSuggestGift(m);
        *printed = ::testing::internal::GetCapturedStdout();
        return item;
    }

    static Poco::SharedPtr<CStaticDataProcessor> s_store;
    manager::CGiftManager gifts;
};

Poco::SharedPtr<CStaticDataProcessor> StaticLookups::s_store;

TEST_F(StaticLookups, SuggestedGiftFollowsTheRulesAndTheRandomSource)
{
    int draws = 0;
    unsigned int next = 7;
    // Both variables are captured by reference: draws counts the calls, and a later assignment to
    // next changes what the manager draws.
    gifts.SetRandomSource([&] {
        ++draws;
        return next;
    });
    std::string printed;

    // 1.5 lies below the lowest minimum of 2, so no rule matches. The result is null, and the log
    // gives the count without an item id.
    EXPECT_TRUE(Suggest(1.5f, &printed).isNull());
    EXPECT_EQ(printed, "[CGiftManager::GetSuggestGift] iListSize: 0\n");

    auto only = Suggest(50.f, &printed);
    ASSERT_FALSE(only.isNull());
    EXPECT_EQ(only->GetName(), "Car");
    EXPECT_EQ(draws, 0) << "one rule: no draw";
    EXPECT_EQ(printed, "[CGiftManager::GetSuggestGift] iListSize: 1, iItemId:6\n");

    struct Case
    {
        unsigned int draw;
        const char* name;
    } picks[] = {{7, "Cake"}, {8, "Rose"}, {4294967295u, "Cake"}};
    // A win of 5 matches the two rules for 2 to 10, in the order Rose, Cake. 7 % 2 is 1 and gives
    // Cake, 8 % 2 is 0 and gives Rose. 4294967295 % 2 is 1, but as a signed int the same bits
    // would be -1 and the remainder negative, so the modulo has to be unsigned.
    for (const Case& c : picks)
    {
        SCOPED_TRACE(c.draw);
        next = c.draw;
        auto picked = Suggest(5.f, &printed);
        ASSERT_FALSE(picked.isNull());
        EXPECT_EQ(picked->GetName(), c.name) << "the rule at draw modulo count";
    }
    EXPECT_EQ(draws, 3);
}

TEST_F(StaticLookups, ItemsCategoriesAndMiniGames)
{
    EXPECT_EQ(gifts.GetItemByItemId(5)->GetName(), "Cake");
    // An unknown id gives an item with id 0 and not null, so callers have to look at the id to
    // notice a miss.
    auto missing = gifts.GetItemByItemId(99);
    ASSERT_FALSE(missing.isNull()) << "the store's empty item";
    EXPECT_EQ(missing->GetIid(), 0);
    auto info = gifts.GetShopItemInfoByType(3);
    ASSERT_FALSE(info.isNull());
    EXPECT_EQ(info->GetItemCate()->GetCateName(), "Flowers");

    manager::CMiniGameManager miniGames(new storage::CCoreManagerGroup);
    miniGames.SetStaticDataProcessor(s_store);
    // The levels are the two ends of each row, where an exclusive comparison would miss.
    struct Case
    {
        int level;
        int ticket;
    } levels[] = {{1, 1}, {9, 1}, {10, 3}, {99, 3}};
    for (const Case& c : levels)
    {
        SCOPED_TRACE(c.level);
        auto game = miniGames.GetMiniGameInfo(storage::CMiniGame::eMINIGAME_1, c.level);
        ASSERT_FALSE(game.isNull());
        EXPECT_EQ(game->GetTicket(), c.ticket);
    }
}

// No store is set here, so the managers hold a null pointer. Poco's SharedPtr throws
// NullPointerException when a null one is dereferenced.
TEST(StaticLookupsWithoutAStore, ThrowInsteadOfCrashing)
{
    manager::CGiftManager gifts;
    EXPECT_THROW(gifts.GetItemByItemId(1), Poco::NullPointerException);
    manager::CMiniGameManager miniGames(new storage::CCoreManagerGroup);
    EXPECT_THROW(miniGames.GetMiniGameInfo(storage::CMiniGame::eMINIGAME_1, 1), Poco::NullPointerException);
}

} // namespace
