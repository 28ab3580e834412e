/*
 * Stands between the app and the game server as a small HTTP server whose one handler, forward,
 * names a request, sends it upstream, reads the answer for a Note and then passes it back. The
 * handler shares its counters, names and notes with the reading methods, so both sides take
 * m_mutex, and no lock is held across network work. A request is in the history before it goes
 * upstream and becomes a Note once the answer or the failure is known. The free functions at the
 * end bypass the tap and ask the upstream's ledger and switch routes directly.
 */
#include "demo/DemoTap.h"

#include <Poco/NumberParser.h>

#include "testserver/MultipartForm.h"
#include "testserver/Reply.h"
#include "testserver/TourSwitches.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/NumberParser.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/InflatingStream.h>
#include <Poco/StreamCopier.h>
#include <Poco/URI.h>
#include <json/json.h>

#include <Poco/String.h>

#include <algorithm>
#include <sstream>

namespace demo {

namespace {

// Gives the member names only, never their values: {"client_info":{},"user_info":{}} becomes
// "getinfo[client_info,user_info]". Text that is empty, unreadable, not an object or without
// members gives "", which callers take as no queries.
std::string NamesOf(const std::string& getinfo)
{
    Json::Value v;
    if (getinfo.empty() || !Json::Reader().parse(getinfo, v) || !v.isObject() || v.empty())
        return std::string();
    std::string names;
    for (const std::string& n : v.getMemberNames())
        names += (names.empty() ? "" : ",") + n;
    return "getinfo[" + names + "]";
}

} // namespace

// The upstream host and port are set before the server starts, because forward reads them without
// the lock.
DemoTap::DemoTap(const std::string& upstream)
{
    Poco::URI uri(upstream);
    m_host = uri.getHost();
    m_port = uri.getPort();
    m_server.reset(new testserver::TestServer());
    m_server->routePrefix("/", [this](testserver::Exchange& ex) { forward(ex); });
    m_server->start();
}

// The handler holds this. Members are destroyed in reverse order, so without this stop the mutex
// and the lists would go before m_server does.
DemoTap::~DemoTap() { m_server->stop(); }

// The port is the local server's own; m_port is the upstream's.
std::string DemoTap::hostPort() const { return "127.0.0.1:" + std::to_string(m_server->port()); }

std::deque<DemoTap::Note> DemoTap::take()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::deque<Note> out;
    // The swap empties m_notes under the lock, so a note is handed out once. m_total and m_history
    // stay as they are.
    out.swap(m_notes);
    return out;
}

// Counts finished exchanges, failed ones included. It lags behind the size of history() while
// requests are still waiting for the upstream.
std::size_t DemoTap::total() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_total;
}

std::vector<std::string> DemoTap::history() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_history;
}

// Can be higher than the number of names in onTheirWay(), since a request is counted before its
// form is read and named.
int DemoTap::inFlight() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inFlight;
}

std::vector<std::string> DemoTap::onTheirWay() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_onTheirWay;
}

