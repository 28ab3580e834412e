// Filling static.db from a static-data reply of realistic size (the game world's catalogue with
// 2,000 items) through the store, against the same rows inserted with one prepared statement
// per table in one transaction through the sqlite3 C API.
#include <benchmark/benchmark.h>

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

const int kItems = 2000;

// The world's static data with its item list grown to kItems, each item also a shop entry.
std::string ScaledReply()
{
    const Json::Value c = testserver::GameWorldCatalogue();
    Json::Value reply;
    reply["suc"] = 1;
    reply["salt"] = "";
    Json::Value& g = reply["getinfo"];
    for (const char* name : {"lvl_list", "vip_list", "suggest_gift_list"})
        g[name] = c[name];
    g["trophy_list"] = c["trophies"];
    g["room_list"] = c["rooms"];
    g["minigame_1_info"] = c["minigames"]["1"];
    g["minigame_2_info"] = c["minigames"]["2"];
    g["minigame_3_info"] = c["minigames"]["3"];
    Json::Value items(Json::arrayValue);
    Json::Value shop = c["shop_item_list"];
    for (int i = 0; i < kItems; ++i)
    {
        Json::Value item = c["item_list"][i % c["item_list"].size()];
        item["iid"] = i + 1;
        item["name"] = "Gift " + std::to_string(i + 1);
        items.append(item);
        Json::Value entry;
        entry["iid"] = i + 1;
        entry["ani"] = i % 3;
        shop[i % shop.size()]["list"].append(entry);
    }
    g["item_list"] = items;
    g["shop_item_list"] = shop;
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    return Json::writeString(w, reply);
}

struct Parsed
{
    Poco::AutoPtr<QVTemplate::server::CQVServerData> data;
    std::string rooms;

    template <class Q> Poco::SharedPtr<Q> Get(const std::string& name)
    {
        return data->GetGetInfoMap()[name].cast<Q>();
    }
};

Parsed& Reply()
{
    static Parsed parsed = []
    {
        QVTemplate::server::CGeneralAPI api;
        Parsed p;
        QVTemplate::server::CQVServerCommunicatorPtr c = api.GetStaticData(0, true, true, {2});
        c->GetServerData()->ProcessResponse(ScaledReply());
        p.data = c->GetServerData();
        p.rooms = p.Get<CGetInfoRoomList>("room_list")->GetResponse().toStyledString();
        return p;
    }();
    return parsed;
}

std::string BenchFile(const char* name)
{
    static const std::string dir = []
    {
        std::string d = Poco::TemporaryFile::tempName() + "-bench-static";
        Poco::File(d).createDirectories();
        Poco::TemporaryFile::registerForDeletion(d);
        return d;
    }();
    return dir + "/" + name;
}

void BM_StaticStoreFill(benchmark::State& state)
{
    Parsed& p = Reply();
    CStaticDataProcessor store(BenchFile("static.db"));
    std::size_t rows = 0;
    for (auto _ : state)
    {
        int sum = store.CreateTables(true, true);
        sum += store.InsertRoomList(p.rooms);
        for (const char* name : {"minigame_1_info", "minigame_2_info", "minigame_3_info"})
            sum += store.InsertMiniGame(p.Get<CGetInfoMiniGameInfoBase>(name)->GetMiniGameList());
        sum += store.InsertLevelList(p.Get<CGetInfoLvlList>("lvl_list")->GetLevelList());
        sum += store.InsertVipList(p.Get<CGetInfoVipList>("vip_list")->GetVipList());
        sum += store.InsertTrophyList(p.Get<CGetInfoTrophyList>("trophy_list")->GetTrophyList());
        sum += store.InsertItemList(p.Get<CGetInfoItemList>("item_list")->GetItemList());
        sum += store.InsertShopItemList(p.Get<CGetInfoShopItemList>("shop_item_list")->GetItemCateList());
        sum += store.InsertSuggestGiftList(
            p.Get<CGetInfoSuggestGiftList>("suggest_gift_list")->GetSuggestGiftList());
        if (sum != 0)
            state.SkipWithError("fill failed");
        rows = store.GetItemList()->size();
    }
    state.counters["items"] = static_cast<double>(rows);
}
BENCHMARK(BM_StaticStoreFill)->Unit(benchmark::kMillisecond);

