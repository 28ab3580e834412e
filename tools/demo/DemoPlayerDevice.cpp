// The screen steps beside the screens: the test server's switches and its ledger, the account
// as the app, the server and the profile bar hold it, the device's stand-ins and alerts.
#include "demo/DemoPlayer.h"
#include "demo/DemoPlayerScreens.h"
#include "demo/DemoPlayerWorld.h"
#include "demo/DemoTap.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "engine/ui/Label.h"

#include <chrono>
#include <cmath>
#include <map>
#include <sstream>

namespace demo {

using namespace world;

namespace {

// The user's chips and gold: as the app holds them, as the server's account holds them (-1 when
// the server cannot be read from here) and as the profile bar shows them ("" without a bar).
struct Account
{
    long long chips = -1, gold = -1;
    long long serverChips = -1, serverGold = -1;
    std::string shownChips, shownGold;
};

Account ReadAccount()
{
    Account a;
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetInstance();
    QVTemplate::storage::CUserPtr user =
        core.isNull() || core->GetAccountManager().isNull() ? nullptr : core->GetAccountManager()->GetCurrentUser();
    if (user.isNull())
        return a;
    a.chips = user->GetChip();
    a.gold = user->GetGold();
    // The server's account over its ledger route, in this process or apart: a few times a second
    // of real time, not every frame a wait checks.
    static long long askedPid = 0, serverChips = -1, serverGold = -1;
    static std::chrono::steady_clock::time_point asked;
    const long long pid = user->GetPid();
    const auto now = std::chrono::steady_clock::now();
    if (pid != askedPid || now - asked >= std::chrono::milliseconds(100))
    {
        askedPid = pid;
        asked = now;
        if (!AccountOverHttp(world::server.upstream, pid, serverChips, serverGold))
            serverChips = serverGold = -1;
    }
    a.serverChips = serverChips;
    a.serverGold = serverGold;
    if (auto* label = dynamic_cast<engine::Label*>(DemoPlayer::FindVisible("ChipLabel")))
        a.shownChips = label->getString();
    if (auto* label = dynamic_cast<engine::Label*>(DemoPlayer::FindVisible("GoldLabel")))
        a.shownGold = label->getString();
    return a;
}

Account g_noted;

} // namespace

bool DemoScreens::RunDevice(DemoPlayer& p, const std::string& op, const std::vector<std::string>& args,
                      const std::string& rest)
{
    const double bound = p.m_options.waitBound;
    const std::string a = args.empty() ? std::string() : args[0];

    if (op == "wait-opened" || op == "wait-called")
    {
        // Counted across the run: each wait takes the calls made since the one before.
        static std::map<std::string, int> seen;
        static const std::map<std::string, std::string> standIns = {
            {"device", "org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java"},
            {"facebook", "org/qvframework/qvfacebook/QVFBCpp2Java"}};
        const std::string side = op == "wait-opened" ? "device" : a;
        const std::string method = op == "wait-opened" ? "OpenUrl" : args[1];
        if (!standIns.count(side) || !world::server.standInCalls)
        {
            p.Say(op + ": " + (standIns.count(side) ? "no device bridge to ask" : "no stand-in '" + side + "'"));
            return false;
        }
        const std::string key = side + "." + method;
        int count = 0;
        std::vector<std::string> last;
        const bool called = p.RunUntil(
            [&] {
                return world::server.standInCalls(standIns.at(side), method, count, last) && count > seen[key] &&
                       (op == "wait-called" || (!last.empty() && last[0] == a));
            },
            bound, op == "wait-opened" ? "the device to open " + a : "the " + side + "'s " + method);
        if (op == "wait-opened")
            p.Say(called ? "device: opens " + a
                         : "wait-opened: the device was asked to open " +
                               (count > seen[key] && !last.empty() ? last[0] : std::string("nothing")));
        else
            p.Say(called ? side + ": " + method + " called" : "wait-called: " + side + " took no " + method);
        seen[key] = count;
        return called;
    }
    if (op == "note-account")
    {
        g_noted = ReadAccount();
        p.Say("account: " + std::to_string(g_noted.chips) + " chips, " + std::to_string(g_noted.gold) + " gold" +
              (g_noted.serverChips >= 0 ? "; the server " + std::to_string(g_noted.serverChips) + " chips" : "") +
              (g_noted.serverGold >= 0 ? ", " + std::to_string(g_noted.serverGold) + " gold" : ""));
        return g_noted.chips >= 0;
    }
    if (op == "wait-account")
    {
        // chips|gold +N / -N: the app's record, the server's account and the profile bar all moved
        // by exactly that since note-account (the server and the bar where they can be read).
        const bool gold = a == "gold";
        if ((a != "chips" && !gold) || args[1].size() < 2 || (args[1][0] != '+' && args[1][0] != '-') ||
            args[1].find_first_not_of("0123456789", 1) != std::string::npos)
        {
            p.Say("wait-account: takes chips or gold and +N or -N, not '" + a + " " + args[1] + "'");
            return false;
        }
        const long long change = std::stoll(args[1]);
        const long long app = (gold ? g_noted.gold : g_noted.chips) + change;
        const long long server = gold ? g_noted.serverGold : g_noted.serverChips;
        Account now;
        auto agree = [&] {
            now = ReadAccount();
            const long long serverNow = gold ? now.serverGold : now.serverChips;
            const std::string& shown = gold ? now.shownGold : now.shownChips;
            return (gold ? now.gold : now.chips) == app && (server < 0 || serverNow == server + change) &&
                   (shown.empty() || ShowsNumber(shown, app));
        };
        const bool held = p.RunUntil(agree, bound, a + " " + args[1] + " on the account");
        const long long serverNow = gold ? now.serverGold : now.serverChips;
        const std::string& shown = gold ? now.shownGold : now.shownChips;
        p.Say(std::string(held ? "check: " : "wait-account: ") + a + " " + args[1] + ": the app " +
              std::to_string(gold ? now.gold : now.chips) + " (expected " + std::to_string(app) + ")" +
              (server >= 0 ? ", the server " + std::to_string(serverNow) + " (expected " + std::to_string(server + change) + ")"
                           : std::string()) +
              (shown.empty() ? std::string() : ", the profile bar shows " + shown) + (held ? ": agree" : ""));
        return held;
    }
    if (op == "answer-alert")
    {
        if (!world::server.answerAlert)
        {
            p.Say("answer-alert: no device bridge to press it");
            return false;
        }
        const int button = std::stoi(a);
        // The alert opens when its popup's turn comes; until then there is nothing to press.
        const bool answered = p.RunUntil([&] { return world::server.answerAlert(button); }, bound);
        p.Say(answered ? "alert: button " + a + " pressed" : std::string("alert: none opened"));
        for (int i = 0; answered && i < 10; ++i)
            p.Frame();
        return answered;
    }
    if (op == "device")
    {
        if (a != "facebook-session" || (args[1] != "closed" && args[1] != "open"))
        {
            p.Say("device: no state '" + a + " " + args[1] + "'");
            return false;
        }
        if (!world::server.answerStandIn)
        {
            p.Say("device: no bridge to the device's stand-ins");
            return false;
        }
        // Closed: the session state 0 (none opened) and no token; open: the stand-in's own session.
        const char* const facebook = "org/qvframework/qvfacebook/QVFBCpp2Java";
        const bool closed = args[1] == "closed";
        const bool ok = world::server.answerStandIn(facebook, "getActiveSessionState", closed, "0") &&
                        world::server.answerStandIn(facebook, "getAccessToken", closed, "");
        p.Say(ok ? std::string("device: Facebook ") + (closed ? "has no session" : "keeps its session")
                 : std::string("device: the Facebook stand-in did not take it"));
        return ok;
    }
    if (op == "server")
    {
        if (world::server.upstream.empty())
        {
            p.Say("server: no server address to send the switch to");
            return false;
        }
        std::istringstream words(rest);
        std::vector<std::string> switchArgs;
        for (std::string w; words >> w;)
            switchArgs.push_back(w);
        const std::string arg = switchArgs.empty() ? std::string() : switchArgs[0];
        const long long me = UserPid();
        // What the switch sets up, as the transcript tells it (never a passcode).
        std::string said;
        if (a == "deal")
            said = "the next hand at the table is dealt as " + arg;
        else if (a == "friend-request")
            said = arg + " asks to be your friend";
        else if (a == "exp-to-level")
            said = "your experience one hand short of level " + arg;
        else if (a == "tickets")
            said = "your account holds " + arg + " tickets";
        else if (a == "chips")
            said = "your account holds " + arg + " chips";
        else if (a == "seat")
            said = "Alice sits down at a table of room " + arg;
        else if (a == "invite")
            said = "Alice sits at a table of room " + arg + " and invites you";
        else if (a == "fault")
            said = "fault " + arg;
        else if (a == "table-socket")
            said = arg == "down" ? "the table socket closed and refused" : "the table socket taken again";
        else if (a == "faults-off")
            said = "no faults planned";
        else if (a == "bots-hold")
            said = "the table's bots hold their next move until let go";
        else if (a == "bots-go")
            said = "the table's bots make the move they hold";
        else if (a == "cross-sell")
            said = arg == "popup" ? "the cross-sell service offers the lobby's popup a campaign, and answers late"
                   : arg == "off" ? "the cross-sell service offers the lobby's popup nothing again"
                                  : "the cross-sell service answers";
        const SwitchReply reply = SwitchOverHttp(world::server.upstream, a, me, switchArgs);
        if (!reply.ok)
        {
            p.Say("server: " + a + (rest.empty() ? std::string() : " " + (a == "account" ? arg : rest)) +
                  " did not take: " + reply.error);
            return false;
        }
        if (a == "deal")
        {
            if (reply.own.size() != 2 || reply.up <= 0)
            {
                p.Say("server: deal " + arg + " took, but the server did not say the cards it planned");
                return false;
            }
            p.PlanDeal(arg, reply.own, reply.up);
        }
        if (a == "exp-to-level")
        {
            // The level the server aims at stands in for {level} in later steps.
            world::values["level"] = reply.value;
            said = "your experience one hand short of level " + reply.value;
        }
        if (a == "account")
        {
            world::values[arg] = reply.value;
            said = "account " + arg + " with friend code " + reply.value;
        }
        p.Say("server: " + (said.empty() ? a : said));
        if (a == "invite")
        {
            // The invitation reaches the device as the push service would hand it over.
            if (!world::server.push || !world::server.push(reply.push))
            {
                p.Say("server: the push did not reach the device");
                return false;
            }
        }
        return true;
    }
    if (op == "ledger")
    {
        // Nothing lost: once nothing is on its way, the chips the app holds for the signed-in user
        // are the server's own count; "ledger unchanged" also wants the account and the chips the
        // last ledger step found.
        static long long lastPid = 0, lastChips = -1;
        const bool unchanged = rest == "unchanged";
        if (!rest.empty() && !unchanged)
        {
            p.Say("ledger: '" + rest + "' is not 'unchanged'");
            return false;
        }
        long long server = -1, app = -1, pid = 0;
        auto lastAsked = std::chrono::steady_clock::time_point();
        const bool agree = p.RunUntil(
            [&] {
                pid = UserPid();
                app = UserChips();
                if (pid <= 0 || !p.OnItsWay().empty())
                    return false;
                // The ledger is asked over HTTP: a few times a second, not every frame.
                const auto now = std::chrono::steady_clock::now();
                if (now - lastAsked < std::chrono::milliseconds(200))
                    return false;
                lastAsked = now;
                server = LedgerOverHttp(world::server.upstream, pid);
                return server >= 0 && server == app;
            },
            bound, "the app's chips to agree with the server's ledger");
        p.Say("ledger: account " + std::to_string(pid) + ": the app holds " + std::to_string(app) +
              " chips, the server's ledger " + std::to_string(server));
        if (!agree)
            return false;
        if (unchanged && (pid != lastPid || app != lastChips))
        {
            p.Say("ledger: it was account " + std::to_string(lastPid) + " with " + std::to_string(lastChips) + " chips");
            return false;
        }
        lastPid = pid;
        lastChips = app;
        return true;
    }
    return false;
}

} // namespace demo