void DemoTap::forward(testserver::Exchange& ex)
{
    // Counted from here until the answer has been written back, however this ends.
    struct InFlight
    {
        DemoTap& tap;
        explicit InFlight(DemoTap& t) : tap(t)
        {
            // The mutex is not recursive, so this object must be created and destroyed while
            // forward does not hold it. Being declared first in forward, it is destroyed last,
            // after the send.
            std::lock_guard<std::mutex> lock(tap.m_mutex);
            ++tap.m_inFlight;
        }
        ~InFlight()
        {
            std::lock_guard<std::mutex> lock(tap.m_mutex);
            --tap.m_inFlight;
            // One entry goes per request: with two "user/login" under way, the first to finish
            // leaves one behind. The name is still empty if forward ended before listing it, and
            // then there is nothing to remove.
            auto it = std::find(tap.m_onTheirWay.begin(), tap.m_onTheirWay.end(), what);
            if (!what.empty() && it != tap.m_onTheirWay.end())
                tap.m_onTheirWay.erase(it);
        }
        std::string what;
    } inFlight(*this);
    const testserver::RecordedRequest& req = ex.request();
    Note note;
    const testserver::MultipartForm form = testserver::MultipartForm::parse(req, testserver::kClientBoundary, false);
    if (form.ok)
    {
        const std::string controller = form.value("controller");
        const std::string action = form.value("action");
        const std::string queries = NamesOf(form.value("getinfo"));
        // Without a controller the action is dropped too, so a query-only request is named by its
        // queries alone.
        note.what = controller.empty() ? std::string() : controller + "/" + action;
        note.act = form.value("action_type");
        Poco::Int64 number = 0;
        // Text that is missing or not a number gives 0, whatever number held before.
        note.pid = Poco::NumberParser::tryParse64(form.value("pid"), number) ? number : 0;
        note.game = Poco::NumberParser::tryParse64(form.value("game_id"), number) ? number : 0;
        if (!queries.empty())
            note.what += (note.what.empty() ? "" : " + ") + queries;
    }
    // A request that is no readable form, or names neither command nor queries, goes by its method
    // and path, such as "GET /ledger".
    if (note.what.empty())
        note.what = req.method + " " + req.path;
    {
        // Written down before it goes on: whatever the server has seen is already here.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Both lists and the name used for clean-up change under one lock, so a reader never finds
        // the request in one list and not in the other.
        m_history.push_back(note.what);
        m_onTheirWay.push_back(note.what);
        inFlight.what = note.what;
    }

    testserver::Reply reply;
    try
    {
        Poco::Net::HTTPClientSession session(m_host, m_port);
        session.setTimeout(Poco::Timespan(30, 0));
        // The app's headers go on as it sent them, in its order: the server sees what the app
        // asks for (Accept-Encoding with the rest); only the host and the length are the hop's.
        Poco::Net::HTTPRequest out(req.method, req.target, Poco::Net::HTTPMessage::HTTP_1_1);
        for (const auto& h : req.headers)
        {
            const std::string& name = h.first;
            // The body goes out whole with a counted length, and a message must not carry both
            // kinds of framing.
            if (Poco::icompare(name, "Transfer-Encoding") == 0)
                continue;
            if (Poco::icompare(name, "Host") == 0)
                out.setHost(m_host, m_port);
            else if (Poco::icompare(name, "Content-Length") == 0)
                out.setContentLength(static_cast<std::streamsize>(req.rawBody.size()));
            else
                out.add(name, h.second);
        }
        // Set again after the loop for requests that came without a Content-Length header.
        out.setContentLength(static_cast<std::streamsize>(req.rawBody.size()));
        session.sendRequest(out) << req.rawBody;
        Poco::Net::HTTPResponse in;
        std::istream& body = session.receiveResponse(in);
        std::string text;
        Poco::StreamCopier::copyToString(body, text);
        reply.status = static_cast<int>(in.getStatus());
        reply.contentType = in.getContentType().empty() ? "text/plain" : in.getContentType();
        reply.body = text;
        // A compressed answer goes back as it came, for the app to decode.
        std::string readable = text;
        if (in.has("Content-Encoding"))
        {
            reply.headers.emplace_back("Content-Encoding", in.get("Content-Encoding"));
            // Only the note needs readable text; reply.body keeps the packed bytes that match the
            // Content-Encoding header.
            if (Poco::icompare(in.get("Content-Encoding"), "gzip") == 0)
            {
                std::istringstream packed(text);
                Poco::InflatingInputStream inflate(packed, Poco::InflatingStreamBuf::STREAM_GZIP);
                readable.clear();
                try
                {
                    Poco::StreamCopier::copyToString(inflate, readable);
                }
                catch (const std::exception&)
                {
                    // A partly unpacked text is dropped, so the note says "not JSON" instead of
                    // resting on a fragment.
                    readable.clear();
                }
            }
        }
        // The length counts bytes as sent, so it is compared with text and not with the unpacked
        // copy. A declared 1000 with 400 received gives declaredLength 1000 and cutAfter 400.
        if (in.hasContentLength() && static_cast<std::int64_t>(text.size()) < in.getContentLength64())
        {
            // The server cut its answer short: the app sees the same cut.
            reply.declaredLength = in.getContentLength64();
            reply.cutAfter = static_cast<std::int64_t>(text.size());
        }
        // Set only once the whole answer has been read. A failure before this leaves 0, which
        // outcome() reports as "unreachable".
        note.status = reply.status;
        Json::Value parsed;
        if (Json::Reader().parse(readable, parsed) && parsed.isObject())
        {
            note.json = true;
            const Json::Value& suc = parsed["suc"];
            // Both true and 1 count as success; a missing member reads as null and gives false.
            note.suc = (suc.isBool() && suc.asBool()) || (suc.isIntegral() && suc.asInt64() == 1);
            const Json::Value& salt = parsed["salt"];
            note.salt = salt.isString() && !salt.asString().empty();
            const Json::Value& code = parsed["err_code"];
            note.errCode = code.isIntegral() ? code.asInt64() : 0;
        }
    }
    catch (const std::exception&)
    {
        // A connection the server dropped (or never took) is dropped for the app too: what the
        // app does with a drop is the point, not a tidy error page the server never sent.
        reply = testserver::Reply();
        reply.body = std::string(1, ' ');
        reply.declaredLength = 1024;
        reply.cutAfter = 0;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Noted before the send, so once the app has its answer the note can already be taken,
        // while inFlight() may still count the request.
        m_notes.push_back(note);
        ++m_total;
    }
    ex.send(reply);
}

// The first failed test names the outcome, so the order matters: a reply with a salt and error
// 10003 is "session ended", not "refused". It gives "ok" exactly when ok() is true.
std::string DemoTap::Note::outcome() const
{
    if (status == 0)
        return "unreachable";
    if (status != 200)
        return "HTTP " + std::to_string(status);
    if (!json)
        return "not JSON";
    if (salt)
        return "session ended";
    if (!suc || errCode != 0)
        return "refused" + (errCode != 0 ? " (error " + std::to_string(errCode) + ")" : std::string());
    return "ok";
}

