#include "testserver/FaultPlan.h"

#include "testserver/GameApi.h"
#include "testserver/TableEmulator.h"

#include <Poco/NumberParser.h>

namespace testserver {

namespace {

const char* const kTableKinds[] = {"txn-drop",   "txn-duplicate",   "txn-reorder",  "txn-repeat", "txn-late",
                                   "player-txn-drop", "socket-close", "refuse", "out-of-sync"};

bool HttpStatus(const std::string& kind, int& status)
{
    return kind.size() == 8 && kind.compare(0, 5, "http-") == 0 && Poco::NumberParser::tryParse(kind.substr(5), status) &&
           status >= 400 && status <= 599;
}

} // namespace

bool FaultPlan::IsHttp(const std::string& kind)
{
    int status = 0;
    return HttpStatus(kind, status) || kind == "failure" || kind == "non-json" || kind == "salt" || kind == "stall" ||
           kind == "drop";
}

bool FaultPlan::Add(const std::string& spec, std::string& error)
{
    Fault f;
    std::string rest = spec;
    const size_t at = rest.rfind('@');
    if (at != std::string::npos)
    {
        if (!Poco::NumberParser::tryParse(rest.substr(at + 1), f.every) || f.every < 1)
        {
            error = "'" + spec + "': the rate after @ is a whole number above 0";
            return false;
        }
        rest.erase(at);
        f.count = -1;
    }
    const size_t star = rest.rfind('*');
    if (star != std::string::npos)
    {
        if (!Poco::NumberParser::tryParse(rest.substr(star + 1), f.count) || f.count == 0 || f.count < -1)
        {
            error = "'" + spec + "': the count after * is a whole number above 0, or -1";
            return false;
        }
        rest.erase(star);
    }
    const size_t colon = rest.find(':');
    f.kind = rest.substr(0, colon);
    if (colon != std::string::npos)
        f.target = rest.substr(colon + 1);
    bool table = false;
    for (const char* k : kTableKinds)
        table = table || f.kind == k;
    if (!table && !IsHttp(f.kind))
    {
        error = "'" + spec + "': no such fault";
        return false;
    }
    if ((f.kind == "refuse" || f.kind == "out-of-sync") && f.target.empty())
    {
        error = "'" + spec + "': which action is refused (refuse:bj_set_bet)";
        return false;
    }
    m_faults.push_back(f);
    return true;
}

void FaultPlan::InstallHttp(GameApi& api) const
{
    for (const Fault& f : m_faults)
    {
        if (!IsHttp(f.kind))
            continue;
        GameApi::Misbehaviour m;
        int status = 0;
        if (HttpStatus(f.kind, status))
        {
            m.kind = GameApi::Misbehaviour::kHttpError;
            m.status = status;
        }
        else if (f.kind == "failure")
            m.kind = GameApi::Misbehaviour::kFailure;
        else if (f.kind == "non-json")
            m.kind = GameApi::Misbehaviour::kNonJson;
        else if (f.kind == "salt")
            m.kind = GameApi::Misbehaviour::kSalt;
        else if (f.kind == "stall")
            m.kind = GameApi::Misbehaviour::kStall;
        else
            m.kind = GameApi::Misbehaviour::kDrop;
        m.command = f.target;
        m.times = f.count;
        m.every = f.every > 0 ? f.every : 1;
        api.misbehave(m);
    }
}

void FaultPlan::Apply(TableEmulator& table, const Fault& f)
{
    if (f.kind == "txn-drop")
        table.DropGameTxns(1);
    else if (f.kind == "txn-duplicate")
        table.DuplicateGameTxns(1);
    else if (f.kind == "txn-reorder")
        table.ReorderNextGameTxns();
    else if (f.kind == "txn-repeat")
        table.RepeatNextGameTxnInLaterFrame();
    else if (f.kind == "txn-late")
        table.HoldNextGameTxnPastTwoFrames();
    else if (f.kind == "player-txn-drop")
        table.DropPlayerTxns(1);
    else if (f.kind == "refuse")
        table.RefuseNext(f.target, TableEmulator::kErrRefused);
    else if (f.kind == "out-of-sync")
        table.RefuseNext(f.target, TableEmulator::kErrOutOfSync);
    else if (f.kind == "socket-close")
    {
        const Json::Value snapshot = table.Snapshot();
        for (const Json::Value& t : snapshot["tables"])
            table.CloseSockets(t["table_id"].asInt64());
    }
}

void FaultPlan::Tick(TableEmulator& table, long long now)
{
    for (Fault& f : m_faults)
    {
        if (IsHttp(f.kind) || f.count == 0 || now < f.nextDue)
            continue;
        if (f.every == 0)
        {
            // At once: every planned time goes in now, the table uses them as it goes.
            for (int i = 0; i < (f.count < 0 ? 1 : f.count); ++i)
                Apply(table, f);
            f.count = 0;
            continue;
        }
        Apply(table, f);
        f.nextDue = now + f.every;
        if (f.count > 0)
            --f.count;
    }
}

} // namespace testserver
