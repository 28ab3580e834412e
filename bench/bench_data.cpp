// JSON binding against the bare parse, and user-default store latency.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/SharedPtr.h>
#include <json/json.h>

#include "DIDoruduzorOru/common/CJsonObject.h"
#include "QVFramework/userdefault/CQVUserDefault.h"
#include "keystore/KeyStore.h"
#include "PairTiming.h"

namespace {

using DIDoruduzorOru::common::CJsonObject;

// A seat-like record: the mix of members the table messages carry.
class CBenchSeat : public CJsonObject
{
public:
    // The JSON keys bound here have to match the ones SeatsText writes. SeatsText puts pid in
    // quotes while SetPid takes a long long, so the sample has a member whose JSON type differs
    // from its C++ type. The other numbers are written bare.
    CBenchSeat()
    {
        AddAttribute(this, "pid", &CBenchSeat::SetPid);
        AddAttribute(this, "name", &CBenchSeat::SetName);
        AddAttribute(this, "chip", &CBenchSeat::SetChip);
        AddAttribute(this, "seat", &CBenchSeat::SetSeat);
        AddAttribute(this, "level", &CBenchSeat::SetLevel);
        AddAttribute(this, "is_viewer", &CBenchSeat::SetViewer);
        AddAttribute(this, "fbid", &CBenchSeat::SetFbId);
        AddSimpleArrayAttribute(this, "cards", &CBenchSeat::AddCard);
    }
    void SetPid(const long long& v) { pid = v; }
    void SetName(const std::string& v) { name = v; }
    void SetChip(const long long& v) { chip = v; }
    void SetSeat(const int& v) { seat = v; }
    void SetLevel(const int& v) { level = v; }
    void SetViewer(const bool& v) { viewer = v; }
    void SetFbId(const std::string& v) { fbid = v; }
    // Appends and never clears, so a record is good for one mapping; mapping into it twice would
    // leave both sets of cards.
    void AddCard(const int& v) { cards.push_back(v); }