namespace {

// The ledger route's answer for the account; false when it does not answer with one.
bool LedgerReply(const std::string& upstream, long long pid, Json::Value& v)
{
    // Network errors and timeouts arrive as exceptions and end as false, like a bad status or an
    // unusable body.
    try
    {
        Poco::URI uri(upstream);
        Poco::Net::HTTPClientSession session(uri.getHost(), uri.getPort());
        session.setTimeout(Poco::Timespan(10, 0));
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, "/ledger?pid=" + std::to_string(pid),
                                       Poco::Net::HTTPMessage::HTTP_1_1);
        session.sendRequest(request);
        Poco::Net::HTTPResponse response;
        std::string text;
        Poco::StreamCopier::copyToString(session.receiveResponse(response), text);
        // The tests run left to right: members may be looked up only once v is known to be an
        // object. Only "chips" is required here; callers supply defaults for the rest.
        return response.getStatus() == Poco::Net::HTTPResponse::HTTP_OK && Json::Reader().parse(text, v) &&
               v.isObject() && v["chips"].isIntegral();
    }
    catch (const std::exception&)
    {
    }
    return false;
}

} // namespace

// On false, chips and gold keep the caller's values. A reply without a whole-number "gold" still
// succeeds, with gold at -1.
bool AccountOverHttp(const std::string& upstream, long long pid, long long& chips, long long& gold)
{
    Json::Value v;
    if (!LedgerReply(upstream, pid, v))
        return false;
    chips = v["chips"].asInt64();
    gold = v["gold"].isIntegral() ? v["gold"].asInt64() : -1;
    return true;
}

// Succeeds only if the reply also has "chips", as LedgerReply demands. Missing seat members become
// table 0 and mode -1; on false neither output is touched.
bool SeatOverHttp(const std::string& upstream, long long pid, long long& tableId, int& mode)
{
    Json::Value v;
    if (!LedgerReply(upstream, pid, v))
        return false;
    tableId = v["table_id"].isIntegral() ? v["table_id"].asInt64() : 0;
    mode = v["table_mode"].isIntegral() ? v["table_mode"].asInt() : -1;
    return true;
}

long long LedgerOverHttp(const std::string& upstream, long long pid)
{
    long long chips = -1, gold = -1;
    return AccountOverHttp(upstream, pid, chips, gold) ? chips : -1;
}

SwitchReply SwitchOverHttp(const std::string& upstream, const std::string& what, long long pid,
                           const std::vector<std::string>& args)
{
    SwitchReply out;
    Json::Value body(Json::objectValue);
    body["switch"] = what;
    body["pid"] = Json::Value(static_cast<Json::Int64>(pid));
    // Set as an array before the loop, so an empty args list is sent as [] and not left out.
    body["args"] = Json::Value(Json::arrayValue);
    for (const std::string& a : args)
        body["args"].append(a);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    const std::string text = Json::writeString(writer, body);
    try
    {
        Poco::URI uri(upstream);
        Poco::Net::HTTPClientSession session(uri.getHost(), uri.getPort());
        // A switch may wait on the server (the cross-sell answers written): longer than the ledger.
        session.setTimeout(Poco::Timespan(30, 0));
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_POST, testserver::TourSwitches::kPath,
                                       Poco::Net::HTTPMessage::HTTP_1_1);
        request.setContentType("application/json");
        // The length is in bytes of the finished text, which is why the JSON is written out before
        // the request is built.
        request.setContentLength(static_cast<std::streamsize>(text.size()));
        session.sendRequest(request) << text;
        Poco::Net::HTTPResponse response;
        std::string answer;
        Poco::StreamCopier::copyToString(session.receiveResponse(response), answer);
        Json::Value v;
        // The HTTP status is not tested when the body is an object, so a refusal sent with an
        // error status still delivers the server's own "error" text.
        if (!Json::Reader().parse(answer, v) || !v.isObject())
        {
            out.error = "the switch route answered HTTP " + std::to_string(static_cast<int>(response.getStatus())) +
                        " with no reply that reads";
            return out;
        }
        out.ok = v["ok"].isBool() && v["ok"].asBool();
        out.error = v["error"].isString() ? v["error"].asString() : std::string();
        // A number is turned into text, so 250 arrives as "250"; other kinds give "".
        out.value = v["value"].isString() ? v["value"].asString()
                    : v["value"].isIntegral() ? std::to_string(v["value"].asInt64())
                                              : std::string();
        out.push = v["push"].isString() ? v["push"].asString() : std::string();
        // A missing "own" is null and the loop runs zero times; entries that are not whole numbers
        // are skipped.
        for (const Json::Value& card : v["own"])
            if (card.isIntegral())
                out.own.push_back(card.asInt());
        out.up = v["up"].isIntegral() ? v["up"].asInt() : 0;
        out.held = v["held"].isBool() && v["held"].asBool();
    }
    catch (const std::exception& e)
    {
        out.error = std::string("the switch route did not answer: ") + e.what();
    }
    return out;
}

} // namespace demo
