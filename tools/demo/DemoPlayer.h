#pragma once
// The scripted player of the main job: steps the engine's frame clock, touches bound nodes by
// name the way a user would, and writes a short transcript of what the app did: scenes entered,
// popups shown and closed, requests sent (by command name), touches and the result of each step.
//
// A script is one step per line ('#' starts a comment):
//   wait-scene CLASS           until the running scene is of that class
//   wait-visible NAME          until a node bound NAME shows on the running scene (visible, on the
//                              screen and inside the clips around it: not on a lobby page beside
//                              the one shown, not in a list's row scrolled away)
//   wait-either NAME CLASS     until NAME shows or the scene is CLASS
//   stop-if-scene CLASS        ends the script (successfully) when the scene is CLASS
//   unless-scene CLASS ... end the steps up to the matching end are skipped when the scene is
//                              CLASS (blocks nest); the transcript says which way it went
//   if-device kept|fresh ... end  the steps up to the matching end run only on a device kept from
//                              an earlier run (--keep-cache with its files there), or a fresh one
//   expect-text NAME TEXT      the label bound NAME reads TEXT (the rest of the line; {NAME}
//                              stands for a value a server switch gave, as {level})
//   expect-hidden NAME         no node bound NAME shows; a NAME no layout binds and no node of the
//                              app has fails (the script's typo)
//   wait-hidden NAME           until no node bound NAME shows (a popup that closes by itself)
//   tap NAME                   touches the node bound NAME that shows (waits for it first, and
//                              while a popup it is not on holds the touches); fails unless the node
//                              took the touch: itself (a control, a hit zone), through its menu
//                              with a handler to run (an item), or through the list it is a row of;
//                              a popup around it that swallows the touch is no taker
//   close-popups SECONDS [if-any] POPUP|POPUP...
//                              closes each popup that comes (its close or OK control) until none
//                              has come for that many seconds of the app's clock while nothing was
//                              on its way to it (a request, a reply, a queued popup); each POPUP is
//                              a layout under assets/ccb (DailyBonusPopup.ccbi) or a title (Network
//                              Unavailable), and a popup that is none of them fails the step,
//                              named (none: no popup may come); device-alert: a device alert a
//                              popup opens (the rating prompt) is answered with its button 2
//                              ("Remind me later"); fails when none came, unless if-any (popups
//                              the account's state may bring)
//   wait-reply COMMAND         until the server has answered COMMAND (user/like) ok, since the last
//                              wait-reply or the stretch's start; errors before it are told (the
//                              app may ask again)
//   expect-setting NAME on|off the app holds the setting so and its user-default store keeps it so
//                              (game-speed, music, sound-effects, vibration, notification, auto-buy-in)
//   expect-selected NAME on|off   the switch bound NAME shows on (selected) or off
//   wait-changed-by NAME AMOUNT   until the label NAME (on the top popup when one is up) reads the
//                              number it read when noted (note, DemoPlayerScreens.h) moved by
//                              AMOUNT (+1, -1,000)
//   wait-gift NAME             at a table, until a gift is in use on the seat of NAME ("you": the
//                              user), its flight over
// A NAME may list alternatives: FbLoginBtn|FbLinkBtn; and name the layout the node comes from,
// as its path under assets/ccb: BJInGame/BJActionImmediatelyPanelLayer.ccbi:StandButton.
//   background / foreground    the app leaves for the background / comes back
//   restart                    the app starts over at a new start-up scene (as its restart popup does)
//   play-hand                  at a table, makes the user's decisions of one hand by touch, waits
//                              for its end and checks it as play-hands does (a popup its claim
//                              brings is left up)
//   play-hands                 plays Options::hands hands (--hands N), betting again before each
//                              (what the game brings up between hands answered as a user would: a
//                              level-up or the table's gift suggestion closed, the rating prompt's
//                              device alert answered "Remind me later"), and checks each: the chips the app shows, the server's ledger and
//                              what the cards and stakes give by the table's rules must agree, and
//                              the server took the hand's claim once (answers the app recovered
//                              from are told; only the user's claims count, not those the app makes
//                              for its own virtual player at a full table). A claim the server refused, which the table does not
//                              send again, leaves the hand owed to the lobby's recovery: the app
//                              and the ledger must then agree on the rules' figure less what the
//                              claim would have brought, and once the user is back in the lobby the
//                              recovery must pay that (its "Connection Interupted" popup naming the
//                              chips) and leave the app's chips the ledger's; a hand that leaves the
//                              recovery's queue unpaid, or is still owed when the run ends, fails
//                              the run, named
//   wait-bets                  at a table, waits until the hand after the last one played takes bets
//   frames N                   lets N frames pass
//   dump                       prints the scene tree
//   stretch FILE               a stretch of the tour begins (the tour's files are joined with it)
// The user's decisions at a table: split aces and eights, double on 10 or 11, hit below 17, else
// stand, each hand of a split through its own panel; insurance is bought when the user holds 19
// or more and declined otherwise (the app declines it itself when the chips do not cover it); with
// the server in this process play-hands sits out its 4th, 14th, 24th ... hand.
// Every wait is bounded by the app's clock: it gives up once its bound has passed on the app's
// clock and in real time, and no request is at the server that the app itself has not given up yet (with --fast the clock runs ahead of the world, and keeps real time only
// while an answer is on its way from the network), or at a guard of real time wide enough for a
// slow machine; a wait that fails prints what it waited for and what the app was doing.
// The screens' own steps (enter-table, tap-tag, type, server ...) are in DemoPlayerScreens.h.
#include <chrono>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace engine { class Application; class Node; }

