// Filling static.db from a static-data reply of realistic size (the game world's catalogue with
// 2,000 items) through the store, against the same rows inserted with one prepared statement
// per table in one transaction through the sqlite3 C API, on a connection set up as the store's
// (write-ahead log, normal syncing).
#include <benchmark/benchmark.h>

#include "PairTiming.h"

#include <sqlite3.h>

#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/TemporaryFile.h>

#include "QVTemplate/server/api/CGeneralAPI.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoItemList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoLvlList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGameInfoBase.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoRoomList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoShopItemList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoSuggestGiftList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoTrophyList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoVipList.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "testserver/GameWorld.h"

namespace
{

using namespace QVTemplate::storage;

// The pair benchmark compares the store's item count with this number at its end, so the reply has
// to carry exactly this many distinct item ids.
const int kItems = 2000;

// The world's static data with its item list grown to kItems, each item also a shop entry.
std::string ScaledReply()
{
    const Json::Value c = testserver::GameWorldCatalogue();
    Json::Value reply;
    reply["suc"] = 1;
    reply["salt"] = "";
    Json::Value& g = reply["getinfo"];
    // These three lists have the same key in the catalogue and in the reply. The ones below are
    // renamed on the way, for example "trophies" becomes "trophy_list", because the typed lookups
    // in Parsed use the reply's names.
    for (const char* name : {"lvl_list", "vip_list", "suggest_gift_list"})
        g[name] = c[name];
    g["trophy_list"] = c["trophies"];
    g["room_list"] = c["rooms"];
    g["minigame_1_info"] = c["minigames"]["1"];
    g["minigame_2_info"] = c["minigames"]["2"];
    g["minigame_3_info"] = c["minigames"]["3"];
    Json::Value items(Json::arrayValue);
    // A copy of the catalogue's categories, so the loop can append to their lists. Both this array
    // and the catalogue's item list must have at least one element, since the loop takes
    // remainders by their sizes.
    Json::Value shop = c["shop_item_list"];
    for (int i = 0; i < kItems; ++i)
    {
        // The catalogue's items serve as templates in rotation. With 5 of them, i = 7 would copy
        // element 2 and then get its own id 8 and the name "Gift 8".
        Json::Value item = c["item_list"][i % c["item_list"].size()];
        // Overwrites the template's id. Ids run from 1 to kItems without repeats; a repeated id
        // could make one item replace another and lower the final count.
        item["iid"] = i + 1;
        item["name"] = "Gift " + std::to_string(i + 1);
        items.append(item);
        Json::Value entry;
        entry["iid"] = i + 1;
        entry["ani"] = i % 3;
        // Spreads the entries over the categories in turn and adds them after what each category
        // already lists. With 3 categories, i = 4 lands in the category at index 1. The number of
        // categories stays fixed during the loop, since only their inner lists grow.
        shop[i % shop.size()]["list"].append(entry);
    }
    g["item_list"] = items;
    g["shop_item_list"] = shop;
    Json::StreamWriterBuilder w;
    // An empty indentation makes the writer put the whole reply on one line without padding.
    w["indentation"] = "";
    return Json::writeString(w, reply);
}

// Holds the parsed reply that both fills read, so they insert the same objects. The room list is
// kept as text as well, because both sides store it as a single JSON string.
struct Parsed
{
    Poco::AutoPtr<QVTemplate::server::CQVServerData> data;
    std::string rooms;