// The same tables and rows: one transaction, one prepared statement per table, values bound.
void BM_StaticRawSqliteFill(benchmark::State& state)
{
    Parsed& p = Reply();
    sqlite3* db = nullptr;
    if (sqlite3_open(BenchFile("raw.db").c_str(), &db) != SQLITE_OK)
    {
        state.SkipWithError("open failed");
        return;
    }
    sqlite3_exec(db, "pragma journal_mode = WAL; pragma synchronous = FULL;", nullptr, nullptr, nullptr);
    CStaticDataProcessor schema(BenchFile("raw.db"));
    auto prepare = [db](const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        return s;
    };
    auto text = [](sqlite3_stmt* s, int i, const std::string& v)
    { sqlite3_bind_text(s, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT); };
    auto run = [](sqlite3_stmt* s)
    {
        sqlite3_step(s);
        sqlite3_reset(s);
    };
    for (auto _ : state)
    {
        schema.CreateTables(true, true);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* room = prepare("INSERT OR REPLACE INTO room_list (id, json) VALUES (1, ?)");
        text(room, 1, p.rooms);
        run(room);
        sqlite3_finalize(room);

        sqlite3_stmt* game =
            prepare("INSERT OR REPLACE INTO minigame (game_id, ticket, min_lvl, max_lvl, cells_json, "
                    "rewards_json) VALUES (?, ?, ?, ?, ?, ?)");
        for (const char* name : {"minigame_1_info", "minigame_2_info", "minigame_3_info"})
            for (const auto& g : *p.Get<CGetInfoMiniGameInfoBase>(name)->GetMiniGameList())
            {
                sqlite3_bind_int(game, 1, g->GetMiniGameId());
                sqlite3_bind_int(game, 2, g->GetTicket());
                sqlite3_bind_int(game, 3, g->GetMinLevel());
                sqlite3_bind_int(game, 4, g->GetMaxLevel());
                text(game, 5, g->GetJCells().toStyledString());
                text(game, 6, g->GetJRewards().toStyledString());
                run(game);
            }
        sqlite3_finalize(game);

        sqlite3_stmt* level =
            prepare("INSERT OR REPLACE INTO level (lvl, title, exp, reward_gold, reward_chip, "
                    "reward_ticket) VALUES (?, ?, ?, ?, ?, ?)");
        for (const auto& l : *p.Get<CGetInfoLvlList>("lvl_list")->GetLevelList())
        {
            sqlite3_bind_int(level, 1, l->GetLevel());
            text(level, 2, l->GetTitle());
            sqlite3_bind_int64(level, 3, l->GetExp());
            sqlite3_bind_int(level, 4, l->GetRewardGold());
            sqlite3_bind_int(level, 5, l->GetRewardChip());
            sqlite3_bind_int(level, 6, l->GetRewardTicket());
            run(level);
        }
        sqlite3_finalize(level);

        sqlite3_stmt* vip =
            prepare("INSERT OR REPLACE INTO vip (vip, point, multi, gift_dur) VALUES (?, ?, ?, ?)");
        for (const auto& v : *p.Get<CGetInfoVipList>("vip_list")->GetVipList())
        {
            sqlite3_bind_int(vip, 1, v->GetVip());
            sqlite3_bind_int64(vip, 2, v->GetPoint());
            sqlite3_bind_double(vip, 3, v->GetMulti());
            sqlite3_bind_int(vip, 4, v->GetGiftDur());
            run(vip);
        }
        sqlite3_finalize(vip);

        sqlite3_stmt* trophy =
            prepare("INSERT OR REPLACE INTO trophy (tid, gamble_id, name, `desc`, `order`, "
                    "mhour_reward_type, mhour_reward_qty) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (const auto& t : *p.Get<CGetInfoTrophyList>("trophy_list")->GetTrophyList())
        {
            sqlite3_bind_int(trophy, 1, t->GetTid());
            sqlite3_bind_int(trophy, 2, t->GetGambleId());
            text(trophy, 3, t->GetName());
            text(trophy, 4, t->GetDesc());
            sqlite3_bind_int(trophy, 5, t->GetOrder());
            sqlite3_bind_int(trophy, 6, t->GetMHourReward()->GetRewardType());
            sqlite3_bind_int(trophy, 7, t->GetMHourReward()->GetRewardQuantity());
            run(trophy);
        }
        sqlite3_finalize(trophy);

        sqlite3_stmt* item =
            prepare("INSERT OR REPLACE INTO item (item_id, item_type, name, chip_price, gold_price, "
                    "dur, ani_mode) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (const auto& i : *p.Get<CGetInfoItemList>("item_list")->GetItemList())
        {
            sqlite3_bind_int(item, 1, i->GetIid());
            sqlite3_bind_int(item, 2, i->GetType());
            text(item, 3, i->GetName());
            sqlite3_bind_int64(item, 4, i->GetChipPrice());
            sqlite3_bind_int64(item, 5, i->GetGoldPrice());
            sqlite3_bind_int(item, 6, i->GetDur());
            sqlite3_bind_int(item, 7, i->GetAnimationMode());
            run(item);
        }
        sqlite3_finalize(item);

        sqlite3_stmt* cate = prepare("INSERT OR REPLACE INTO shop_cate (cate_id, cate_name) VALUES (?, ?)");
        sqlite3_stmt* entry =
            prepare("INSERT OR REPLACE INTO shop_item_list (cate_id, item_id, ani) VALUES (?, ?, ?)");
        for (const auto& c : *p.Get<CGetInfoShopItemList>("shop_item_list")->GetItemCateList())
        {
            sqlite3_bind_int(cate, 1, c->GetCateId());
            text(cate, 2, c->GetCateName());
            run(cate);
            for (const auto& e : *c->GetShopItemList())
            {
                sqlite3_bind_int(entry, 1, c->GetCateId());
                sqlite3_bind_int(entry, 2, e->GetIid());
                sqlite3_bind_int(entry, 3, e->GetAni());
                run(entry);
            }
        }
        sqlite3_finalize(cate);
        sqlite3_finalize(entry);

        sqlite3_stmt* suggest =
            prepare("INSERT OR REPLACE INTO suggest_gift_list (`win_min`, `win_max`, `win_mtp_min`, "
                    "`win_mtp_max`, `iid`) VALUES (?, ?, ?, ?, ?)");
        for (const auto& s : *p.Get<CGetInfoSuggestGiftList>("suggest_gift_list")->GetSuggestGiftList())
        {
            sqlite3_bind_int64(suggest, 1, s->GetWinMin());
            sqlite3_bind_int64(suggest, 2, s->GetWinMax());
            sqlite3_bind_double(suggest, 3, s->GetWinMtpMin());
            sqlite3_bind_double(suggest, 4, s->GetWinMtpMax());
            sqlite3_bind_int(suggest, 5, s->GetIid());
            run(suggest);
        }
        sqlite3_finalize(suggest);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_StaticRawSqliteFill)->Unit(benchmark::kMillisecond);

} // namespace
