// The two local stores: static.db filled from the test server's game world and read back, and
// the reward-claim queue of game.db.
#include <gtest/gtest.h>

#include <Poco/Data/RecordSet.h>

#include "DIDoruduzorOru/DBModules/CDbProcedureAdaptor.h"
#include "LocatorSupport.h"
#include "QVFramework/userdefault/CQVUserDefault.h"
#include "QVTemplate/storage/store/CGameDataProcessor.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "keystore/KeyStore.h"
#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"
#include "testserver/TestServer.h"

using namespace QVTemplate::storage;
using DIDoruduzorOru::DBModules::CDbProcedureAdaptor;

namespace
{

// T has to be named at each call because an empty list such as ListOf<CLevel>({}) gives the
// compiler nothing to deduce it from. The new vector goes straight into the returned shared
// pointer, which owns it. The elements are shared rather than copied, so a list passed to two
// inserts refers to the same objects both times.
template <class T> CStaticDataProcessor::ListPtr<T> ListOf(std::initializer_list<Poco::SharedPtr<T>> items)
{
    return new std::vector<Poco::SharedPtr<T>>(items);
}

// Fills level, title and experience only; the reward fields keep the values a new CLevel starts
// with.
Poco::SharedPtr<CLevel> Level(int lvl, const std::string& title, long long exp)
{
    Poco::SharedPtr<CLevel> l(new CLevel);
    l->SetLevel(lvl);
    l->SetTitle(title);
    l->SetExp(exp);
    return l;
}

// An mtpMax of 0 below a positive mtpMin means no upper bound: Suggestion(7, 2.0f, 0.0f) is
// expected to match 2.5 and 3.0 alike.
Poco::SharedPtr<CSuggestGift> Suggestion(int iid, float mtpMin, float mtpMax)
{
    Poco::SharedPtr<CSuggestGift> s(new CSuggestGift);
    s->SetIid(iid);
    s->SetWinMtpMin(mtpMin);
    s->SetWinMtpMax(mtpMax);
    return s;
}

// Keeps the order of the list, so a comparison with the result checks the order the reader returns
// as well as the ids. The list is dereferenced without a check and must not be null.
std::vector<int> Iids(const Poco::SharedPtr<std::vector<Poco::SharedPtr<CSuggestGift>>>& list)
{
    std::vector<int> ids;
    for (const auto& s : *list)
        ids.push_back(s->GetIid());
    return ids;
}

// Gives -1 when the query fails or yields no row, which keeps a missing table apart from an empty
// one: COUNT(*) returns a row holding 0 for an empty table. The table name is joined into the SQL
// text because a name cannot be bound, so callers pass literals.
long long Count(CStaticDataProcessor& store, const std::string& table)
{
    CDbProcedureAdaptor a;
    a << "SELECT COUNT(*) AS n FROM " + table;
    // Invoke has to run first, since the row count describes the statement just executed. The
    // result set is touched only after both checks, so moveFirst has a row to stand on.
    if (store.GetDbWorker()->Invoke(a) != 0 || a.GetRowExtracted() == 0)
        return -1;
    Poco::SharedPtr<Poco::Data::RecordSet> rs = a.GetResultSet();
    rs->moveFirst();
    return (*rs)["n"].convert<Poco::Int64>();
}

} // namespace

