// Building a game-server request and reading its reply: what a worker does around every post.
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/action/user/CActionUserLikeFriend.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

using namespace QVTemplate::server;
using namespace QVTemplate::storage;

namespace {

// Only the token key is ever read here.
class TokenOnlyStore : public QVFramework::IQVUserDefault
{
public:
    bool GetInt(const int&, int&) override { return false; }
    bool SetInt(const int&, const int&) override { return false; }
    bool GetDouble(const int&, double&) override { return false; }
    bool SetDouble(const int&, const double&) override { return false; }
    // Returns a fixed token without touching a disk, which keeps store latency out of the request
    // figures. For another key it returns false and leaves value as it was, and the remaining
    // methods also return false.
    bool GetString(const int& key, std::string& value) override
    {
        if (key != QVFramework::eUSERDEFAULT_TOKEN)
            return false;
        value = "0123456789abcdef0123456789abcdef";
        return true;
    }
    bool SetString(const int&, const std::string&) override { return false; }
    bool GetInt64(const int&, long long&) override { return false; }
    bool SetInt64(const int&, const long long&) override { return false; }
    bool GetUInt64(const int&, unsigned long long&) override { return false; }
    bool SetUInt64(const int&, const unsigned long long&) override { return false; }
    bool GetBool(const int&, bool&) override { return false; }
    bool SetBool(const int&, const bool&) override { return false; }
};

// A query that does next to nothing: it asks with an empty array under its own name and only looks
// at the size of its answer. What is left in the timing is mainly the envelope's work.
class Query : public CQVServerDataGetInfo
{
public:
    explicit Query(std::string n) : m_name(std::move(n)) {}
    std::string GetName() const override { return m_name; }
    void PopulateRequest(Json::Value& getinfo) override { getinfo[m_name] = Json::Value(Json::arrayValue); }
    bool ProcessResponse(Json::Value& reply) override
    {
        benchmark::DoNotOptimize(reply.size());
        return true;
    }

private:
    std::string m_name;
};

// The envelope's diagnostics go to standard output; keep them out of the figures.
struct QuietStdout
{
    QuietStdout()
    {
        // Flushed before the switch, so that text already buffered still reaches the real output.
        std::fflush(stdout);
        // Keeps a second descriptor for the real output, the only way back to it once descriptor 1
        // is replaced.
        saved = dup(1);
        std::FILE* null = std::fopen("/dev/null", "w");
        dup2(fileno(null), 1);
        // Closes only the extra descriptor; descriptor 1 is a duplicate and stays open on
        // /dev/null.
        std::fclose(null);
    }
    ~QuietStdout()
    {
        // Has to run before descriptor 1 is restored: diagnostics still in the buffer go to
        // /dev/null, where a later flush would print them among the results.
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }
    int saved;
};

// Builds the envelope both benchmarks use: one action with 20 ids and four named queries. The ids
// start at 5000000000, beyond 32 bits.
Poco::AutoPtr<CQVServerData> Envelope()
{
    Poco::AutoPtr<CQVServerData> e(new CQVServerData());
    std::vector<long long> ids;
    for (int i = 0; i < 20; ++i)
        ids.push_back(5000000000LL + i);
    e->SetAction(new CActionUserLikeFriend(ids, 2, 5, 7000000001LL, 8000000000LL));
    for (const char* n : {"user_info", "user_friend_cnt", "user_friend_request_cnt", "news_list"})
    {
        Poco::SharedPtr<CQVServerDataGetInfo> q(new Query(n));
        e->AddGetInfo(q);
    }
    return e;
}

// The token store is installed before the first ProcessRequest. The envelope is built once and the
// same one is processed in each iteration, so its construction is not timed.
void BM_EnvelopeBuildRequest(benchmark::State& state)
{
    CQVServerData::SetUserDefaultStore(new TokenOnlyStore());
    Poco::AutoPtr<CQVServerData> e = Envelope();
    // Declared after the set-up and destroyed when the function returns, so standard output is
    // silent only during the run.
    QuietStdout quiet;
    for (auto _ : state)
    {
        e->ProcessRequest();
        benchmark::DoNotOptimize(e->GetRequestMap().size());
    }
}
BENCHMARK(BM_EnvelopeBuildRequest);

// The argument is the number of news items; comparing 10 with 200 separates the cost per item from
// the fixed cost of a reply. Of the four queries in the envelope, this reply answers news_list and
// user_info.
void BM_EnvelopeReadReply(benchmark::State& state)
{
    std::string body = R"({"suc":1,"salt":"","srv_ver":1,"med_ver":1,"data_ver":1,"item_ver":1,"srv_ts":1,)"
                       R"("game_id":8000000000,"gtid":5,"apid":9,"seat_order":[1,2,3,4],"getinfo":{"news_list":[)";
    for (int i = 0; i < state.range(0); ++i)
        body += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i) + R"(,"title":"Weekend chips bonus","body":"Play at any table this weekend"})";
    // Closes the news_list array, adds user_info, then closes user_info, getinfo and the reply in
    // that order.
    body += R"(],"user_info":{"uid":5000000000,"name":"Ann"}}})";
    Poco::AutoPtr<CQVServerData> e = Envelope();
    // Sets a join action in place of the like action that Envelope gave it, before any reply is
    // read.
    e->SetAction(new CActionGameJoin(2, 5, 7000000001LL, true));
    QuietStdout quiet;
    for (auto _ : state)
        benchmark::DoNotOptimize(e->ProcessResponse(body));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_EnvelopeReadReply)->Arg(10)->Arg(200);

} // namespace
