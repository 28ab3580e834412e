/*
 * Plays the chat peer on one socket server: clients join rooms, talk, leave and fetch events over
 * web sockets, and a room lookup is answered over HTTP. Frames enter through onText, which turns
 * joins, messages and leaves into numbered events stored per room and sent to its members. Scripts
 * use the public methods to add events or to arm faults, such as a withheld txid, which later
 * traffic then meets. One mutex guards rooms, logs and fault settings; frames are sent while it is
 * held, so sends within a room are issued in txid order.
 */
#include "testserver/ChatServer.h"
#include "testserver/KeepLatest.h"
#include "testserver/TlsMaterial.h"

#include <json/reader.h>
#include <json/writer.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace testserver {

ChatServer::ChatServer()
{
    m_ws.onText([this](int c, const std::string& t) { onText(c, t); });
    m_ws.onClosed([this](int c) { onClosed(c); });
    m_ws.onHttp([this](const WebSocketServer::HttpRequest& r) { return onHttp(r); });
}

// Stops the sockets while the mutex and maps their handlers use still exist: m_ws is declared
// first, so it would otherwise be destroyed after them.
ChatServer::~ChatServer() { stop(); }

void ChatServer::start(std::uint16_t port) { m_ws.start(port); }

void ChatServer::startTls(std::uint16_t port)
{
    const TlsMaterial& tls = TlsMaterial::shared();
    m_ws.startTls(tls.serverCertFile(), tls.serverKeyFile(), port);
}

void ChatServer::stop() { m_ws.stop(); }

std::string ChatServer::write(const Json::Value& v)
{
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return Json::writeString(b, v);
}

// operator[] creates an empty room on first use, so a script may seed a room or arm a fault in it
// before anyone has joined.
ChatServer::Room& ChatServer::room(long long rid) { return m_rooms[rid]; }

// Needs the lock held. With 4 events stored, the new one gets txid 5 and sits at index 4; events
// must not be removed or reordered, as fetches and history index by txid - 1. The returned value
// is a copy, so changing it leaves the stored event as it was.
Json::Value ChatServer::addEvent(Room& r, long long rid, int typ, const std::string& usr, const std::string& uid,
                                 const std::string& msg, const std::string& custom)
{
    Json::Value e(Json::objectValue);
    e["typ"] = typ;
    e["txid"] = Json::Int64(static_cast<long long>(r.events.size()) + 1);
    // A counter shared by all rooms, one step per event, so times rise strictly and do not depend
    // on the real clock.
    e["time"] = Json::Int64(++m_clock);
    e["rid"] = Json::Int64(rid);
    e["usr"] = usr;
    e["uid"] = uid;
    if (typ == 202)
        e["msg"] = msg;
    if (!custom.empty())
        e["custom"] = custom;
    r.events.push_back(e);
    return e;
}

// Called with the lock held; sends to every member (or one connection).
void ChatServer::deliver(Room& r, const Json::Value& event, int only)
{
    const long long txid = event["txid"].asInt64();
    // erase returns 1 only for a marked txid, so this test also uses the mark up. The event is
    // already in r.events and can still be fetched or sent as history.
    if (r.withheld.erase(txid))
        return;
    const std::string text = write(event);
    const int times = r.duplicated.erase(txid) ? 2 : 1;
    for (const auto& m : r.members)
        if (!only || m.first == only)
            for (int i = 0; i < times; ++i)
                m_ws.send(m.first, text);
}

void ChatServer::seed(long long rid, int n, const std::string& usr, const std::string& uid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Room& r = room(rid);
    // size() is read before addEvent appends, so the number in the text equals the txid: 3 events
    // in an empty room read "message 1" to "message 3". Nothing is sent live.
    for (int i = 0; i < n; ++i)
        addEvent(r, rid, 202, usr, uid, "message " + std::to_string(r.events.size() + 1), "");
}

void ChatServer::setHistoryDepth(int n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_historyDepth = n;
}

void ChatServer::ignoreResume(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ignoreResume = on;
}

long long ChatServer::say(long long rid, const std::string& usr, const std::string& uid, const std::string& msg)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Room& r = room(rid);
    Json::Value e = addEvent(r, rid, 202, usr, uid, msg, "");
    deliver(r, e);
    return e["txid"].asInt64();
}

long long ChatServer::inject(long long rid, int typ, const std::string& usr, const std::string& uid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Room& r = room(rid);
    // The text is stored only for typ 202; addEvent leaves msg out of other kinds.
    Json::Value e = addEvent(r, rid, typ, usr, uid, "injected", "");
    deliver(r, e);
    return e["txid"].asInt64();
}