// The test server and the user-default store are shared by the whole suite, because starting them
// is needed only once. Each test still gets its own scratch directory and its own static.db, so
// rows written by one test cannot reach another.
class StaticDataStore : public ::testing::Test
{
protected:
    // The scratch directory comes first because the key directory and UserDefault.db lie inside
    // it. GameWorld is built on the installed GameApi and so follows it, and the server starts
    // only after both are in place.
    static void SetUpTestSuite()
    {
        s_dir = new locatortest::ScratchDir;
        keystore::KeyStore::SetDirectory(s_dir->file("keys"));
        QVTemplate::server::CQVServerData::SetUserDefaultStore(
            new QVFramework::CQVUserDefault(s_dir->file("UserDefault.db"), ""));
        s_server = new testserver::TestServer();
        auto& api = s_server->install<testserver::GameApi>();
        s_server->install<testserver::GameWorld>(api);
        s_server->start();
    }
    // The server goes first, then the global user-default store is replaced by a null pointer.
    // Only then is the directory deleted, so that CQVServerData no longer refers to a store whose
    // file lies in it.
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
        QVTemplate::server::CQVServerData::SetUserDefaultStore(
            Poco::SharedPtr<QVFramework::IQVUserDefault>());
        delete s_dir;
        s_dir = nullptr;
    }
    // Reads the port from the running server at each call, so it is valid only between
    // SetUpTestSuite and TearDownTestSuite.
    static std::string Host() { return "127.0.0.1:" + std::to_string(s_server->port()); }

    // Must stay declared before store: members are built in order of declaration and the path of
    // store comes from dir. Destruction runs the other way, so the store is gone before its
    // directory.
    locatortest::ScratchDir dir;
    CStaticDataProcessor store{dir.file("static.db")};

    // Pointers rather than objects, so that creation and deletion happen in the suite's set-up and
    // tear-down instead of at program start and exit.
    static locatortest::ScratchDir* s_dir;
    static testserver::TestServer* s_server;
};

locatortest::ScratchDir* StaticDataStore::s_dir = nullptr;
testserver::TestServer* StaticDataStore::s_server = nullptr;