namespace demo {

class DemoTap;

class DemoPlayer
{
public:
    struct Options
    {
        bool fast = false;  // frames as fast as they can run instead of at 60 Hz of real time
        bool dump = false;  // the scene tree after every step
        double waitBound = 30; // seconds of the app's clock a wait may take
        // While a request is at the server a wait lasts until the app itself has given it up: 30 s
        // a try, three tries (the app's server communicator's own figures), and a margin.
        double requestGivesUp = 3 * 30 + 5;
        // Real time a wait may take at most, however slowly the app's clock went (ten times the
        // wait's bound when that is longer).
        double realGuard = 300;
        int hands = 3;         // hands that play-hands plays
        bool keptDevice = false; // the device's files are those an earlier run left (if-device)
        // The server's own count of a player's chips, when the server runs in this process.
        std::function<long long(long long pid)> ledger;
        // Has the bots at the player's table bet, so that a hand starts without him (in-process
        // server only); play-hands then sits out its 4th, 14th, 24th ... hand.
        std::function<bool(long long pid)> botsBet;
        // The table server's trace (refusals, results, claims), told by a failing wait.
        std::function<std::vector<std::string>()> serverTrace;
    };

    DemoPlayer(engine::Application& app, DemoTap* tap, std::ostream& out, const Options& options);

    // Reads a script; false with a message naming the line when it is not one.
    bool Load(const std::string& text, std::string& error);
    // Stretches of the tour in the loaded script (0 for a script without them).
    int Stretches() const { return m_stretches; }
    // Runs the loaded script; true when every step held.
    bool Run();
    // Lets the frame loop run until the condition holds or the bound (seconds of the app's clock)
    // passes; observes as it goes. When it passes, what it waited for and the app's state are told.
    bool RunUntil(const std::function<bool()>& done, double seconds, const std::string& what = "a condition");

    // What the hands played at the table held, for the closing note.
    struct Tally
    {
        int hands = 0;          // hands played and checked
        int satOut = 0;
        int naturals = 0;       // the user's
        int dealerNaturals = 0;
        int splits = 0;
        int doubles = 0;
        int insurances = 0;     // bought
        int insuranceDeclined = 0;
        int wins = 0, losses = 0, pushes = 0; // per hand held (a split counts each)
        int busts = 0;          // the user's hands
        int dealerBusts = 0;
    };
    const Tally& tally() const { return m_tally; }
    // "20 hand(s): 2 naturals, ...": the closing note of the hands.
    std::string TallyText() const;
    // The app's state as a failing step tells it: scene, popups up and queued, requests on their
    // way, replies waiting for the render thread.
    std::string StateText() const;

    // The default walk-through: the log-in content, the Facebook popup offered, closed, the main
    // menu; a device that is already linked goes straight to the main menu.
    static const char* DefaultScript();
    // The whole tour of the game (tools/demo/tour/*.txt in name order); the demo's default.
    static const char* TourScript();

