#pragma once
// The player's steps for the game's screens, beside DemoPlayer's own:
//   enter-table ROOM           in the lobby: opens the room list when it is not up and touches
//                              the room's cell, as a user enters a table (the play-with-friends
//                              popup's cell when that popup is up)
//   expect-table-mode MODE     the server seats the user at a table of that mode (0 open, 1
//                              friends only, 2 by invitation)
//   tap-tag TAG                touches the visible node tagged TAG (on the top popup when one is up)
//   type NAME TEXT             touches the edit box NAME (tag:N: the one tagged N; *: the top
//                              popup's only one), types TEXT (the rest of the line) over what it
//                              held and returns
//   wait-text NAME TEXT        until a label bound NAME that shows (any of a list's rows; on the top
//                              popup when one is up) reads TEXT
//   tap-text NAME TEXT         touches the visible label bound NAME that reads TEXT (a list's row),
//                              on the top popup when one is up
//   wait-popup CLASS           until the top popup is of that class
//   swipe NAME left|right|up|down   puts a finger down on the node NAME, draws it 300 points that
//                              way and lifts it; fails when nothing takes the touch
//   wait-opened URL            until the device has been asked to open URL (a link the app hands
//                              to the system) since the last wait-opened
//   wait-called facebook|device METHOD
//                              until the device's Facebook or utilities took a call of METHOD
//                              since the last wait-called of it (sendRequest: the app-request dialog)
//   note NAME                  remembers what the visible label NAME reads
//   wait-changed NAME TEXT     until it reads TEXT (the rest of the line), which it did not read
//                              when noted; {chips}: the user's chips as the label abbreviates them
//   note-account               remembers the user's chips and gold: the app's, the server's account's
//   wait-account chips|gold +N until the app's record, the server's account and the profile bar
//                              (where there is one) all hold N more (-N: less) than when noted
//   tap-seat NAME              at a table, touches the seat of the player NAME (not the user)
//   expect-seat NAME           at a table, the player NAME sits at a seat
//   preselect stand|hit|double|split   at a table, while a seat before the user acts (the table
//                              has not passed him the turn): marks the decision on the pre-select
//                              panel, lets bots that hold their move (server bots-hold) make it,
//                              then until his turn has carried the mark out by itself (sent to the
//                              server, no turn panel shown; after a split, or a hit the hand goes
//                              on from, the turn panel for the next decision); play-hand then
//                              follows the hand to its end
//   expect-no-popup SECONDS    for that long of the app's clock no popup comes (a button that
//                              only clicks)
//   answer-alert BUTTON        presses a button of the device's open alert (1, 2; else cancel)
//   device facebook-session closed|open
//                              the device's Facebook has no session (no log-in, no token), or
//                              the one it keeps
//   wait-hand-over             at a table, until the hand there when the step begins has ended and
//                              the next takes bets
//   close-popups-until POPUP|POPUP... TITLE
//                              until the top popup's title reads TITLE; the popups named (by
//                              layout or title, "none" for none) that come before it (a screen's
//                              own, the lobby's entry popups) are closed as close-popups closes
//                              them, and any other fails the step
//   tap-button NAME TEXT       touches the button NAME the user can touch now (on the top popup
//                              when one is up) once it reads TEXT; fails when nothing takes it
//   ledger [unchanged]         once nothing is on its way, the chips the app holds for the signed-in
//                              user are the server's ledger; "unchanged": the account and the chips
//                              are also those the last ledger step found
//   server WHAT [ARGS]         a switch of the test server, on its loopback route beside the ledger
//                              (in this process or apart; testserver/TourSwitches.h has them all):
//     deal KIND                the user's next hand at his table: split (a pair of eights to
//                              the user), aces (a pair of aces), insurance (19 against an ace up),
//                              dealer-natural-19, dealer-natural-17 (that against the dealer's
//                              natural), lose (17 against the dealer's 20); the next hand he is
//                              dealt must show his two cards and the dealer's up card as planned,
//                              and he may not leave the table before it comes
//     friend-request NAME      a new player NAME asks to be the user's friend
//     exp-to-level LEVEL       the user's experience one hand short of that level
//     exp-to-level next [K]    ... of the first level above his that is a multiple of K (1
//                              unless told); either way {level} stands for that level after it
//     tickets N                the user's account holds N mini-game tickets
//     chips N                  the user's account holds N chips
//     bots-hold                the bots at the user's table hold their next move until
//     bots-go                  lets them make it (preselect does once it has marked), or until
//                              their turn's time is up
//     cross-sell popup         the cross-promotion service offers a campaign for the lobby's
//                              popup and keeps its campaign answers back until
//     cross-sell answer        it lets them go
//     account NAME PASSCODE    a new account NAME signing in with PASSCODE; {NAME} in a later
//                              type step is its friend code
//     seat ROOM                Alice sits down at a table of ROOM (the server plays her)
//     invite ROOM              Alice sits at a table of ROOM and invites the user; the
//                              invitation arrives as a push through the device's push bridge
//     fault SPEC               a fault as the server program's --fault reads it (drop:user/login)
//     table-socket down|up     the table socket closed and refused, or taken again
//     faults-off               the faults still planned dropped, the table socket taken again
#include <functional>
#include <string>
#include <vector>

