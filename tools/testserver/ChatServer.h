#pragma once
#include "testserver/Module.h"
#include "testserver/WebSocketServer.h"

#include <json/value.h>

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace testserver {

// The chat server: rooms with increasing txids (from 1), history on join, answers to the
// fetch of one event, leave, error replies and the room lookup over HTTP, all on one loopback
// port of its own. Scripts withhold, duplicate or refuse events, refuse tokens or users, fail
// lookups and drive the connection itself (drop, close with a code, refuse the upgrade).
class ChatServer
{
public:
    static constexpr const char* kRoomInfoPath = "/get_room_info.php";
    static constexpr int kErrToken = 101;
    static constexpr int kErrBlocked = 102;
    static constexpr int kErrUnknownEvent = 103;

    ChatServer();
    ~ChatServer();

    void start(std::uint16_t port = 0);
    // Over TLS with the test CA's server certificate (wss and https).
    void startTls(std::uint16_t port = 0);
    void stop();
    std::uint16_t port() const { return m_ws.port(); }
    // The chat server's HTTP base URL ("http://127.0.0.1:<port>").
    std::string apiBaseUrl() const { return m_ws.httpUrl(""); }
    WebSocketServer& sockets() { return m_ws; }

    // Events that exist in a room before anyone joins: n messages from another user.
    void seed(long long rid, int n, const std::string& usr = "someone", const std::string& uid = "u-other");
    // How many earlier events a join gets as history (default 5).
    void setHistoryDepth(int n);
    // Joins get their history by depth only, even when they name the last txid they have.
    void ignoreResume(bool on);
    // A message from another user, sent to every member.
    long long say(long long rid, const std::string& usr, const std::string& uid, const std::string& msg);
    // The next event of a room (by its txid) is stored but not sent live.
    void withhold(long long rid, long long txid);
    // The fetch of this event is ignored n times before it is answered.
    void ignoreFetch(long long rid, long long txid, int n);
    // The event is sent twice live.
    void duplicate(long long rid, long long txid);
    // Sends a text as is to every member of the room.
    void sendRaw(long long rid, const std::string& text);
    // Adds an event of any kind to a room and sends it to every member (returns its txid).
    long long inject(long long rid, int typ, const std::string& usr, const std::string& uid);
    void refuseToken(const std::string& token);
    void blockUser(const std::string& uid);
    // The next n room lookups are answered 500; status: answer with this "status".
    void failLookups(int n);
    void setLookupStatus(const std::string& status);
    // Room lookups answer this room id instead of the one asked for (0: the one asked for).
    void setLookupRid(long long rid);

    int lookups() const;
    std::vector<std::string> lookupAgents() const;
    // Frames a client sent, parsed, of one type (or all with typ 0).
    std::vector<Json::Value> received(int typ = 0) const;
    bool waitReceived(int typ, std::size_t n, int millis) const;
    int fetchesOf(long long rid, long long txid) const;
    std::size_t members(long long rid) const;
    long long lastTxid(long long rid) const;

private:
    struct Room
    {
        std::vector<Json::Value> events; // events[i] has txid i + 1
        std::map<int, std::string> members; // connection -> uid
        std::set<long long> withheld;
        std::set<long long> duplicated;
        std::map<long long, int> ignoreFetches;
    };
    Room& room(long long rid);
    Json::Value addEvent(Room& r, long long rid, int typ, const std::string& usr, const std::string& uid,
                         const std::string& msg, const std::string& custom);
    void deliver(Room& r, const Json::Value& event, int only = 0);
    void onText(int connection, const std::string& text);
    void onClosed(int connection);
    WebSocketServer::HttpAnswer onHttp(const WebSocketServer::HttpRequest& request);
    static std::string write(const Json::Value& v);

    WebSocketServer m_ws;
    mutable std::mutex m_mutex; // guards everything below
    mutable std::condition_variable m_changed;
    std::map<long long, Room> m_rooms;
    std::map<int, long long> m_connectionRoom;
    std::vector<Json::Value> m_received;
    std::map<std::pair<long long, long long>, int> m_fetches;
    std::set<std::string> m_refusedTokens;
    std::set<std::string> m_blockedUsers;
    int m_historyDepth = 5;
    bool m_ignoreResume = false;
    int m_failLookups = 0;
    std::string m_lookupStatus = "SUCCESS";
    long long m_lookupRid = 0;
    int m_lookups = 0;
    std::vector<std::string> m_lookupAgents;
    long long m_clock = 1700000000;
};

// The chat server as a module of the program: it runs on a port of its own, printed at start.
class ChatModule : public Module
{
public:
    const char* name() const override { return "chat"; }
    void install(TestServer& server) override;
    ChatServer& chat() { return m_chat; }

private:
    ChatServer m_chat;
};

} // namespace testserver
