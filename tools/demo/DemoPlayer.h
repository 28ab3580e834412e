#pragma once
// The scripted player of the main job: steps the engine's frame clock, touches bound nodes by
// name the way a user would, and writes a short transcript of what the app did: scenes entered,
// popups shown and closed, requests sent (by command name), touches and the result of each step.
//
// A script is one step per line ('#' starts a comment):
//   wait-scene CLASS           until the running scene is of that class
//   wait-visible NAME          until a node bound NAME is visible on the running scene
//   wait-either NAME CLASS     until NAME is visible or the scene is CLASS
//   stop-if-scene CLASS        ends the script (successfully) when the scene is CLASS
//   expect-text NAME TEXT      the label bound NAME reads TEXT (the rest of the line)
//   expect-hidden NAME         no visible node is bound NAME
//   tap NAME                   touches the visible node bound NAME (waits for it first, and
//                              while a popup it is not on holds the touches)
//   close-popups SECONDS       closes each popup that comes (its close or OK control) until none
//                              has come for that many seconds of the app's clock while nothing
//                              was on its way to it (a request, a reply, a queued popup)
// A NAME may list alternatives: FbLoginBtn|FbLinkBtn.
//   background / foreground    the app leaves for the background / comes back
//   restart                    the app starts over at a new start-up scene (as its restart popup does)
//   enter-table ROOM           enters a table of the room through the host's road
//   play-hand                  at a table, makes the user's decisions of one hand by touch
//   play-hands                 plays Options::hands hands (--hands N), betting again before each
//   wait-bets                  at a table, waits until the hand after the last one played takes bets
//   frames N                   lets N frames pass
//   dump                       prints the scene tree
// Every wait gives up after a bound of real time; a step that fails ends the script.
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
        double waitBound = 30; // seconds of real time a wait may take
        int hands = 3;         // hands that play-hands plays
        // The server's own count of a player's chips, when the server runs in this process.
        std::function<long long(long long pid)> ledger;
    };

    DemoPlayer(engine::Application& app, DemoTap* tap, std::ostream& out, const Options& options);

    // Reads a script; false with a message naming the line when it is not one.
    bool Load(const std::string& text, std::string& error);
    // Runs the loaded script; true when every step held.
    bool Run();
    // Lets the frame loop run until the condition holds or the bound passes; observes as it goes.
    bool RunUntil(const std::function<bool()>& done, double seconds);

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

private:
    struct Step
    {
        int line = 0;
        std::string op;
        std::vector<std::string> args;
        std::string rest;
    };

    static void FindAll(engine::Node* node, const std::string& name, std::vector<engine::Node*>& out);
    bool RunStep(const Step& step, bool& stop);
    // What is still on its way to the app ("" when nothing): a request at the server, a reply
    // waiting for the render thread, a popup waiting in its queue, the loading overlay.
    std::string OnItsWay() const;
    // Until a popup is up (popup set) or none has come for `quiet` seconds of the app's clock,
    // and at least a moment of real time, with nothing on its way; false when the bound passed.
    bool WaitQuiet(double quiet, bool& popup);
    void Frame();
    void Observe();
    void Say(const std::string& line);
    // At a table: once per hand, when it is over, every seat's and the dealer's cards and chips.
    void ObserveTable();
    // The game id of the hand played, 0 when none came.
    long long PlayHand();
    bool PlayHands();
    bool WaitNextBets(long long last);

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
    std::chrono::steady_clock::time_point m_fastStart;
    double m_fastSeconds = 0;                // engine time stepped with --fast
    double m_engineSeconds = 0;              // engine time stepped, either way
    long long m_lastHandShown = 0;
    long long m_lastHandPlayed = 0; // the game id of the last hand play-hand(s) played
    long long m_handLedgerPid = 0;
    std::vector<std::string> m_handText; // the current hand's lines, told when it is over
};

} // namespace demo