// Fetches the data over the network interface of the test server, writes it to the store and asks
// for keys that exist and keys that don't. A missing key gives an object with default values, not
// a null pointer, which is why the results can be dereferenced without a check.
TEST_F(StaticDataStore, FilledFromTheGameWorldReadsBackThroughEveryReader)
{
    Poco::AutoPtr<QVTemplate::server::CQVServerData> data = locatortest::FetchStaticData(Host());
    // Fatal on failure, because the checks below would otherwise report many wrong values for a
    // single cause.
    ASSERT_EQ(locatortest::FillStaticStore(store, data), 0);

    Poco::SharedPtr<CLevel> top = store.GetLevelByLvl(5);
    EXPECT_EQ(top->GetLevel(), 5);
    EXPECT_EQ(top->GetTitle(), "High Roller");
    EXPECT_EQ(top->GetExp(), 5000000000LL); // above 32 bits
    EXPECT_EQ(top->GetRewardChip(), 50000);
    EXPECT_EQ(top->GetRewardGold(), 5);
    EXPECT_EQ(top->GetRewardTicket(), 2);
    // No level 99 exists in the world, so the object that comes back still has level 0 and an
    // empty title. Callers can tell a miss by the zero key.
    EXPECT_EQ(store.GetLevelByLvl(99)->GetLevel(), 0);
    EXPECT_EQ(store.GetLevelByLvl(99)->GetTitle(), "");

    Poco::SharedPtr<CVip> vip = store.GetVip(3);
    EXPECT_EQ(vip->GetVip(), 3);
    EXPECT_EQ(vip->GetPoint(), 100000);
    EXPECT_FLOAT_EQ(vip->GetMulti(), 1.5f); // the fraction survives the int(10) column
    EXPECT_EQ(vip->GetGiftDur(), 86400);
    EXPECT_FLOAT_EQ(store.GetVip(2)->GetMulti(), 1.25f);
    EXPECT_EQ(store.GetVip(9)->GetVip(), 0);
    // The default multiplier is 1 rather than 0, so multiplying an amount by the multiplier of an
    // unknown VIP level leaves the amount as it was.
    EXPECT_FLOAT_EQ(store.GetVip(9)->GetMulti(), 1.0f);

    auto trophies = store.GetTrophyList();
    ASSERT_EQ(trophies->size(), 2u);
    EXPECT_EQ((*trophies)[0]->GetName(), "First Blackjack");
    EXPECT_EQ((*trophies)[1]->GetDesc(), "Win ten doubled hands");
    EXPECT_EQ((*trophies)[1]->GetMHourReward()->GetRewardType(), 1);
    EXPECT_EQ((*trophies)[1]->GetMHourReward()->GetRewardQuantity(), 500);

    // Rooms come back as one JSON object whose members are arrays under text keys, here "2". The
    // buy-in of the third room exceeds 32 bits and therefore has to be read with asInt64; asInt
    // would throw for it.
    Json::Value rooms = store.GetRoolListJson();
    ASSERT_TRUE(rooms.isObject());
    ASSERT_EQ(rooms["2"].size(), 3u);
    EXPECT_EQ(rooms["2"][2]["buy_in"].asInt64(), 5000000000LL);

    // The items are keyed by item id, not by position: index 3 below means the item with id 3. A
    // later test stores a single item with id 9 and finds it under 9.
    auto items = store.GetItemList();
    ASSERT_EQ(items->size(), 6u);
    EXPECT_EQ((*items)[3]->GetName(), "Cigar");
    EXPECT_EQ((*items)[3]->GetChipPrice(), 0);
    EXPECT_EQ((*items)[3]->GetGoldPrice(), 5);
    EXPECT_EQ((*items)[3]->GetAnimationMode(), 3);
    Poco::SharedPtr<CItem> cup = store.GetItemByItemId(4);
    EXPECT_EQ(cup->GetIid(), 4);
    EXPECT_EQ(cup->GetType(), 2);
    EXPECT_EQ(cup->GetChipPrice(), 20000);
    EXPECT_EQ(cup->GetDur(), 7200);
    EXPECT_EQ(cup->GetAnimationMode(), 4);
    // An unknown item id is answered in the same way as an unknown level: id 0, empty name and
    // zero prices.
    Poco::SharedPtr<CItem> missing = store.GetItemByItemId(999);
    EXPECT_EQ(missing->GetIid(), 0);
    EXPECT_EQ(missing->GetName(), "");
    EXPECT_EQ(missing->GetChipPrice(), 0);
    EXPECT_EQ(missing->GetGoldPrice(), 0);

    // The answer has two parts. The category carries its shop entries in order, and the item map
    // holds the details of those items, joined in and keyed by item id.
    Poco::SharedPtr<CShopItemInfo> fun = store.GetShopItemInfoByItemCateId(2);
    EXPECT_EQ(fun->GetItemCate()->GetCateId(), 2);
    EXPECT_EQ(fun->GetItemCate()->GetCateName(), "Fun");
    // Collecting pairs lets one comparison check the ids, the animation numbers and the order of
    // the entries together.
    std::vector<std::pair<int, int>> entries;
    for (const auto& e : *fun->GetItemCate()->GetShopItemList())
        entries.emplace_back(e->GetIid(), e->GetAni());
    EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{1, 0}, {3, 1}, {4, 2}}));
    ASSERT_EQ(fun->GetItemMap()->size(), 3u);
    EXPECT_EQ((*fun->GetItemMap())[3]->GetGoldPrice(), 5);
    EXPECT_EQ((*fun->GetItemMap())[3]->GetAnimationMode(), 0); // not read by the join
    // For an unknown category the category object, its entry list and the item map are all present
    // but empty, so the chained calls below meet no null pointer.
    Poco::SharedPtr<CShopItemInfo> none = store.GetShopItemInfoByItemCateId(42);
    EXPECT_EQ(none->GetItemCate()->GetCateId(), 0);
    EXPECT_TRUE(none->GetItemCate()->GetShopItemList()->empty());
    EXPECT_TRUE(none->GetItemMap()->empty());
}

