// Reading table socket frames (done on the render thread) and copying the table state for the view.
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/transaction/message/CBJGameActionMsg.h"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Fixture(const std::string& name)
{
    // The directory is a string fixed at compile time, so the source tree has to be in place when
    // the benchmark runs. A file that cannot be opened gives an empty string.
    std::ifstream in(std::string(FELTHAVEN_SOURCE_DIR) + "/tests/tabledata/fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_MapDealFrame(benchmark::State& state)
{
    Json::Value json;
    // Parsed once before the loop, so the timing covers creating and mapping the message but not
    // reading JSON.
    Json::Reader().parse(Fixture("game_action_deal.json"), json);
    for (auto _ : state)
    {
        Poco::AutoPtr<blackjack::transaction::CBJGameActionMsg> msg(new blackjack::transaction::CBJGameActionMsg());
        benchmark::DoNotOptimize(msg->Map(json).GetFinalReturnCode());
    }
}
BENCHMARK(BM_MapDealFrame);

void BM_CloneFullTable(benchmark::State& state)
{
    blackjack::storage::CBJGameInfo info;
    // Five players with two hands of four cards each make 40 cards to copy.
    for (long long id = 1; id <= 5; ++id)
    {
        Poco::SharedPtr<blackjack::storage::CBJPlayer> p(new blackjack::storage::CBJPlayer());
        p->SetPlayerId(id);
        for (int h = 0; h < 2; ++h)
        {
            Poco::SharedPtr<blackjack::storage::CBJCards> hand(new blackjack::storage::CBJCards());
            for (int c = 1; c <= 4; ++c)
                hand->AddCard(c + h * 13);
            p->AddOneHandofCards(hand);
        }
        info.AddPlayer(p);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(info.Clone());
}
BENCHMARK(BM_CloneFullTable);

} // namespace