    // The running scene's class name ("" when there is none).
    static std::string SceneName();
    static bool LoadingOverlayUp();
    // Whether the table's panel mask covers the node (its touches are blocked there).
    static bool Masked(const engine::Node* node);
    // The first visible node on the running scene bound to one of the names ("A|B"), else null.
    static engine::Node* FindVisible(const std::string& names);
    // As FindVisible, but only a node the user can touch now: on the top popup when one is up.
    static engine::Node* FindTouchable(const std::string& names);
    // The popup added last to the running scene that is visible, else null.
    static engine::Node* TopPopup();
    // Whether the node is visible, on the screen and inside every clip around it.
    static bool Shown(const engine::Node* node);
    // "touch: StandButton (tag -1) in BJInGame/BJActionPanelLayer.ccbi": the node touched, by the
    // name and tag its layout file gives it and that file's path under assets/ccb; a node made in
    // code is told by its class and the layout of the nearest node around it from one. What the
    // step meant by it follows when given ("touch: RoomButton (tag -1) in ..., the cell of room 3").
    static std::string TouchLine(const engine::Node* node, const std::string& what = std::string());
    // The layout file that made the node, as its path under assets/ccb ("" for one made in code).
    static std::string LayoutOf(const engine::Node* node);

private:
    friend class DemoScreens;

    struct Step
    {
        int line = 0;
        std::string op;
        std::vector<std::string> args;
        std::string rest;
        std::string where; // "55-friends.txt line 4", or "line 4" outside the tour
    };

    // One hand of play-hands as the player saw it, for its check.
    struct HandBook
    {
        long long gameId = 0;
        int number = 0;          // 1.. in play-hands; 0 for a lone play-hand
        long long pid = 0;
        long long bet = 0;       // the first hand's stake
        long long atDeal = -1;   // the server's ledger when the cards came (the bet taken)
        bool insured = false;
        bool offered = false;    // insurance was asked
        std::vector<int> doubled; // hand indexes the user doubled
        int splits = 0;
        // The picture once the dealer has played: the user's hands and the dealer's, as ranks.
        std::vector<std::vector<int>> hands;
        std::vector<std::string> handText;
        std::vector<int> dealer;
        std::string dealerText;
        bool final = false;
        int claimed = 0;         // the server's answers that took the hand's claim
        std::vector<std::string> claimFaults; // its other answers, as the transcript tells them
        bool claimRefused = false; // its last answer was the server's refusal
        double claimAnsweredAt = 0; // the app's clock at its last answer
        std::vector<std::string> lines; // the table's lines of this hand, told with its check
    };

    static void FindAll(engine::Node* node, const std::string& name, std::vector<engine::Node*>& out);
    bool RunSteps();
    bool RunStep(const Step& step, bool& stop);
    // What is still on its way to the app ("" when nothing): a request at the server, a reply
    // waiting for the render thread, a popup waiting in its queue, the loading overlay.
    std::string OnItsWay() const;
    // Until a popup is up (popup set) or none has come for `quiet` seconds of the app's clock,
    // and at least a moment of real time, with nothing on its way; false when the bound passed.
    // answerAlert, when given, answers a device alert that is open (true when it did).
    bool WaitQuiet(double quiet, bool& popup, const std::function<bool()>& answerAlert = nullptr);
    void Frame();
    void Observe();
    void Say(const std::string& line);
    // At a table: once per hand, when it is over, every seat's and the dealer's cards and chips;
    // the hand a deal was planned for held against the plan.
    void ObserveTable();
    // The server planned the user's next hand at the table (card codes): the next hand he is dealt
    // must show these cards, and the table may not be left before it comes.
    void PlanDeal(const std::string& kind, const std::vector<int>& own, int up);
    // The game id of the hand played, 0 when none came; number counts the hands of play-hands.
    long long PlayHand(int number = 0);
    bool PlayHands();
    bool WaitNextBets(long long last);
    // The user bets nothing while a hand is played without him; his chips must not move.
    bool SitOut(int number);
    // After the hand in m_book has ended: the three figures agree, else the hand is told and false.
    bool CheckHand();
    // A hand whose claim the server refused, owed to the lobby's recovery.
    struct Owed
    {
        std::string label;       // "hand 2 (game 5000000004)"
        long long pid = 0;
        long long gameId = 0;
        long long chips = 0;     // what its claim would have brought back
        bool inLobby = false;    // the user has been back in the lobby since
        bool paid = false;       // its result popup came
        // Since when it waits for the chips to agree once paid, or for its popup once its entry
        // has left the recovery's queue (the app's clock, real time); below 0 while neither.
        double waitFrom = -1;
        std::chrono::steady_clock::time_point waitSince;
    };
    // Each frame: the recovery's result popups matched to the hands owed, each paid hand's chips
    // held against the ledger, and a hand the recovery took out of its queue without paying it
    // made the run's failure. The recovery takes ten queued hands each time the lobby is built;
    // a hand still queued waits for a later one.
    void ObserveRecovery(const std::string& newPopupTitle, engine::Node* popup);
    // At the script's end: once the recovery has done what it was doing, the hands still owed
    // fail the run, each named.
    bool SettleOwed();
    // Whether a request is at the server, its answer still to come.
    bool NetworkBusy() const;
    // Until the hand of that game has ended at the table.
    bool WaitHandOver(long long game);
    // tap NAME and close-popups (DemoPlayerTouch.cpp).
    bool Tap(const std::string& names);
    bool ClosePopups(const Step& step);
    // The popups a close-popups step names (its words after the seconds and if-any, split at |).
    static std::vector<std::string> ExpectedPopups(const std::string& rest);
    // A popup as close-popups matches it: its own layout (the first file its tree came from) and
    // its title ("" for none).
    static std::string PopupLayout(const engine::Node* popup);
    static std::string PopupTitle(const engine::Node* popup);
    // The first of the names ("A|B") that no layout binds and no node of the running scene has,
    // "" when each is known.
    static std::string UnknownName(const std::string& names);
    // Touches the node; false (told) when nothing took the touch.
    bool Touch(engine::Node* node, const std::string& what);
    // Whether the reply's name ("user/like + getinfo[...]") is the command's.
    static bool Names(const std::string& what, const std::string& command);
    // What is wrong with a step's words, "" when nothing.
    static std::string StepProblem(const Step& step);
    // "+1", "-1,000": a signed whole number.
    static bool ReadAmount(const std::string& text, long long& amount);
    static bool ReadNumber(const std::string& text, long long& value);
    static bool SettingKnown(const std::string& name);
    bool WaitReply(const std::string& command);
    bool ExpectSetting(const std::string& name, bool on);
    bool ExpectSelected(const std::string& name, bool on);
    bool WaitChangedBy(const std::string& name, const std::string& by);
    bool WaitGift(const std::string& name);