// A game id can own several level bands, and the reader picks the one with minimum <= level <=
// maximum. For eMINIGAME_1, level 3 still belongs to 1 to 3, level 4 begins 4 to 99, and level 100
// is in neither band and gives eMINIGAME_NONE.
TEST_F(StaticDataStore, MiniGameBandIsChosenByLevelWithBoundsIncluded)
{
    ASSERT_EQ(locatortest::FillStaticStore(store, locatortest::FetchStaticData(Host())), 0);
    struct Case
    {
        // The first two fields are the arguments of the call and the rest is the expected answer.
        // A miss is described by eMINIGAME_NONE and zeros.
        CMiniGame::EMiniGameId id;
        int level;
        CMiniGame::EMiniGameId found;
        int minLevel, maxLevel, ticket;
    } cases[] = {
        {CMiniGame::eMINIGAME_1, 1, CMiniGame::eMINIGAME_1, 1, 3, 1},
        {CMiniGame::eMINIGAME_1, 3, CMiniGame::eMINIGAME_1, 1, 3, 1},
        {CMiniGame::eMINIGAME_1, 4, CMiniGame::eMINIGAME_1, 4, 99, 1},
        {CMiniGame::eMINIGAME_1, 99, CMiniGame::eMINIGAME_1, 4, 99, 1},
        {CMiniGame::eMINIGAME_1, 100, CMiniGame::eMINIGAME_NONE, 0, 0, 0},
        {CMiniGame::eMINIGAME_3, 1, CMiniGame::eMINIGAME_NONE, 0, 0, 0},
        {CMiniGame::eMINIGAME_3, 2, CMiniGame::eMINIGAME_3, 2, 99, 3},
        {CMiniGame::eMINIGAME_2, 50, CMiniGame::eMINIGAME_2, 1, 99, 2},
    };
    for (const Case& c : cases)
    {
        Poco::SharedPtr<CMiniGame> g = store.GetMiniGame(c.id, c.level);
        // Adds the game and level to each failure message in this pass; without it a failed check
        // would not tell which row of the table it came from.
        SCOPED_TRACE(::testing::Message() << "game " << c.id << " level " << c.level);
        EXPECT_EQ(g->GetMiniGameId(), c.found);
        EXPECT_EQ(g->GetMinLevel(), c.minLevel);
        EXPECT_EQ(g->GetMaxLevel(), c.maxLevel);
        EXPECT_EQ(g->GetTicket(), c.ticket);
        // The reward and cell lists are required only for a band that was found. The pointers are
        // checked with ASSERT before they are dereferenced.
        if (c.found != CMiniGame::eMINIGAME_NONE)
        {
            ASSERT_TRUE(g->GetMiniGameRewardList());
            EXPECT_FALSE(g->GetMiniGameRewardList()->empty());
            ASSERT_TRUE(g->GetMiniGameCellList());
            EXPECT_FALSE(g->GetMiniGameCellList()->empty());
        }
    }
    // The lower band has rewards of its own, as the loop has shown. Exactly two entries here means
    // that the rewards of the 1 to 3 band were not mixed into those of the 4 to 99 band.
    Poco::SharedPtr<CMiniGame> upper = store.GetMiniGame(CMiniGame::eMINIGAME_1, 4);
    EXPECT_EQ(upper->GetMiniGameRewardList()->size(), 2u);
}

// Both bounds belong to the range: 2.0 is the upper bound of gift 1 and the lower bound of gift 5
// and so returns both, while 2.5 returns only gift 5. A multiplier of -1 lies below both ranges
// and gives an empty list.
TEST_F(StaticDataStore, SuggestedGiftsMatchTheMultiplierRange)
{
    ASSERT_EQ(locatortest::FillStaticStore(store, locatortest::FetchStaticData(Host())), 0);
    // The world: gift 1 for 0.0 to 2.0, gift 5 from 2.0 without an upper bound.
    struct Case
    {
        float multiplier;
        std::vector<int> iids;
    } world[] = {{0.0f, {1}}, {1.0f, {1}}, {2.0f, {1, 5}}, {2.5f, {5}}, {1000.0f, {5}}, {-1.0f, {}}};
    for (const Case& c : world)
        EXPECT_EQ(Iids(store.GetSuggestGiftList(c.multiplier)), c.iids) << c.multiplier;

    // The second flag alone is enough to empty the gift table. Were the world's gift 5 still
    // there, it would turn up in the results for 2.5 and 3.0 below.
    ASSERT_EQ(store.CreateTables(false, true), 0);
    ASSERT_EQ(store.InsertSuggestGiftList(ListOf<CSuggestGift>(
                  {Suggestion(7, 2.0f, 0.0f), Suggestion(8, 1.0f, 3.0f), Suggestion(9, 3.0f, 0.0f)})),
              0);
    // At 2.5, gift 7 matches because it has no upper bound and gift 8 because it covers 1 to 3;
    // gift 9 begins only at 3.0. At exactly 3.0 gift 8 still matches on its upper bound and gift 9
    // already does on its lower one.
    EXPECT_EQ(Iids(store.GetSuggestGiftList(2.5f)), (std::vector<int>{7, 8}));
    EXPECT_EQ(Iids(store.GetSuggestGiftList(3.0f)), (std::vector<int>{7, 8, 9}));
}

