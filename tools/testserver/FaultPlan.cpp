/*
 * Reads fault switches such as "http-503:game/claim_reward*2@3" into a list and plays that list
 * against three targets. Add checks and stores one switch. InstallHttp and InstallPayment then
 * hand the request faults over in one go, split between them by IsPaymentTarget, while Tick feeds
 * the table faults to the emulator as its clock advances. Only Tick changes the stored faults: it
 * counts them down and sets when they are next due, so the switches must be added before the
 * install calls that should carry them.
 */
#include "testserver/FaultPlan.h"

#include "testserver/GameApi.h"
#include "testserver/Payment.h"
#include "testserver/TableEmulator.h"

#include <Poco/NumberParser.h>

#include <limits>

namespace testserver {

namespace {

// Each kind here needs its own branch in Apply: one without a branch would fall through there, do
// nothing and still count as done.
const char* const kTableKinds[] = {"txn-drop",   "txn-duplicate",   "txn-reorder",  "txn-repeat", "txn-late",
                                   "player-txn-drop", "socket-close", "refuse", "out-of-sync", "out-of-sync-real"};

bool HttpStatus(const std::string& kind, int& status)
{
    // The prefix is compared as well as the length because "non-json" also has eight characters.
    // The status must lie in 400 to 599, so "http-503" reads and "http-200" does not.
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

void FaultPlan::SplitTarget(const std::string& target, std::string& command, std::string& query)
{
    const size_t mark = target.find('?');
    // Without a '?' the mark is npos and substr keeps the whole text as the command.
    // "game/claim_reward?client_info" splits into "game/claim_reward" and "client_info".
    command = target.substr(0, mark);
    query = mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

bool FaultPlan::IsPaymentTarget(const std::string& target)
{
    std::string command, query;
    SplitTarget(target, command, query);
    const std::string controller = command.substr(0, command.find('/'));
    if (controller == "gpayment" || controller == "amazon_payment")
        return true;
    // The product list queries count as payment only when they stand alone. With a command in
    // front, the controller alone decides.
    return command.empty() && (query == "iap_product_list" || query == "amazon_iap_product_list");
}

bool FaultPlan::Add(const std::string& spec, std::string& error)
{
    Fault f;
    std::string rest = spec;
    // The switch is cut from its end: first "@EVERY", then "*COUNT", and the first ':' parts kind
    // from target. "http-503:game/claim_reward*2@3" gives every 3, count 2, kind "http-503" and
    // target "game/claim_reward".
    const size_t at = rest.rfind('@');
    if (at != std::string::npos)
    {
        if (!Poco::NumberParser::tryParse(rest.substr(at + 1), f.every) || f.every < 1)
        {
            error = "'" + spec + "': the rate after @ is a whole number above 0";
            return false;
        }
        rest.erase(at);
        // A rate runs for ever unless a count follows from the '*' part, which is read next and
        // overwrites this -1.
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
    // These are put in one at a time: many at once, or for ever, is for a rate.
    if ((f.kind == "txn-reorder" && f.every == 0 && f.count != 1) ||
        ((f.kind == "txn-repeat" || f.kind == "txn-late") && f.every == 0 && f.count < 0))
    {
        // Without a rate, Tick passes a count of -1 to Apply as the largest int, and the repeat
        // and late branches would loop that many times. The reorder branch ignores the number of
        // times.
        error = "'" + spec + "': " + f.kind + (f.kind == "txn-reorder" ? " goes in once" : " goes in a number of times") +
                " unless at a rate (@EVERY)";
        return false;
    }
    if ((f.kind == "refuse" || f.kind == "out-of-sync" || f.kind == "out-of-sync-real") && f.target.empty())
    {
        error = "'" + spec + "': which action is refused (refuse:bj_set_bet)";
        return false;
    }
    if (IsHttp(f.kind) && !f.target.empty())
    {
        std::string command, query;
        SplitTarget(f.target, command, query);
        const size_t slash = command.find('/');
        // Both sides of the slash must be there: "game/" and "/claim_reward" are turned down,
        // while an empty command is fine when a query follows.
        const bool commandReads =
            command.empty() || (slash != std::string::npos && slash > 0 && slash + 1 < command.size());
        const bool queryReads =
            f.target.find('?') == std::string::npos || (!query.empty() && query.find('?') == std::string::npos);
        if (!commandReads || !queryReads || (command.empty() && query.empty()))
        {
            error = "'" + spec + "': the target is controller/action, ?query or controller/action?query";
            return false;
        }
        // InstallPayment has no branch for salt, and its last else would turn one into a dropped
        // connection.
        if (f.kind == "salt" && IsPaymentTarget(f.target))
        {
            error = "'" + spec + "': the payment requests have no session to expire";
            return false;
        }
    }
    // The fault is stored only after every check has passed, so a refused switch leaves the plan
    // as it was.
    m_faults.push_back(f);
    return true;
}

void FaultPlan::InstallHttp(GameApi& api) const
{
    for (const Fault& f : m_faults)
    {
        // A fault without a target is not a payment target, so it lands here and matches any game
        // API request.
        if (!IsHttp(f.kind) || IsPaymentTarget(f.target))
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
        SplitTarget(f.target, m.command, m.query);
        m.times = f.count;
        // Every 0 means no rate was given; the game API counts from 1, where each matching request
        // is hit.
        m.every = f.every > 0 ? f.every : 1;
        api.misbehave(m);
    }
}

void FaultPlan::InstallPayment(Payment& payment) const
{
    for (const Fault& f : m_faults)
    {
        if (!IsHttp(f.kind) || !IsPaymentTarget(f.target))
            continue;
        Payment::Outcome o;
        if (HttpStatus(f.kind, o.status))
            o.kind = Payment::Outcome::kHttpError;
        else if (f.kind == "failure")
        {
            // A failure keeps the outcome's default kind and changes only these members of the
            // answer.
            o.suc = 0;
            o.hasVstatus = false;
        }
        else if (f.kind == "non-json")
            o.kind = Payment::Outcome::kNonJson;
        else if (f.kind == "stall")
            o.kind = Payment::Outcome::kStall;
        else
            o.kind = Payment::Outcome::kDrop;
        o.times = f.count;
        o.every = f.every > 0 ? f.every : 1;
        std::string command, query;
        SplitTarget(f.target, command, query);
        // Outcomes are filed by command. Both product list queries come without one and share the
        // kProductList entry; a query given beside a command is not used here.
        payment.script(command.empty() ? std::string(Payment::kProductList) : command, o);
    }
}

bool FaultPlan::Apply(TableEmulator& table, const Fault& f, int times)
{
    if (f.kind == "socket-close")
    {
        int closed = 0;
        // The snapshot is kept in a local so that the tables outlive the loop over them. The
        // sockets closed are summed over all tables, and a sum of 0 tells Tick that the fault is
        // not spent.
        const Json::Value snapshot = table.Snapshot();
        for (const Json::Value& t : snapshot["tables"])
            closed += table.CloseSockets(t["table_id"].asInt64());
        return closed > 0;
    }
    if (f.kind == "txn-drop")
        table.DropGameTxns(times);
    else if (f.kind == "txn-duplicate")
        table.DuplicateGameTxns(times);
    else if (f.kind == "txn-reorder")
        table.ReorderNextGameTxns();
    else if (f.kind == "txn-repeat")
        for (int i = 0; i < times; ++i)
            table.RepeatNextGameTxnInLaterFrame();
    else if (f.kind == "txn-late")
        for (int i = 0; i < times; ++i)
            table.HoldNextGameTxnPastTwoFrames();
    else if (f.kind == "player-txn-drop")
        table.DropPlayerTxns(times);
    else if (f.kind == "refuse" || f.kind == "out-of-sync")
    {
        // The table knows a command by its action ("game/claim_reward" is claim_reward).
        const size_t slash = f.target.find('/');
        const std::string action = slash == std::string::npos ? f.target : f.target.substr(slash + 1);
        table.RefuseNext(action, f.kind == "refuse" ? TableEmulator::kErrRefused : TableEmulator::kErrOutOfSync,
                         times);
    }
    else if (f.kind == "out-of-sync-real")
        table.MoveSnBeforeNext(f.target, times);
    return true;
}

bool FaultPlan::CloseOpenSockets(TableEmulator& table)
{
    // This works on a fault of its own, so closing sockets by hand uses up nothing in the plan.
    Fault f;
    f.kind = "socket-close";
    return Apply(table, f);
}

void FaultPlan::Tick(TableEmulator& table, long long now)
{
    for (Fault& f : m_faults)
    {
        // nextDue starts at 0, so a rate fault goes in on the first tick and not one period later.
        // Spent faults stay in the list with count 0.
        if (IsHttp(f.kind) || f.count == 0 || now < f.nextDue)
            continue;
        if (f.every == 0 && f.kind != "socket-close")
        {
            // At once: every planned time goes in now, and the table uses them as it goes.
            Apply(table, f, f.count < 0 ? std::numeric_limits<int>::max() : f.count);
            f.count = 0;
            continue;
        }
        // A close that finds no socket open is not spent: it stays due.
        if (!Apply(table, f))
            continue;
        // The next time is counted from now, so late ticks cause no burst. "txn-drop*2@5" first
        // ticked at 100 drops one at 100, is due again at 105 and is then spent. A socket-close
        // without a rate adds 0 and can go again on the next tick.
        f.nextDue = now + f.every;
        if (f.count > 0)
            --f.count;
    }
}

} // namespace testserver