namespace engine { class Node; }

namespace demo {

class DemoPlayer;

class DemoScreens
{
public:
    // What the host gives the player of the server and the device.
    struct Server
    {
        // The test server's address ("http://127.0.0.1:P"), in this process or apart.
        std::string upstream;
        // Hands a push message to the device's push bridge, as the push service does.
        std::function<bool(const std::string& message)> push;
        // Presses a button of the device's oldest open alert.
        std::function<bool(int button)> answerAlert;
        // The calls a Java stand-in (named by its class path) took of a method: how many, the
        // latest's arguments.
        std::function<bool(const std::string& standIn, const std::string& method, int& count,
                           std::vector<std::string>& lastArgs)>
            standInCalls;
        // Sets what a Java stand-in answers for a method (set false: its default again).
        std::function<bool(const std::string& standIn, const std::string& method, bool set, const std::string& value)>
            answerStandIn;
    };
    static void SetServer(const Server& server);

    // The number of words a screen step takes, -1 when op is not one.
    static int Arity(const std::string& op);
    // Runs a screen step; false when it did not hold (the player says why).
    static bool Run(DemoPlayer& player, const std::string& op, const std::vector<std::string>& args,
                    const std::string& rest);

private:
    using Runner = bool (*)(DemoPlayer&, const std::string&, const std::vector<std::string>&, const std::string&);
    // The runner of the step's kind and its number of words; null (-1) when op is not one.
    static Runner RunnerOf(const std::string& op, int* arity);
    // The steps by kind: the screens' touches and texts (DemoPlayerScreens.cpp), a table's seats
    // and hands (DemoPlayerTable.cpp), the server, the account and the device (DemoPlayerDevice.cpp).
    static bool RunScreen(DemoPlayer& p, const std::string& op, const std::vector<std::string>& args, const std::string& rest);
    static bool RunTable(DemoPlayer& p, const std::string& op, const std::vector<std::string>& args, const std::string& rest);
    static bool RunDevice(DemoPlayer& p, const std::string& op, const std::vector<std::string>& args, const std::string& rest);
    // Touches the node, told as what; false when nothing took the touch.
    static bool TouchNode(DemoPlayer& p, engine::Node* node, const std::string& what);
    // Until find gives a node the user can touch now (on the top popup when one is up, no overlay
    // over it); null when the wait's bound passed.
    static engine::Node* WaitTouchable(DemoPlayer& p, const std::function<engine::Node*()>& find);
};

} // namespace demo