// Return codes are sums over the statements run, so work that needs no statement gives 0. Whether
// a second write replaces or adds depends on the key of the table.
TEST_F(StaticDataStore, WritesReplaceOnTheirKeysAndCountEmptyWorkAsSuccess)
{
    // With both flags false no table is asked for, and that counts as success.
    EXPECT_EQ(store.CreateTables(false, false), 0);
    ASSERT_EQ(store.CreateTables(true, true), 0);
    EXPECT_EQ(store.InsertLevelList(ListOf<CLevel>({})), 0);
    // A null list pointer is treated like an empty list.
    EXPECT_EQ(store.InsertLevelList(CStaticDataProcessor::ListPtr<CLevel>()), 0);
    EXPECT_EQ(store.InsertItemList(ListOf<CItem>({})), 0);
    EXPECT_EQ(store.InsertMiniGame(ListOf<CMiniGame>({})), 0);
    EXPECT_EQ(store.InsertShopItemList(ListOf<CItemCate>({})), 0);

    // Both rows have level 2, which is the key of the table. The later row of the same list
    // replaces the earlier one, leaving one row titled "second".
    EXPECT_EQ(store.InsertLevelList(ListOf<CLevel>({Level(2, "first", 10), Level(2, "second", 20)})), 0);
    EXPECT_EQ(store.GetLevelByLvl(2)->GetTitle(), "second");
    EXPECT_EQ(Count(store, "level"), 1);

    // Mini-game rows get new row ids: the same list twice doubles them.
    Poco::SharedPtr<CMiniGame> bare(new CMiniGame);
    // Only the id and the band are set, so this also covers a game whose reward and cell lists
    // were never filled. With minimum and maximum both 10 the band is a single level, which is
    // found because the bounds are included.
    bare->SetMiniGameId(CMiniGame::eMINIGAME_2);
    bare->SetMinLevel(10);
    bare->SetMaxLevel(10);
    auto games = ListOf<CMiniGame>({bare});
    EXPECT_EQ(store.InsertMiniGame(games), 0);
    EXPECT_EQ(store.InsertMiniGame(games), 0);
    EXPECT_EQ(Count(store, "minigame"), 2);
    // Two identical rows now match this game and level, and the reader still answers with one
    // game.
    Poco::SharedPtr<CMiniGame> back = store.GetMiniGame(CMiniGame::eMINIGAME_2, 10);
    EXPECT_EQ(back->GetMiniGameId(), CMiniGame::eMINIGAME_2);
    EXPECT_EQ(back->GetMinLevel(), 10);

    // The JSON text is kept whole in a single row. The second insert overwrites it, so the count
    // stays 1 and room 7 stands where room 1 was.
    EXPECT_EQ(store.InsertRoomList("{\"2\": [{\"rid\": 1}]}"), 0);
    EXPECT_EQ(store.InsertRoomList("{\"2\": [{\"rid\": 7}]}"), 0);
    EXPECT_EQ(Count(store, "room_list"), 1);
    EXPECT_EQ(store.GetRoolListJson()["2"][0]["rid"].asInt(), 7);

    // Values wider than the declared columns come back whole.
    Poco::SharedPtr<CItem> dear(new CItem);
    dear->SetIid(9);
    dear->SetName("Yacht");
    // Both prices exceed 4294967296. Cut to 32 bits, 6000000000 would come back as 1705032704 and
    // 5000000000 as 705032704.
    dear->SetChipPrice(6000000000LL);
    dear->SetGoldPrice(5000000000LL);
    EXPECT_EQ(store.InsertItemList(ListOf<CItem>({dear})), 0);
    EXPECT_EQ(store.GetItemByItemId(9)->GetChipPrice(), 6000000000LL);
    EXPECT_EQ(store.GetItemList()->at(9)->GetGoldPrice(), 5000000000LL);

    // A second fill starts from empty tables.
    ASSERT_EQ(store.CreateTables(true, true), 0);
    // Count gives 0 here, not -1: the tables exist again and are empty. Without a stored row the
    // room list reads as a JSON null.
    EXPECT_EQ(Count(store, "level"), 0);
    EXPECT_EQ(Count(store, "minigame"), 0);
    EXPECT_TRUE(store.GetRoolListJson().isNull());
}

