#pragma once
// A recording forwarder between the app and its game server: every request is passed on
// unchanged to the upstream address and its answer passed back, and what the app asked for is
// noted by name (the command, or the queries of a query-only request), never by value. The demo
// points the app at it whether the server runs in this process or apart, so the transcript is
// the same either way.
#include "testserver/TestServer.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace demo {

class DemoTap
{
public:
    struct Note
    {
        std::string what;  // "user/login", "getinfo[client_info]", "user/update_gcmdt + getinfo[user_info]"
        std::string act;   // a table command's action type ("bj_stand"), "" for others
        // A table command's player and hand, as its form names them (0 when it does not): the app
        // claims for its own virtual player at a full table too.
        long long pid = 0;
        long long game = 0;
        int status = 0;    // the upstream's HTTP status, 0 when it could not be reached
        bool json = false; // the answer read as a JSON object
        bool suc = false;  // the reply's "suc"
        bool salt = false; // the reply's "salt" is set: the session ended, the app must sign in again
        long long errCode = 0; // the reply's "err_code"
        // "ok", "refused (error 10003)", "session ended", "not JSON", "HTTP 500", "unreachable".
        std::string outcome() const;
        // Answered as asked: a JSON reply with "suc", no error and the session still on.
        bool ok() const { return status == 200 && json && suc && !salt && errCode == 0; }
    };

    // upstream: "http://host:port".
    explicit DemoTap(const std::string& upstream);
    ~DemoTap();

    // The address the app should use ("127.0.0.1:port").
    std::string hostPort() const;
    // Takes the notes gathered since the last call.
    std::deque<Note> take();
    // Notes gathered so far in the whole run.
    std::size_t total() const;
    // What each request taken to be forwarded was, in order, for the whole run; written down as it
    // arrives, before it goes on to the server.
    std::vector<std::string> history() const;
    // Requests taken from the app whose answer has not gone back to it yet.
    int inFlight() const;
    // Their names, oldest first.
    std::vector<std::string> onTheirWay() const;

private:
    void forward(testserver::Exchange& ex);

    std::string m_host;
    unsigned short m_port = 0;
    std::unique_ptr<testserver::TestServer> m_server;
    mutable std::mutex m_mutex;
    std::deque<Note> m_notes;
    std::size_t m_total = 0;
    int m_inFlight = 0;
    std::vector<std::string> m_onTheirWay;
    std::vector<std::string> m_history;
};

// The chips of an account as the server's ledger route reports them; -1 when it does not answer.
long long LedgerOverHttp(const std::string& upstream, long long pid);
// The chips and gold of an account as the ledger route reports them; false when it does not answer.
bool AccountOverHttp(const std::string& upstream, long long pid, long long& chips, long long& gold);
// Where the ledger route says the account sits: the table (0: none) and its mode; false when it
// does not answer.
bool SeatOverHttp(const std::string& upstream, long long pid, long long& tableId, int& mode);

// One of the server's switches for the tour, on its loopback route beside the ledger
// (testserver::TourSwitches): true when it took, with what it gave back in reply ("value",
// "push", a deal's "own" and "up" cards, "held"); false with the server's reason, or why it could
// not be asked.
struct SwitchReply
{
    bool ok = false;
    std::string error;
    std::string value;
    std::string push;
    std::vector<int> own; // card codes
    int up = 0;
    bool held = false;
};
SwitchReply SwitchOverHttp(const std::string& upstream, const std::string& what, long long pid,
                           const std::vector<std::string>& args);

} // namespace demo