    // A reply the transcript told, for wait-reply.
    struct Reply
    {
        std::string what;
        bool ok = false;
        std::string outcome;
        std::string act; // a table command's action type
    };

    engine::Application& m_app;
    DemoTap* m_tap;
    std::ostream& m_out;
    Options m_options;
    std::vector<Step> m_steps;
    std::string m_scene;
    std::map<const engine::Node*, std::string> m_popups;
    std::chrono::steady_clock::time_point m_lastFrame;
    static constexpr double kFastest = 20; // engine seconds per real second at most, with --fast
    static constexpr double kCalmSeconds = 0.3; // real time a close-popups calm lasts at least

    std::chrono::steady_clock::time_point m_paceFrom; // with --fast: since when the pace holds
    double m_paceSeconds = 0;                // engine time stepped since then
    double m_paceRate = 0;                   // engine seconds per real second now
    double m_engineSeconds = 0;              // engine time stepped, either way
    int m_stretch = 0;                       // stretches begun
    bool m_keepRealTime = false;             // with --fast: the clock keeps real time for now
    long long m_lastHandShown = 0;
    long long m_lastHandPlayed = 0; // the game id of the last hand play-hand(s) played
    std::vector<std::string> m_handText; // the current hand's lines, told when it is over
    HandBook m_book;                     // the hand play-hands plays now
    // The mark the pre-select panel carried out in the hand on now ("" none): its stakes were
    // taken before play-hand opened the hand's book.
    std::string m_preselected;
    long long m_lastEnd = -1;            // the chips the last checked hand left on the server
    std::vector<Owed> m_owed;            // hands owed to the recovery, oldest first
    std::string m_failure;               // a failure found between steps (a hand never settled)
    std::chrono::steady_clock::time_point m_ledgerAsked; // the ledger and the queue are read a few
    std::chrono::steady_clock::time_point m_queueRead;   // times a second, not every frame
    int m_recoveryRefusals = 0;          // claims the server refused while the user was in the lobby
    double m_quietFrom = -1;             // since when the recovery is done and nothing is on its way
    std::chrono::steady_clock::time_point m_quietSince;
    long long m_lastEndGame = 0;
    // A deal the server planned for the user's next hand, until that hand is dealt.
    struct PlannedDeal
    {
        std::string kind;
        std::vector<int> own;    // ranks
        int up = 0;
        long long game = 0;      // the hand on at the table when it was planned
        bool gameDealt = false;  // that hand was dealt already: the plan is for a later one
    };
    bool m_dealPlanned = false;
    PlannedDeal m_plannedDeal;
    int m_stretches = 0;                 // stretches in the loaded script
    Tally m_tally;
    std::vector<Reply> m_replies;        // told since the last wait-reply or the stretch's start
    std::map<std::string, std::string> m_noted; // what note read, by label name
};

} // namespace demo