// A failing statement does not stop the insert or undo the others. Its code is added to the sum,
// and the rows that could be written stay.
TEST_F(StaticDataStore, FailedStatementsAddUpAndTheRestIsCommitted)
{
    ASSERT_EQ(store.CreateTables(true, true), 0);
    // Dropping only the entry table lets the category row succeed while the entries of that
    // category fail.
    CDbProcedureAdaptor drop;
    drop << "DROP TABLE shop_item_list";
    ASSERT_EQ(store.GetDbWorker()->Invoke(drop), 0);

    Poco::SharedPtr<CItemCate> cate(new CItemCate);
    cate->SetCateId(5);
    cate->SetCateName("Kept");
    // Two entries make two failing statements, so the sum is twice the code of one of them and
    // must be even.
    for (int iid : {1, 2})
    {
        Poco::SharedPtr<CShopItem> e(new CShopItem);
        e->SetIid(iid);
        cate->GetShopItemList()->push_back(e);
    }
    const int sum = store.InsertShopItemList(ListOf<CItemCate>({cate}));
    EXPECT_LT(sum, 0);
    EXPECT_EQ(sum % 2, 0); // two failed statements of one kind
    EXPECT_EQ(Count(store, "shop_cate"), 1);
    // The join fails; the category is still found.
    EXPECT_EQ(store.GetShopItemInfoByItemCateId(5)->GetItemCate()->GetCateName(), "Kept");
    EXPECT_TRUE(store.GetShopItemInfoByItemCateId(5)->GetItemMap()->empty());
}

// One store is open but has no tables, the other has no database at all. Readers hide the
// difference and give defaults; writers report it through their sums.
TEST_F(StaticDataStore, WithoutTablesOrAFileEveryReaderGivesItsDefault)
{
    // Directories cannot be created under /proc, so this database cannot be opened and each
    // statement on it gives -10.
    CStaticDataProcessor unopened("/proc/felthaven-none/static.db");
    // The loop goes over pointers because a braced list would otherwise need copies of the stores.
    for (CStaticDataProcessor* s : {&store, &unopened})
    {
        EXPECT_TRUE(s->GetRoolListJson().isNull());
        EXPECT_EQ(s->GetMiniGame(CMiniGame::eMINIGAME_1, 1)->GetMiniGameId(), CMiniGame::eMINIGAME_NONE);
        EXPECT_TRUE(s->GetItemList()->empty());
        EXPECT_EQ(s->GetItemByItemId(1)->GetIid(), 0);
        EXPECT_EQ(s->GetShopItemInfoByItemCateId(1)->GetItemCate()->GetCateId(), 0);
        EXPECT_EQ(s->GetLevelByLvl(1)->GetLevel(), 0);
        EXPECT_FLOAT_EQ(s->GetVip(1)->GetMulti(), 1.0f);
        EXPECT_TRUE(s->GetTrophyList()->empty());
        EXPECT_TRUE(s->GetSuggestGiftList(1.0f)->empty());
    }
    // The first flag alone stands for twelve statements. Each gives -10 and none stops the rest,
    // so the sum is -120; a table added to this group changes the number.
    EXPECT_EQ(unopened.CreateTables(true, false), 12 * -10);
    // One statement for each level gives -20, while the room list below is a single statement and
    // gives -10.
    EXPECT_EQ(unopened.InsertLevelList(ListOf<CLevel>({Level(1, "a", 1), Level(2, "b", 2)})), 2 * -10);
    EXPECT_EQ(unopened.InsertRoomList("{}"), -10);
}