void ChatServer::withhold(long long rid, long long txid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The mark has to be set before the event is added, because it is checked only at the moment
    // of sending.
    room(rid).withheld.insert(txid);
}

void ChatServer::ignoreFetch(long long rid, long long txid, int n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    room(rid).ignoreFetches[txid] = n;
}

void ChatServer::duplicate(long long rid, long long txid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    room(rid).duplicated.insert(txid);
}

void ChatServer::sendRaw(long long rid, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& m : room(rid).members)
        m_ws.send(m.first, text);
}

void ChatServer::refuseToken(const std::string& token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refusedTokens.insert(token);
}

void ChatServer::blockUser(const std::string& uid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_blockedUsers.insert(uid);
}

void ChatServer::failLookups(int n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failLookups = n;
}

void ChatServer::setLookupStatus(const std::string& status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lookupStatus = status;
}

void ChatServer::setLookupRid(long long rid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lookupRid = rid;
}

int ChatServer::lookups() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lookups;
}

std::vector<std::string> ChatServer::lookupAgents() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lookupAgents;
}

std::vector<Json::Value> ChatServer::received(int typ) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Json::Value> out;
    for (const auto& v : m_received)
        if (typ == 0 || v["typ"].asInt() == typ)
            out.push_back(v);
    return out;
}

bool ChatServer::waitReceived(int typ, std::size_t n, int millis) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The wait lets go of the mutex, so onText can log frames and wake it. The count covers the
    // whole log, including frames from before the call, so n is a total and not a number of new
    // frames.
    return m_changed.wait_for(lock, std::chrono::milliseconds(millis), [&] {
        std::size_t k = 0;
        for (const auto& v : m_received)
            if (typ == 0 || v["typ"].asInt() == typ)
                ++k;
        return k >= n;
    });
}

int ChatServer::fetchesOf(long long rid, long long txid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_fetches.find({rid, txid});
    return it == m_fetches.end() ? 0 : it->second;
}

std::size_t ChatServer::members(long long rid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_rooms.find(rid);
    return it == m_rooms.end() ? 0 : it->second.members.size();
}

long long ChatServer::lastTxid(long long rid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_rooms.find(rid);
    return it == m_rooms.end() ? 0 : static_cast<long long>(it->second.events.size());
}