    template <class Q> Poco::SharedPtr<Q> Get(const std::string& name)
    {
        // The cast gives a null pointer when the stored object is not a Q. The fills use the
        // result directly, so name and type have to go together, as "vip_list" does with
        // CGetInfoVipList.
        return data->GetGetInfoMap()[name].cast<Q>();
    }
};

Parsed& Reply()
{
    // Built on the first call and kept for the life of the process. The benchmarks call this
    // before their loops, which keeps building and parsing the reply out of the measured time.
    static Parsed parsed = []
    {
        QVTemplate::server::CGeneralAPI api;
        Parsed p;
        QVTemplate::server::CQVServerCommunicatorPtr c = api.GetStaticData(0, true, true, {2});
        // The reply text is handed straight to the response handling, so filling the typed lists
        // needs no server.
        c->GetServerData()->ProcessResponse(ScaledReply());
        p.data = c->GetServerData();
        // Turned into text once here, so neither fill pays for serialising the rooms. The mini
        // game cells and rewards differ: the raw fill serialises them again for each row.
        p.rooms = p.Get<CGetInfoRoomList>("room_list")->GetResponse().toStyledString();
        return p;
    }();
    return parsed;
}

std::string BenchFile(const char* name)
{
    // One directory per process, shared by all the benchmarks. They stay apart through the file
    // names they pass in.
    static const std::string dir = []
    {
        std::string d = Poco::TemporaryFile::tempName() + "-bench-static";
        Poco::File(d).createDirectories();
        // Poco removes the registered directory at process exit, together with the databases in
        // it.
        Poco::TemporaryFile::registerForDeletion(d);
        return d;
    }();
    return dir + "/" + name;
}

// Adds up the result codes of all the steps, and the callers take a sum of 0 as success. A step
// that reports something else does not stop the ones after it.
int StoreFill(CStaticDataProcessor& store, Parsed& p)
{
    // Has to come first, since the inserts below need their tables.
    int sum = store.CreateTables(true, true);
    sum += store.InsertRoomList(p.rooms);
    for (const char* name : {"minigame_1_info", "minigame_2_info", "minigame_3_info"})
        sum += store.InsertMiniGame(p.Get<CGetInfoMiniGameInfoBase>(name)->GetMiniGameList());
    sum += store.InsertLevelList(p.Get<CGetInfoLvlList>("lvl_list")->GetLevelList());
    sum += store.InsertVipList(p.Get<CGetInfoVipList>("vip_list")->GetVipList());
    sum += store.InsertTrophyList(p.Get<CGetInfoTrophyList>("trophy_list")->GetTrophyList());
    sum += store.InsertItemList(p.Get<CGetInfoItemList>("item_list")->GetItemList());
    sum += store.InsertShopItemList(p.Get<CGetInfoShopItemList>("shop_item_list")->GetItemCateList());
    sum += store.InsertSuggestGiftList(p.Get<CGetInfoSuggestGiftList>("suggest_gift_list")->GetSuggestGiftList());
    return sum;
}

// The same tables and rows: one transaction, one prepared statement per table, values bound.
class RawFill
{
public:
    // The path is used twice: by m_schema, which only creates the tables, and by m_db, which
    // writes the rows.
    explicit RawFill(const std::string& path) : m_schema(path)
    {
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK)
        {
            // sqlite3_open normally hands back a handle even when it fails, and that handle must
            // still be closed. Setting the pointer to null afterwards makes the call operator
            // return false and turns the destructor's close into a no-op.
            sqlite3_close(m_db);
            m_db = nullptr;
            return;
        }
        // Synchronous is a setting of the connection, not of the file, so this handle has to set
        // it for itself. Doing it in the constructor keeps it out of the repeated fills.
        sqlite3_exec(m_db, "pragma journal_mode = WAL; pragma synchronous = NORMAL;", nullptr, nullptr, nullptr);
    }
    ~RawFill() { sqlite3_close(m_db); }
    // A copy would share m_db, and the second destructor would close a handle that is already
    // closed.
    RawFill(const RawFill&) = delete;
    RawFill& operator=(const RawFill&) = delete;