    long long pid = 0;
    std::string name;
    long long chip = 0;
    int seat = 0;
    int level = 0;
    bool viewer = false;
    std::string fbid;
    std::vector<int> cards;
};

class CBenchTable : public CJsonObject
{
public:
    // MakeSeat supplies an empty record for an array element and AddSeat stores it. Both are
    // member functions of this table, so the binding is made on the instance being constructed.
    CBenchTable() { AddArrayAttribute(this, "seats", &CBenchTable::AddSeat, &CBenchTable::MakeSeat, true); }
    void AddSeat(const Poco::SharedPtr<CBenchSeat>& s) { seats.push_back(s); }
    // The raw pointer turns into a Poco::SharedPtr on return, which then owns the record.
    Poco::SharedPtr<CBenchSeat> MakeSeat() { return new CBenchSeat; }
    // Grows with each mapping and is never emptied, which is why the benchmarks build a new table
    // per iteration and why the pair can test for exactly 1000 entries.
    std::vector<Poco::SharedPtr<CBenchSeat>> seats;
};

// Builds the text on the first call and returns the same string by reference afterwards. Callers
// fetch it before their timed loop, so the building stays out of the figures.
const std::string& SeatsText()
{
    static const std::string text = [] {
        std::ostringstream out;
        out << "{\"seats\": [";
        for (int i = 0; i < 1000; ++i)
        {
            // For i = 8 this gives pid "100000000008", chip 98760, seat 1, level 8, is_viewer
            // false, fbid "10008" and cards 8 and 21. The modulo wraps the second card: i = 45
            // gives 45 and 6. The pids need more than 32 bits, hence the LL constant. The comma
            // goes before each record except the first.
            out << (i ? "," : "") << "{\"pid\": \"" << (100000000000LL + i) << "\", \"name\": \"Player " << i
                << "\", \"chip\": " << (i * 12345LL) << ", \"seat\": " << (i % 7) << ", \"level\": " << (i % 90)
                << ", \"is_viewer\": " << (i % 2 ? "true" : "false") << ", \"fbid\": \"1000" << i
                << "\", \"cards\": [" << (i % 52) << "," << ((i + 13) % 52) << "]}";
        }
        out << "]}";
        return out.str();
    }();
    return text;
}

// The returned value holds its own copy of the data, so it does not depend on the text or on the
// reader, which is gone by then.
Json::Value ParseText(const std::string& text)
{
    // Static so that the default settings are set up once; a new reader per call is still part of
    // the measured parse.
    static Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    return root;
}

void BM_JsonParse1000Records(benchmark::State& state)
{
    const std::string& text = SeatsText();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseText(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParse1000Records)->Unit(benchmark::kMicrosecond);

// The text is parsed once ahead of the loop, so this times the binding alone. Read it with
// BM_JsonParse1000Records, which times the other half, and BM_JsonParseAndMap1000Records, which
// does both steps.
void BM_JsonMap1000Records(benchmark::State& state)
{
    const Json::Value root = ParseText(SeatsText());
    for (auto _ : state)
    {
        // Created and destroyed inside the loop: the time includes allocating and freeing the 1000
        // records. A table kept across iterations would gather 1000 more seats each time.
        CBenchTable table;
        benchmark::DoNotOptimize(table.Map(root).GetFinalReturnCode());
    }
}
BENCHMARK(BM_JsonMap1000Records)->Unit(benchmark::kMicrosecond);

void BM_JsonParseAndMap1000Records(benchmark::State& state)
{
    const std::string& text = SeatsText();
    for (auto _ : state)
    {
        CBenchTable table;
        benchmark::DoNotOptimize(table.Map(ParseText(text)).GetFinalReturnCode());
    }
}
BENCHMARK(BM_JsonParseAndMap1000Records)->Unit(benchmark::kMicrosecond);

// What the client does with a reply (parse, then map into records) against the bare parse.
void BM_PairJsonMapVsParse(benchmark::State& state)
{
    const std::string& text = SeatsText();
    benchpair::Run(
        state,
        [&] {
            CBenchTable table;
            // Both conditions must hold: a non-negative return code and all 1000 seats. A mapping
            // that stopped halfway would look fast, so it ends the run with an error instead. The
            // table is destroyed before the lambda returns to the clock, so freeing the records
            // counts as part of the path.
            const bool ok = table.Map(ParseText(text)).GetFinalReturnCode() >= 0 && table.seats.size() == 1000;
            benchmark::DoNotOptimize(table.seats.data());
            return ok;
        },
        [&] {
            const Json::Value root = ParseText(text);
            benchmark::DoNotOptimize(&root);
            // The same 1000-record check as in the path. As root is const, the look-up cannot
            // insert a missing "seats" member; it would yield null with size 0 and fail the run.
            return root["seats"].size() == 1000;
        });
}
BENCHMARK(BM_PairJsonMapVsParse)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One store in a fresh directory for the whole run.
QVFramework::CQVUserDefault& Store()
{
    // mkdtemp overwrites the X characters in place, so it needs the string's own writable buffer,
    // not a literal. A new directory keeps values from an earlier run out of this one.
    static std::string dir = [] {
        std::string pattern = Poco::Path::temp() + "felthaven-bench-XXXXXX";
        return std::string(mkdtemp(&pattern[0]));
    }();
    static QVFramework::CQVUserDefault* store = [] {
        // The key directory is set before the store is constructed, and both sit under the same
        // temporary directory.
        keystore::KeyStore::SetDirectory(dir + "/keys");
        auto* s = new QVFramework::CQVUserDefault(dir + "/UserDefault.db", "");
        // Seeds the two keys that the read benchmarks ask for, so they time a read of a stored
        // value. The store then stays open until the process ends and is shared by the four
        // benchmarks below.
        s->SetInt(12, 1);
        s->SetString(QVFramework::eUSERDEFAULT_TOKEN, "bench-token-0123456789abcdef");
        return s;
    }();
    return *store;
}

// Key 12 was seeded through SetInt with 1 and is read back here as a bool.
void BM_UserDefaultGetBool(benchmark::State& state)
{
    auto& store = Store();
    bool music = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetBool(12, music));
}
BENCHMARK(BM_UserDefaultGetBool);

void BM_UserDefaultGetToken(benchmark::State& state)
{
    auto& store = Store();
    std::string token;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetString(QVFramework::eUSERDEFAULT_TOKEN, token));
}
BENCHMARK(BM_UserDefaultGetToken);

// Key 24 is separate from the seeded key 12, so these writes leave the value BM_UserDefaultGetBool
// reads alone. The number goes up each time, so no write within a run repeats the value before it.
void BM_UserDefaultSetInt(benchmark::State& state)
{
    auto& store = Store();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.SetInt(24, ++i));
}
BENCHMARK(BM_UserDefaultSetInt)->Unit(benchmark::kMicrosecond);

// Overwrites the token that Store seeded. It is registered after BM_UserDefaultGetToken, so in the
// default order that one still reads the seeded text. Each token is different ("token-1",
// "token-2"), and putting the string together is inside the timed part.
void BM_UserDefaultSetSealedToken(benchmark::State& state)
{
    auto& store = Store();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.SetString(QVFramework::eUSERDEFAULT_TOKEN, "token-" + std::to_string(++i)));
}
BENCHMARK(BM_UserDefaultSetSealedToken)->Unit(benchmark::kMicrosecond);

} // namespace
