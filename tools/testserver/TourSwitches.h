#pragma once
// The main job's switches, on the server's loopback route beside the ledger, so that a player
// outside this process (through any proxy) sets up the same road as one inside it: what a fresh
// account would not meet in one run, and the faults its roads of failure need.
//
//   POST kPath  {"switch": "deal", "pid": N, "args": ["split"]}
//   -> 200 {"ok": true, ...} when it took; 400 {"ok": false, "error": "..."} when it did not
//
//   deal KIND                   pid's next hand at his table (ScriptNextDeal: split, aces, insurance,
//                               dealer-natural-19, dealer-natural-17, lose); "own": his two cards,
//                               "up": the dealer's up card (card codes)
//   bots-hold                   the bots at pid's table hold their next move until bots-go (or until
//                               their turn's time is up)
//   bots-go                     the bot holding its move makes it now; "held": whether one did
//   friend-request NAME         a new player NAME asks pid to be its friend
//   account NAME PASSCODE       a new account signing in with PASSCODE; "value": its friend code
//   exp-to-level LEVEL          pid's experience one hand short of LEVEL
//   tickets N                   pid's account holds N mini-game tickets
//   chips N                     pid's account holds N chips (the table takes them up at its next command)
//   seed N                      every table's shoe shuffled anew from seed N (pid is not used)
//   cross-sell popup|answer|off the cross-promotion service offers the lobby's popup a campaign and
//                               holds its campaign answers back; the answers held go out (the
//                               switch returns once they are written); the campaign taken back
//                               (what a server started anew offers), answers no longer held
//   seat ROOM                   Alice (the first of the world's players) sits at a table of ROOM
//   invite ROOM                 Alice sits at a table of ROOM and invites pid; "push": the message
//                               pid's device gets
//   fault SPEC                  one fault as the program's --fault takes it (FaultPlan), put in at
//                               once, the payment interface's requests among them; not one at a
//                               rate (@EVERY), which needs the program's ticks; socket-close closes
//                               the table sockets open now (refused when none is)
//   table-socket down|up        the table socket's open connections closed and new ones refused,
//                               or taken again
//   faults-off                  every HTTP fault still planned is dropped (the payment interface's
//                               too), the table socket taken again
#include "testserver/Module.h"

#include <string>
#include <vector>

namespace Json { class Value; }

namespace testserver {

class GameApi;
class GameWorld;
class CrossSellService;
class Payment;
class TableModule;
class Exchange;

class TourSwitches : public Module
{
public:
    static const char* const kPath; // "/switch"

    // crossSell and payment may be null: the cross-sell switch, and a fault on a payment request,
    // then say so.
    TourSwitches(GameApi& api, GameWorld& world, TableModule& table, CrossSellService* crossSell,
                 Payment* payment = nullptr);

    const char* name() const override { return "tour-switches"; }
    void install(TestServer& server) override;

    // One switch; false with the reason when it did not take. out gets what the switch gives back.
    bool Apply(const std::string& what, long long pid, const std::vector<std::string>& args, Json::Value& out,
               std::string& error);

private:
    void Serve(Exchange& ex);

    GameApi& m_api;
    GameWorld& m_world;
    TableModule& m_table;
    CrossSellService* m_crossSell;
    Payment* m_payment;
};

} // namespace testserver