// The messages go to standard output, so the capture must begin before the calls. An insert prints
// after each failing row with the sum so far, hence -10 for the first level and -20 for the
// second.
TEST_F(StaticDataStore, FailureLinesCarryTheRunningSum)
{
    CStaticDataProcessor unopened("/proc/felthaven-none/static.db");
    ::testing::internal::CaptureStdout();
    unopened.InsertLevelList(ListOf<CLevel>({Level(1, "a", 1), Level(2, "b", 2)}));
    unopened.InsertRoomList("{}");
    unopened.GetVip(1);
    // Ends the capture and restores standard output. Each check then searches for its own line, so
    // further output between the lines does not matter.
    const std::string lines = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(lines.find("Error InsertLevelList eRet = -10\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Error InsertLevelList eRet = -20\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Error insert Room List\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Error select vip eRet = -10\n"), std::string::npos) << lines;
}

// How each store's connection commits: static.db is rebuilt at every start and may skip the
// sync at commit; game.db keeps rewards still to be claimed, so its commits wait for the disk.
TEST_F(StaticDataStore, OnlyTheRebuiltStoreCommitsWithoutWaitingForTheDisk)
{
    auto pragma = [](Poco::SharedPtr<DIDoruduzorOru::DBModules::CDbWorker> worker, const std::string& name) {
        CDbProcedureAdaptor a;
        a << "pragma " + name;
        if (worker->Invoke(a) != 0 || a.GetRowExtracted() == 0)
            return std::string("?");
        Poco::SharedPtr<Poco::Data::RecordSet> rs = a.GetResultSet();
        rs->moveFirst();
        return rs->value(0).convert<std::string>();
    };
    CGameDataProcessor queue(dir.file("game.db"));
    // In SQLite the WAL mode is stored in the file, but the synchronous setting belongs to the
    // connection. A second connection to the same file shows that each one is configured when it
    // opens.
    CStaticDataProcessor second(dir.file("static.db"));
    struct Case
    {
        const char* store;
        Poco::SharedPtr<DIDoruduzorOru::DBModules::CDbWorker> worker;
        const char* synchronous; // 1 normal, 2 full
    } cases[] = {
        {"static.db", store.GetDbWorker(), "1"},
        {"static.db, second connection", second.GetDbWorker(), "1"},
        {"game.db", queue.GetDbWorker(), "2"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(pragma(c.worker, "journal_mode"), "wal") << c.store;
        EXPECT_EQ(pragma(c.worker, "synchronous"), c.synchronous) << c.store;
    }
}

// game.db: the queue of unclaimed table rewards.
class RewardClaimQueue : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes the test body be skipped, so no test runs against a queue
    // without its table.
    void SetUp() override { ASSERT_EQ(queue.CreateTables(), 0); }

    // Makes a new object at each call, so a delete can find its row only through the ids and not
    // through the pointer. The default table id is 4294967303, which would shrink to 7 in 32 bits.
    // No player is attached.
    static Poco::SharedPtr<CInGameIdentity> Game(long long gameId, long long tableId = 4294967296LL + 7)
    {
        return new CInGameIdentity(2, 3, tableId, gameId, Poco::SharedPtr<CInGamePlayer>());
    }

    locatortest::ScratchDir dir;
    CGameDataProcessor queue{dir.file("game.db")};
    // Both player ids lie above 32 bits; cut short they would become 11 and 12.
    const long long me = 4294967296LL + 11;
    const long long other = 4294967296LL + 12;
};