    // One complete fill, callable again and again on the same object. It returns true only if the
    // tables were created, each statement was prepared, each row was stepped through and the
    // commit succeeded.
    bool operator()(Parsed& p)
    {
        if (!m_db)
            return false;
        // The tables come from the store's own statements, as in the store's fill.
        if (m_schema.CreateTables(true, true) != 0)
            return false;
        // Cleared on each call, because the object lives through all iterations and an earlier
        // failure would otherwise mark later fills as failed too.
        m_failed = false;
        // Without an open transaction SQLite commits each INSERT by itself. The items and their
        // shop entries alone would then mean 4,000 commits instead of one.
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        // The id is fixed at 1, so the table has one row for the whole list and a new fill
        // replaces it.
        sqlite3_stmt* room = Prepare("INSERT OR REPLACE INTO room_list (id, json) VALUES (1, ?)");
        Text(room, 1, p.rooms);
        Step(room);
        sqlite3_finalize(room);

        // Prepared once outside both loops, so the three mini game lists share one compiled
        // statement.
        sqlite3_stmt* game =
            Prepare("INSERT OR REPLACE INTO minigame (game_id, ticket, min_lvl, max_lvl, cells_json, "
                    "rewards_json) VALUES (?, ?, ?, ?, ?, ?)");
        for (const char* name : {"minigame_1_info", "minigame_2_info", "minigame_3_info"})
            for (const auto& g : *p.Get<CGetInfoMiniGameInfoBase>(name)->GetMiniGameList())
            {
                sqlite3_bind_int(game, 1, g->GetMiniGameId());
                sqlite3_bind_int(game, 2, g->GetTicket());
                sqlite3_bind_int(game, 3, g->GetMinLevel());
                sqlite3_bind_int(game, 4, g->GetMaxLevel());
                // The cells and rewards are nested JSON and go into the row as text. The strings
                // are temporaries that end with this line, which works because Text has SQLite
                // copy them.
                Text(game, 5, g->GetJCells().toStyledString());
                Text(game, 6, g->GetJRewards().toStyledString());
                Step(game);
            }
        sqlite3_finalize(game);

        sqlite3_stmt* level =
            Prepare("INSERT OR REPLACE INTO level (lvl, title, exp, reward_gold, reward_chip, "
                    "reward_ticket) VALUES (?, ?, ?, ?, ?, ?)");
        for (const auto& l : *p.Get<CGetInfoLvlList>("lvl_list")->GetLevelList())
        {
            sqlite3_bind_int(level, 1, l->GetLevel());
            Text(level, 2, l->GetTitle());
            // Experience is bound as a 64-bit value, while the level and the rewards are plain
            // ints.
            sqlite3_bind_int64(level, 3, l->GetExp());
            sqlite3_bind_int(level, 4, l->GetRewardGold());
            sqlite3_bind_int(level, 5, l->GetRewardChip());
            sqlite3_bind_int(level, 6, l->GetRewardTicket());
            Step(level);
        }
        sqlite3_finalize(level);

        sqlite3_stmt* vip = Prepare("INSERT OR REPLACE INTO vip (vip, point, multi, gift_dur) VALUES (?, ?, ?, ?)");
        for (const auto& v : *p.Get<CGetInfoVipList>("vip_list")->GetVipList())
        {
            sqlite3_bind_int(vip, 1, v->GetVip());
            sqlite3_bind_int64(vip, 2, v->GetPoint());
            sqlite3_bind_double(vip, 3, v->GetMulti());
            sqlite3_bind_int(vip, 4, v->GetGiftDur());
            Step(vip);
        }
        sqlite3_finalize(vip);

        // The column names desc and order are SQL keywords, so they need the quotes to be read as
        // names.
        sqlite3_stmt* trophy =
            Prepare("INSERT OR REPLACE INTO trophy (tid, gamble_id, name, `desc`, `order`, "
                    "mhour_reward_type, mhour_reward_qty) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (const auto& t : *p.Get<CGetInfoTrophyList>("trophy_list")->GetTrophyList())
        {
            sqlite3_bind_int(trophy, 1, t->GetTid());
            sqlite3_bind_int(trophy, 2, t->GetGambleId());
            Text(trophy, 3, t->GetName());
            Text(trophy, 4, t->GetDesc());
            sqlite3_bind_int(trophy, 5, t->GetOrder());
            // The reward is an object of its own and is flattened into two columns, type and
            // quantity. It must be present on each trophy.
            sqlite3_bind_int(trophy, 6, t->GetMHourReward()->GetRewardType());
            sqlite3_bind_int(trophy, 7, t->GetMHourReward()->GetRewardQuantity());
            Step(trophy);
        }
        sqlite3_finalize(trophy);

        sqlite3_stmt* item =
            Prepare("INSERT OR REPLACE INTO item (item_id, item_type, name, chip_price, gold_price, "
                    "dur, ani_mode) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (const auto& i : *p.Get<CGetInfoItemList>("item_list")->GetItemList())
        {
            sqlite3_bind_int(item, 1, i->GetIid());
            sqlite3_bind_int(item, 2, i->GetType());
            Text(item, 3, i->GetName());
            sqlite3_bind_int64(item, 4, i->GetChipPrice());
            sqlite3_bind_int64(item, 5, i->GetGoldPrice());
            sqlite3_bind_int(item, 6, i->GetDur());
            sqlite3_bind_int(item, 7, i->GetAnimationMode());
            Step(item);
        }
        sqlite3_finalize(item);

        // Two statements are open at once because the loops are nested: a category row is written
        // first, then its entries, each carrying that category's id.
        sqlite3_stmt* cate = Prepare("INSERT OR REPLACE INTO shop_cate (cate_id, cate_name) VALUES (?, ?)");
        sqlite3_stmt* entry = Prepare("INSERT OR REPLACE INTO shop_item_list (cate_id, item_id, ani) VALUES (?, ?, ?)");
        for (const auto& c : *p.Get<CGetInfoShopItemList>("shop_item_list")->GetItemCateList())
        {
            sqlite3_bind_int(cate, 1, c->GetCateId());
            Text(cate, 2, c->GetCateName());
            Step(cate);
            for (const auto& e : *c->GetShopItemList())
            {
                sqlite3_bind_int(entry, 1, c->GetCateId());
                sqlite3_bind_int(entry, 2, e->GetIid());
                sqlite3_bind_int(entry, 3, e->GetAni());
                Step(entry);
            }
        }
        sqlite3_finalize(cate);
        sqlite3_finalize(entry);

        sqlite3_stmt* suggest =
            Prepare("INSERT OR REPLACE INTO suggest_gift_list (`win_min`, `win_max`, `win_mtp_min`, "
                    "`win_mtp_max`, `iid`) VALUES (?, ?, ?, ?, ?)");
        for (const auto& s : *p.Get<CGetInfoSuggestGiftList>("suggest_gift_list")->GetSuggestGiftList())
        {
            sqlite3_bind_int64(suggest, 1, s->GetWinMin());
            sqlite3_bind_int64(suggest, 2, s->GetWinMax());
            sqlite3_bind_double(suggest, 3, s->GetWinMtpMin());
            sqlite3_bind_double(suggest, 4, s->GetWinMtpMax());
            sqlite3_bind_int(suggest, 5, s->GetIid());
            Step(suggest);
        }
        sqlite3_finalize(suggest);
        // The commit stands first in the condition so that it runs even after a failed row. If it
        // were skipped, the transaction would stay open and the next call's BEGIN would fail.
        return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && !m_failed;
    }

private:
    // On failure the statement stays null and m_failed is set. The caller can carry on: stepping a
    // null statement returns an error code, and finalizing one does nothing.
    sqlite3_stmt* Prepare(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK)
            m_failed = true;
        return s;
    }
    static void Text(sqlite3_stmt* s, int i, const std::string& v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns, so callers may
        // pass temporaries. The length is in bytes, and parameter numbers start at 1.
        sqlite3_bind_text(s, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void Step(sqlite3_stmt* s)
    {
        // An INSERT returns no rows, so SQLITE_DONE is the one result that means success.
        if (sqlite3_step(s) != SQLITE_DONE)
            m_failed = true;
        // Makes the statement ready for the next row. A reset keeps the bound values, so each row
        // has to bind all of its columns or it would inherit the previous row's.
        sqlite3_reset(s);
    }

    CStaticDataProcessor m_schema;
    sqlite3* m_db = nullptr;
    // Set by Prepare and Step and read once at the end of a fill, so the row loops need no error
    // handling of their own.
    bool m_failed = false;
};

void BM_StaticStoreFill(benchmark::State& state)
{
    // Fetched before the loop so that the first call, which builds and parses the reply, is not
    // timed.
    Parsed& p = Reply();
    CStaticDataProcessor store(BenchFile("static.db"));
    for (auto _ : state)
        if (StoreFill(store, p) != 0)
            state.SkipWithError("fill failed");
    // Checked once, outside the timing: reading 2,000 items back is not part of the fill.
    state.counters["items"] = static_cast<double>(store.GetItemList()->size());
}
BENCHMARK(BM_StaticStoreFill)->Unit(benchmark::kMillisecond);

void BM_StaticRawSqliteFill(benchmark::State& state)
{
    Parsed& p = Reply();
    // The connection is opened once and reused, so the iterations measure filling and not opening.
    RawFill fill(BenchFile("raw.db"));
    for (auto _ : state)
        if (!fill(p))
            state.SkipWithError("fill failed");
}
BENCHMARK(BM_StaticRawSqliteFill)->Unit(benchmark::kMillisecond);

// The two fills side by side in one run, each on its own file.
void BM_PairStaticFillStoreVsSqlite(benchmark::State& state)
{
    Parsed& p = Reply();
    CStaticDataProcessor store(BenchFile("pair-static.db"));
    RawFill raw(BenchFile("pair-raw.db"));
    benchpair::Run(
        state, [&] { return StoreFill(store, p) == 0; }, [&] { return raw(p); });
    // Result codes of 0 do not show that the rows can be read back, so the count is compared after
    // the timing is over.
    if (store.GetItemList()->size() != static_cast<std::size_t>(kItems))
        state.SkipWithError("the store did not hold every item");
}
// The reported time is the one set by hand for each iteration rather than the length of the loop
// body, and the library keeps iterating until about a second of it has been gathered.
BENCHMARK(BM_PairStaticFillStoreVsSqlite)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
