/*
 * Changes the state of a running test server on request: a POST with a JSON body names a switch,
 * the user it concerns and its arguments. Serve checks and unpacks the body and hands it to Apply,
 * which goes through the switches in turn and acts on the game world, the table emulator, the
 * cross-sell service or the payment interface. Apply puts results in out or a reason in error, and
 * Serve turns either into one JSON answer. The cross-sell service and the payment interface may be
 * null, so they are tested before use.
 */
#include "testserver/TourSwitches.h"

#include "testserver/CrossSellService.h"
#include "testserver/FaultPlan.h"
#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"
#include "testserver/Payment.h"
#include "testserver/TableModule.h"
#include "testserver/TestServer.h"
#include "testserver/screens/ScreenScenes.h"

#include <Poco/NumberParser.h>
#include <json/json.h>

#include <mutex>

namespace testserver {

namespace {

// False both when the argument is absent and when it is not a whole number; out is then left as it
// was. The parse goes through a Poco::Int64 because that may be a different type from long long.
bool Number(const std::vector<std::string>& args, size_t i, long long& out)
{
    Poco::Int64 v = 0;
    if (i >= args.size() || !Poco::NumberParser::tryParse64(args[i], v))
        return false;
    out = v;
    return true;
}

} // namespace

const char* const TourSwitches::kPath = "/switch";

TourSwitches::TourSwitches(GameApi& api, GameWorld& world, TableModule& table, CrossSellService* crossSell,
                           Payment* payment)
    : m_api(api), m_world(world), m_table(table), m_crossSell(crossSell), m_payment(payment)
{
}

// The route keeps a bare pointer to this object, which must therefore live for as long as the
// server can call the route.
void TourSwitches::install(TestServer& server)
{
    // The server listens on the loopback address only, as the ledger beside it.
    server.route(kPath, [this](Exchange& ex) { Serve(ex); });
}

// A switch is matched by its name together with the form of its arguments, so a known name with
// unfit arguments falls through to the error at the end: "tickets" with "-1" is answered "no
// switch 'tickets -1'". On false, error holds the reason.
bool TourSwitches::Apply(const std::string& what, long long pid, const std::vector<std::string>& args,
                         Json::Value& out, std::string& error)
{
    const std::string first = args.empty() ? std::string() : args[0];
    long long n = 0;
    // Sets the error itself, so a switch that needs an existing account can just return false.
    auto account = [&]() -> bool {
        std::lock_guard<std::recursive_mutex> lock(m_api.world().mutex());
        if (m_api.world().findByPid(pid))
            return true;
        error = "no account " + std::to_string(pid);
        return false;
    };
    if (what == "deal" && !first.empty())
    {
        std::vector<int> own;
        int up = 0;
        if (!ScriptNextDeal(m_table.emulator(), pid, first, error, &own, &up))
            return false;
        out["own"] = Json::Value(Json::arrayValue);
        for (int card : own)
            out["own"].append(card);
        out["up"] = up;
        return true;
    }
    if (what == "bots-hold" && args.empty())
        return BotsHold(m_table.emulator(), pid, error);
    if (what == "bots-go" && args.empty())
    {
        bool held = false;
        if (!BotsGo(m_table.emulator(), pid, held, error))
            return false;
        out["held"] = held;
        return true;
    }
    if (what == "friend-request" && !first.empty())
    {
        if (!account())
            return false;
        // Sent as a JSON number, whereas "account" below sends its value as a string.
        out["value"] = Json::Value(static_cast<Json::Int64>(AddFriendRequest(m_api, m_world, pid, first)));
        return true;
    }
    if (what == "account" && args.size() == 2)
    {
        out["value"] = std::to_string(AddPasscodeAccount(m_api, args[0], args[1]));
        return true;
    }
    // For "next" the number test fails and n stays 0, which is why the level is worked out
    // separately below.
    if (what == "exp-to-level" && (Number(args, 0, n) || first == "next"))
    {
        // "next [K]": the first level above the user's that is a multiple of K (1 unless told), so a
        // run that has levelled up already still gains the level it is after.
        long long every = 1;
        // The lower bound also keeps a zero out of the division below.
        if (first == "next" && args.size() > 1 && (!Number(args, 1, every) || every < 1 || every > 100))
        {
            error = "exp-to-level next takes a whole number from 1 to 100 after it";
            return false;
        }
        const int now = m_table.emulator().GetLevel(pid);
        // Integer division makes the result strictly greater than the present level: at level 7
        // with K 5 it is (1 + 1) * 5 = 10, and at level 10 it is 15, not 10.
        const int level = first == "next" ? static_cast<int>((now / every + 1) * every) : static_cast<int>(n);
        if (SetExpShortOfLevel(m_table.emulator(), pid, level))
        {
            out["value"] = level;
            return true;
        }
        error = "the table does not know " + std::to_string(pid) + " below level " + std::to_string(level);
        return false;
    }
    if (what == "tickets" && Number(args, 0, n) && n >= 0)
    {
        if (SetTickets(m_api, pid, static_cast<int>(n)))
            return true;
        error = "no account " + std::to_string(pid);
        return false;
    }
    if (what == "seed" && Number(args, 0, n) && n >= 0)
    {
        m_table.emulator().Reseed(static_cast<std::uint64_t>(n));
        return true;
    }
    if (what == "chips" && Number(args, 0, n) && n >= 0)
    {
        // Held from the lookup to the write, because player points into the world that this mutex
        // guards.
        std::lock_guard<std::recursive_mutex> lock(m_api.world().mutex());
        GameApiPlayer* player = m_api.world().findByPid(pid);
        if (!player)
        {
            error = "no account " + std::to_string(pid);
            return false;
        }
        // The amount replaces the balance; it is not added to it.
        player->chips = n;
        return true;
    }
    if (what == "cross-sell" && (first == "popup" || first == "answer" || first == "off") && args.size() == 1)
    {
        if (!m_crossSell)
        {
            error = "no cross-sell service on this server";
            return false;
        }
        // "popup" comes first in a run: it puts the campaigns in place and then holds /r/list.php,
        // which "answer" or "off" releases later.
        if (first == "popup")
        {
            m_crossSell->setList(CrossSellService::kPopupPlace, CrossSellService::PopupCampaigns());
            m_crossSell->hold("/r/list.php");
            return true;
        }
        if (first == "off")
        {
            // The campaign withdrawn: the devices that come later, and the next start of this
            // one, find the service as it was before the popup's set-up.
            m_crossSell->setList(CrossSellService::kPopupPlace, Json::Value(Json::arrayValue));
            m_crossSell->release("/r/list.php");
            return true;
        }
        // Unlike in "off", the result of the release decides the switch: false is reported as an
        // error.
        if (m_crossSell->release("/r/list.php", 10000))
            return true;
        error = "the held answers were not written";
        return false;
    }
    // The world's npc(0) is the one passed for the seat; the pid of the request plays no part.
    if (what == "seat" && Number(args, 0, n))
        return SeatAtTable(m_api, m_world.npc(0), n, error) != 0;
    if (what == "invite" && Number(args, 0, n))
    {
        // Checked first, so that an unknown pid is answered with "no account" before any
        // invitation is tried.
        if (!account())
            return false;
        std::string push;
        if (!InviteFromTable(m_api, m_world, m_world.npc(0), pid, n, push, error))
            return false;
        out["push"] = push;
        return true;
    }
    if (what == "fault" && args.size() == 1)
    {
        // A fresh plan for this request alone. It holds just the fault that Add accepted, so
        // front() below is that fault, and f stays valid only as long as the plan does.
        FaultPlan plan;
        if (!plan.Add(first, error))
            return false;
        const FaultPlan::Fault& f = plan.Faults().front();
        // A rate is kept by the program's own ticks, which a switch at run time does not have.
        if (f.every > 0)
        {
            error = "'" + first + "': a fault at a rate (@) is the program's own --fault";
            return false;
        }
        if (FaultPlan::IsHttp(f.kind))
        {
            // Payment targets are sorted out first, since they go to the payment interface and the
            // other HTTP faults to the game API.
            if (FaultPlan::IsPaymentTarget(f.target))
            {
                if (!m_payment)
                {
                    error = "'" + first + "': no payment interface on this server";
                    return false;
                }
                plan.InstallPayment(*m_payment);
            }
            else
                plan.InstallHttp(m_api);
            return true;
        }
        if (f.kind == "socket-close")
        {
            // The program's close waits for a socket to open; a switch has no ticks to wait with,
            // so it closes what is open now, or says there is nothing.
            if (f.count != 1)
            {
                error = "'" + first + "': socket-close through the switch closes the sockets open now, once";
                return false;
            }
            if (FaultPlan::CloseOpenSockets(m_table.emulator()))
                return true;
            error = "'" + first + "': no table socket is open";
            return false;
        }
        // What gets here is neither an HTTP fault, nor a socket-close, nor a fault at a rate. It
        // is carried out by this single tick, and the plan is dropped on return.
        plan.Tick(m_table.emulator(), 0);
        return true;
    }
    if (what == "table-socket" && (first == "down" || first == "up"))
    {
        m_table.RefuseSockets(first == "down");
        return true;
    }
    // Also undoes "table-socket down". An answer held by "cross-sell popup" is not released here;
    // that takes "answer" or "off".
    if (what == "faults-off" && args.empty())
    {
        m_api.clearMisbehaviour();
        if (m_payment)
            m_payment->clearScripts();
        m_table.RefuseSockets(false);
        return true;
    }
    std::string asked = what;
    for (const std::string& a : args)
        asked += " " + a;
    error = "no switch '" + asked + "'";
    return false;
}

void TourSwitches::Serve(Exchange& ex)
{
    Json::Value in;
    Json::Value out(Json::objectValue);
    std::string error;
    bool ok = false;
    // The order matters: members may be looked up only once the body has parsed and is an object.
    // A missing "switch" reads as null, which is not a string, and so gets the usage text too.
    if (ex.request().method != "POST" || !Json::Reader().parse(ex.request().body, in) || !in.isObject() ||
        !in["switch"].isString())
        error = "POST {\"switch\": NAME, \"pid\": N, \"args\": [WORD, ...]}";
    else
    {
        std::vector<std::string> args;
        // Elements that are not strings are skipped, so numbers must be sent quoted: ["5", 7]
        // arrives as "5" alone. Without "args" the list is empty.
        for (const Json::Value& a : in["args"])
            if (a.isString())
                args.push_back(a.asString());
        // A missing or non-integral pid becomes 0, which suits the switches that do not use it.
        const long long pid = in["pid"].isIntegral() ? in["pid"].asInt64() : 0;
        ok = Apply(in["switch"].asString(), pid, args, out, error);
    }
    out["ok"] = ok;
    if (!ok)
        out["error"] = error;
    Json::StreamWriterBuilder writer;
    // No indentation puts the whole answer on one line.
    writer["indentation"] = "";
    ex.send(Reply::json(Json::writeString(writer, out), ok ? 200 : 400));
}

} // namespace testserver