// Follows one game through add, repeated add, delete and repeated delete. The game id 9000000000
// would turn into 410065408 if any step kept only 32 bits.
TEST_F(RewardClaimQueue, AddReadAndDeleteKeepSixtyFourBitIds)
{
    const long long bigGame = 9000000000LL;
    ASSERT_EQ(queue.AddClaimRewardQueue(Game(bigGame), me), 0);
    CInGameIdentityListPtr mine = queue.GetClaimRewardQueues(me);
    ASSERT_EQ(mine->size(), 1u);
    EXPECT_EQ((*mine)[0]->GetGambleId(), 2);
    EXPECT_EQ((*mine)[0]->GetRoomId(), 3);
    EXPECT_EQ((*mine)[0]->GetTableId(), 4294967296LL + 7);
    EXPECT_EQ((*mine)[0]->GetGameId(), bigGame);
    // The player object is not part of the row, so an entry read back has a null player.
    EXPECT_FALSE((*mine)[0]->GetInGamePlayer());

    EXPECT_TRUE(queue.GetClaimRewardQueues(other)->empty());
    // A game already queued stays one row; one delete removes it.
    EXPECT_EQ(queue.AddClaimRewardQueue(Game(bigGame), me), 0);
    EXPECT_EQ(queue.GetClaimRewardQueues(me)->size(), 1u);
    EXPECT_EQ(queue.DelClaimRewardQueue(Game(bigGame), me), 0);
    EXPECT_TRUE(queue.GetClaimRewardQueues(me)->empty());
    // Deleting a game that is no longer queued matches no row and still counts as success.
    EXPECT_EQ(queue.DelClaimRewardQueue(Game(bigGame), me), 0);
    // Same game, other player: separate rows.
    EXPECT_EQ(queue.AddClaimRewardQueue(Game(5), me), 0);
    EXPECT_EQ(queue.AddClaimRewardQueue(Game(5), other), 0);
    EXPECT_EQ(queue.DelClaimRewardQueue(Game(5), other), 0);
    EXPECT_EQ(queue.GetClaimRewardQueues(me)->size(), 1u);
}

// Eleven games for one player go one past the read limit. The other player's single game is still
// returned, so the limit counts the rows of the player asked for and not those of the table.
TEST_F(RewardClaimQueue, ReadStopsAtTenPerPlayerAndCreateStartsOver)
{
    for (long long g = 1; g <= 11; ++g)
        ASSERT_EQ(queue.AddClaimRewardQueue(Game(g), me), 0);
    ASSERT_EQ(queue.AddClaimRewardQueue(Game(1), other), 0);
    EXPECT_EQ(queue.GetClaimRewardQueues(me)->size(), static_cast<size_t>(CGameDataProcessor::kReadLimit));
    EXPECT_EQ(queue.GetClaimRewardQueues(other)->size(), 1u);

    // The queue outlives the instance (a restart) ...
    CGameDataProcessor again(dir.file("game.db"));
    EXPECT_EQ(again.GetClaimRewardQueues(other)->size(), 1u);
    // ... until the table is created again.
    EXPECT_EQ(again.CreateTables(), 0);
    // The first instance is still open and sees the emptied table, because both connections work
    // on the same file.
    EXPECT_TRUE(queue.GetClaimRewardQueues(me)->empty());
}

TEST_F(RewardClaimQueue, WithoutAFileEveryOperationFails)
{
    CGameDataProcessor unopened("/proc/felthaven-none/game.db");
    // Creating the queue takes two statements, each giving -10; the add and delete below take one
    // each.
    EXPECT_EQ(unopened.CreateTables(), 2 * -10);
    EXPECT_EQ(unopened.AddClaimRewardQueue(Game(1), me), -10);
    EXPECT_EQ(unopened.DelClaimRewardQueue(Game(1), me), -10);
    EXPECT_TRUE(unopened.GetClaimRewardQueues(me)->empty());
    // This uses the open queue: a null identity is refused with a negative code of its own, not
    // because the file is missing.
    EXPECT_LT(queue.AddClaimRewardQueue(Poco::SharedPtr<CInGameIdentity>(), me), 0);
}
