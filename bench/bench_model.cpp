// Reply parsing of the getinfo queries: the start's static-data bundle and a long friend list.
#include <benchmark/benchmark.h>

#include "QVTemplate/server/api/CGeneralAPI.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendList.h"
#include "testserver/GameWorld.h"

namespace {

// Assembles the reply from the test server's catalogue. Five sections keep their names, while
// trophies, rooms and the three minigames are stored under the names the reply uses. The catalogue
// is const, so a name it lacks would give null here, not a new entry.
std::string StaticDataReply()
{
    const Json::Value c = testserver::GameWorldCatalogue();
    Json::Value reply;
    reply["suc"] = 1;
    reply["salt"] = "";
    Json::Value& g = reply["getinfo"];
    for (const char* name : {"lvl_list", "vip_list", "item_list", "shop_item_list", "suggest_gift_list"})
        g[name] = c[name];
    g["trophy_list"] = c["trophies"];
    g["room_list"] = c["rooms"];
    g["minigame_1_info"] = c["minigames"]["1"];
    g["minigame_2_info"] = c["minigames"]["2"];
    g["minigame_3_info"] = c["minigames"]["3"];
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    return Json::writeString(w, reply);
}

// The query object is made anew for each iteration, so its construction is timed along with the
// parsing; the body is built once beforehand.
void BM_StaticDataReply(benchmark::State& state)
{
    const std::string body = StaticDataReply();
    QVTemplate::server::CGeneralAPI api;
    for (auto _ : state)
    {
        auto c = api.GetStaticData(0, true, true, {2});
        benchmark::DoNotOptimize(c->GetServerData()->ProcessResponse(body));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_StaticDataReply);

void BM_FriendList(benchmark::State& state)
{
    Json::Value list(Json::arrayValue);
    for (int i = 0; i < state.range(0); ++i)
    {
        Json::Value f;
        // Starts at 2^32, so no pid fits in 32 bits. The last of 1000 friends has level 49, chip
        // 999000, on 1 and vip 3.
        f["pid"] = static_cast<Json::Int64>(4294967296LL + i);
        f["name"] = "Player " + std::to_string(i);
        f["fbid"] = Json::Value();
        f["pic_file"] = 0;
        f["lvl"] = i % 50;
        f["chip"] = static_cast<Json::Int64>(1000LL * i);
        f["on"] = i % 2;
        f["vip"] = i % 4;
        f["playing"]["gamble_id"] = 2;
        f["playing"]["room_id"] = 1;
        f["playing"]["table_id"] = i;
        list.append(f);
    }
    for (auto _ : state)
    {
        // A new query each time, so no iteration starts with the friends of the one before.
        QVTemplate::storage::CGetInfoUserFriendList q(0);
        q.ProcessResponse(list);
        benchmark::DoNotOptimize(q.GetFriendList()->size());
    }
    // Counts friends, not iterations, so the rate stays comparable if Arg changes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FriendList)->Arg(1000);

} // namespace