void ChatServer::onText(int connection, const std::string& text)
{
    Json::Value v;
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    std::string errors;
    // Text that is not a JSON object is dropped before it is logged, so received never returns it.
    if (!reader->parse(text.data(), text.data() + text.size(), &v, &errors) || !v.isObject())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Logged before the frame is judged, so refused joins and ignored fetches show up too.
    m_received.push_back(v);
    m_changed.notify_all();
    const int typ = v["typ"].isInt() ? v["typ"].asInt() : 0;
    if (typ == 101)
    {
        const long long rid = v["rid"].isInt64() ? v["rid"].asInt64() : 0;
        const std::string uid = v["uid"].asString();
        Json::Value err(Json::objectValue);
        err["rc"] = "ERROR";
        // Both refusals come before the room is touched, so a refused client adds no event and
        // does not become a member.
        if (m_refusedTokens.count(v["user_token"].asString()))
        {
            err["error_code"] = kErrToken;
            m_ws.send(connection, write(err));
            return;
        }
        if (m_blockedUsers.count(uid))
        {
            err["error_code"] = kErrBlocked;
            m_ws.send(connection, write(err));
            return;
        }
        Room& r = room(rid);
        m_connectionRoom[connection] = rid;
        r.members[connection] = uid;
        const long long since = v["txid"].isInt64() ? v["txid"].asInt64() : 0;
        Json::Value join = addEvent(r, rid, 201, v["usr"].asString(), uid, "", v["custom"].asString());
        Json::Value history(Json::arrayValue);
        // The join has taken the newest txid, so history ends one before it. After 8 events the
        // join is 9 and newest is 8; depth 5 gives from = 4, so 4 to 8 are sent. A client naming
        // txid 6 gets 7 and 8 instead.
        const long long newest = join["txid"].asInt64() - 1;
        long long from = newest - m_historyDepth + 1;
        if (since > 0 && !m_ignoreResume)
            from = since + 1;
        // With 2 events at depth 5, from is -2 and is raised to 1. For a client that is up to
        // date, from exceeds newest and the loop adds nothing.
        for (long long t = from < 1 ? 1 : from; t <= newest; ++t)
            history.append(r.events[static_cast<size_t>(t - 1)]);
        // The history goes on a copy for the joiner; the stored event and the one sent to the
        // others stay without it.
        Json::Value own = join;
        if (!history.empty())
            own["history"] = history;
        const long long txid = join["txid"].asInt64();
        // Withholding a join hides it from the joiner only; the other members still get it below.
        if (r.withheld.erase(txid) == 0)
            m_ws.send(connection, write(own));
        for (const auto& m : r.members)
            if (m.first != connection)
                m_ws.send(m.first, write(join));
        return;
    }
    auto cr = m_connectionRoom.find(connection);
    if (cr == m_connectionRoom.end())
        return;
    const long long rid = cr->second;
    Room& r = room(rid);
    const std::string uid = r.members.count(connection) ? r.members[connection] : "";
    if (typ == 102)
    {
        Json::Value e = addEvent(r, rid, 202, "", uid, v["msg"].asString(), v["custom"].asString());
        // The name of the sender is the one it joined with.
        for (auto it = r.events.rbegin(); it != r.events.rend(); ++it)
            if ((*it)["typ"].asInt() == 201 && (*it)["uid"].asString() == uid)
            {
                e["usr"] = (*it)["usr"];
                break;
            }
        // addEvent returned a copy, so the name is written back; otherwise fetches and history
        // would show an empty usr.
        r.events.back() = e;
        deliver(r, e);
    }
    else if (typ == 103)
    {
        std::string usr;
        for (auto it = r.events.rbegin(); it != r.events.rend(); ++it)
            if ((*it)["typ"].asInt() == 201 && (*it)["uid"].asString() == uid)
            {
                usr = (*it)["usr"].asString();
                break;
            }
        Json::Value e = addEvent(r, rid, 203, usr, uid, "", v["custom"].asString());
        // Delivered before the member is erased, so the one leaving gets its own 203 too.
        deliver(r, e);
        r.members.erase(connection);
        m_connectionRoom.erase(connection);
    }
    else if (typ == 104)
    {
        const long long txid = v["txid"].isInt64() ? v["txid"].asInt64() : 0;
        // Counted before the ignore and range checks, so fetchesOf includes requests that got no
        // event.
        ++m_fetches[{rid, txid}];
        auto ig = r.ignoreFetches.find(txid);
        if (ig != r.ignoreFetches.end() && ig->second > 0)
        {
            --ig->second;
            return;
        }
        // Keeps txid - 1 a valid index; a frame without an integer txid reads as 0 and ends here.
        if (txid < 1 || txid > static_cast<long long>(r.events.size()))
        {
            Json::Value err(Json::objectValue);
            err["rc"] = "ERROR";
            err["error_code"] = kErrUnknownEvent;
            m_ws.send(connection, write(err));
            return;
        }
        m_ws.send(connection, write(r.events[static_cast<size_t>(txid - 1)]));
    }
}

void ChatServer::onClosed(int connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto cr = m_connectionRoom.find(connection);
    if (cr == m_connectionRoom.end())
        return;
    // A connection that closes without a 103 adds no event, so the other members are not told.
    m_rooms[cr->second].members.erase(connection);
    m_connectionRoom.erase(cr);
}

WebSocketServer::HttpAnswer ChatServer::onHttp(const WebSocketServer::HttpRequest& request)
{
    WebSocketServer::HttpAnswer a;
    if (request.path != kRoomInfoPath)
        return a;
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_lookups;
    MakeRoom(m_lookupAgents);
    m_lookupAgents.push_back(request.userAgent);
    m_changed.notify_all();
    if (m_failLookups > 0)
    {
        --m_failLookups;
        a.status = 500;
        a.body = "{}";
        return a;
    }
    auto f = request.form.find("rid");
    Json::Value v(Json::objectValue);
    v["status"] = m_lookupStatus;
    // A non-zero m_lookupRid wins, then the rid asked for, then 0 if the field is missing. The
    // leading "0" lets std::stoll take an empty field as 0, while "42" becomes "042" and is still
    // read as 42.
    v["rid"] = Json::Int64(m_lookupRid ? m_lookupRid : f == request.form.end() ? 0 : std::stoll("0" + f->second));
    v["host"] = "127.0.0.1";
    v["port"] = static_cast<int>(m_ws.port());
    a.status = 200;
    a.body = write(v);
    return a;
}

void ChatModule::install(TestServer&)
{
    // Started before port() is read, both for the line printed here and by AppServices, which
    // hands the port to the game world after this returns.
    m_chat.start();
    std::printf("chat: %s (web socket ws://127.0.0.1:%u)\n", m_chat.apiBaseUrl().c_str(),
                static_cast<unsigned>(m_chat.port()));
}

TESTSERVER_REGISTER_MODULE(ChatModule, "chat");

} // namespace testserver
