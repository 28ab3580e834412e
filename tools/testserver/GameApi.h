#pragma once
#include "testserver/GameApiCall.h"
#include "testserver/GameApiWorld.h"
#include "testserver/Module.h"
#include "testserver/TestServer.h"

#include <json/json.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testserver {

// The game API: one POST of multipart form fields ("token", the action's fields, "getinfo",
// "cs") answered by one JSON object. It checks the form and the "cs" checksum (a wrong one is
// refused with 403), resolves the token, runs the registered action and getinfo handlers and
// wraps their members in the common reply members.
class GameApi : public Module
{
public:
    // Fills call.reply() (top-level members) or calls call.fail(...).
    typedef std::function<void(GameApiCall& call)> ActionHandler;
    // Returns the member that goes to reply.getinfo[name]; params is the request's getinfo[name].
    typedef std::function<Json::Value(GameApiCall& call, const Json::Value& params)> QueryHandler;

    // One scripted misbehaviour, used by the next matching request(s).
    struct Misbehaviour
    {
        enum Kind
        {
            kSalt,    // "suc" 1 with a non-empty "salt"
            kFailure, // "suc" 0 with err_code and err_msg
            kNonJson, // 200 with an HTML body
            kStall,   // never answer (until the server stops)
            kDrop,    // announce a body, then close the connection
            kHttpError, // an HTTP error status (status below) with a plain-text body
        };
        Kind kind = kFailure;
        std::string command; // "controller/action" to match; empty: any request
        std::string query;   // a getinfo name the request must carry; empty: any request
        int status = 500;    // for kHttpError
        std::string salt = "resalt";
        int errCode = 1;
        std::string errMsg = "scripted failure";
        int times = 1;       // how many requests it applies to; -1: for ever
        int every = 1;       // applies to every Nth matching request only (1: each one)
        int matched = 0;     // matching requests seen so far, for every
    };

    // One request as it arrived, with the outcome of the checks. Field values are kept for
    // the tests' own checks; nothing here is printed.
    struct Seen
    {
        std::map<std::string, std::string> fields;
        std::string command;     // "controller/action", or "" for queries only
        bool formOk = false;
        std::string formError;
        bool checksumOk = false;
        std::string userAgent;
    };

    static const char* const kPath; // "/api/dlv_api.php"
    // seen() keeps at most this many requests (the older half goes when it is full).
    static const std::size_t kMaxSeen = 20000;

    explicit GameApi(std::string path = kPath);
    ~GameApi() override;

    const char* name() const override { return "game-api"; }
    void install(TestServer& server) override;

    // Registration. A later registration of the same command or name replaces the earlier one.
    // needsToken: refuse the call (reply with a salt, which sends the client back to log-in)
    // unless the token belongs to a player.
    void addAction(const std::string& controller, const std::string& action, ActionHandler handler,
                   bool needsToken = true);
    void addQuery(const std::string& name, QueryHandler handler, bool needsToken = true);
    bool hasAction(const std::string& controller, const std::string& action) const;
    // The handler registered for a command (empty when none), so a module can wrap it.
    ActionHandler actionHandler(const std::string& controller, const std::string& action) const;
    bool hasQuery(const std::string& name) const;
    // The handler registered for a query (empty when none), so a test can wrap it.
    QueryHandler queryHandler(const std::string& name) const;

    GameApiWorld& world() { return m_world; }

    void misbehave(const Misbehaviour& m);
    void clearMisbehaviour();

    std::vector<Seen> seen() const;
    void clearSeen();
    // Requests refused for a bad form or checksum.
    std::size_t refused() const;

    // "cs" as the client computes it: decimal CRC-32 of name=value&... over every field but "cs".
    static std::string checksum(const std::map<std::string, std::string>& fields);

private:
    struct ActionEntry
    {
        ActionHandler handler;
        bool needsToken = true;
    };
    struct QueryEntry
    {
        QueryHandler handler;
        bool needsToken = true;
    };

    void handle(Exchange& ex);
    bool takeMisbehaviour(const std::string& command, const Json::Value& getinfo, Misbehaviour& out);
    Json::Value commonMembers(bool suc) const;
    void installDefaults(); // GameApiDefaults.cpp

    std::string m_path;
    GameApiWorld m_world;
    mutable std::mutex m_mutex; // guards the tables below (the world has its own lock)
    std::map<std::string, ActionEntry> m_actions;
    std::map<std::string, QueryEntry> m_queries;
    std::deque<Misbehaviour> m_misbehaviours;
    std::vector<Seen> m_seen;
    std::size_t m_refused = 0;
};

} // namespace testserver
