// Friend-list flattening of a long Facebook answer, and reading a long cross-sell campaign list.
#include <benchmark/benchmark.h>

#include "QVApp/XSEngine/XSEngine_android.h"
#include "QVFramework/facebook/CQVFBJava2Cpp.h"

#include <json/json.h>

#include <string>

namespace {

// Writes n friends as compact JSON text. Friend 3 gets id "100000000003", name "Friend 3" and
// installed false, as only even numbers are installed. The picture address and the town sit in
// nested objects, so flattening has several levels to walk.
std::string FriendsJson(int n)
{
    Json::Value list(Json::arrayValue);
    for (int i = 0; i < n; ++i)
    {
        Json::Value f(Json::objectValue);
        f["id"] = std::to_string(100000000000LL + i);
        f["name"] = "Friend " + std::to_string(i);
        f["installed"] = i % 2 == 0;
        f["picture"]["data"]["url"] = "http://pics.example.invalid/" + std::to_string(i) + ".jpg";
        f["location"]["name"] = "Town";
        list.append(f);
    }
    return Json::FastWriter().write(list);
}

// FriendListFromJson is given text, so each iteration pays for whatever reading of the JSON it
// does as well as the flattening.
void BM_FriendListFlattening(benchmark::State& state)
{
    const std::string json = FriendsJson(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(QVFramework::FriendListFromJson(json));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FriendListFlattening)->Arg(100)->Arg(1000);

// Unlike the friend list, the campaigns are passed as ready JSON values, so no text parsing is
// timed.
void BM_CampaignListReading(benchmark::State& state)
{
    Json::Value list(Json::arrayValue);
    for (int i = 0; i < state.range(0); ++i)
    {
        Json::Value c(Json::objectValue);
        // Numbers are stored as strings: campaign 7 has amount "7" and cam_name "text-7".
        for (const char* key : {"cam_id", "app_id", "tapp_id", "custom_type", "custom_id", "amount", "place_id"})
            c[key] = std::to_string(i);
        for (const char* key : {"cam_name", "cam_desc", "cam_img", "tapp_img", "link", "app_store_id", "ref_id", "ref_code"})
            c[key] = "text-" + std::to_string(i);
        c["tapp_status"] = "a";
        list.append(c);
    }
    // One iteration reads the whole list, so the item count is iterations times list length.
    for (auto _ : state)
        for (Json::ArrayIndex i = 0; i < list.size(); ++i)
            benchmark::DoNotOptimize(QVFramework::XSEngine_android::parseCampaign(list[i]));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CampaignListReading)->Arg(200);

} // namespace
