/*
 * Runs HTTP and HTTPS listeners on loopback that record requests and answer them from scripts,
 * routes or handlers. A request passes from its listener through Factory and Dispatch to handle,
 * which records it, chooses the answer and sends it through an Exchange; web socket upgrades
 * branch off before the body is read. One mutex guards routes, scripts, records and the running
 * state, and one condition wakes those waiting for a request or for the stop. stop first ends the
 * waits and sockets, then the listeners, then the pool they share.
 */
#include "testserver/TestServer.h"
#include "testserver/Listen.h"

#include "testserver/TlsMaterial.h"

#include <Poco/DeflatingStream.h>
#include <Poco/InflatingStream.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/NumberParser.h>
#include <Poco/StreamCopier.h>
#include <Poco/String.h>
#include <Poco/ThreadPool.h>
#include <Poco/URI.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

namespace testserver {

namespace {

// Made by Factory for one request and deleted by Poco afterwards. It carries the listener's port
// and whether it uses TLS, because the listeners share one TestServer.
class Dispatch : public Poco::Net::HTTPRequestHandler
{
public:
    Dispatch(TestServer& server, bool secure, std::uint16_t port) : m_server(server), m_secure(secure), m_port(port) {}
    void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override
    {
        m_server.handle(request, response, m_secure, m_port);
    }

private:
    TestServer& m_server;
    bool m_secure;
    std::uint16_t m_port;
};

class Factory : public Poco::Net::HTTPRequestHandlerFactory
{
public:
    Factory(TestServer& server, bool secure) : m_server(server), m_secure(secure) {}
    // To be called before the listener starts, since request threads read the port without a lock.
    void setPort(std::uint16_t port) { m_port = port; }
    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override
    {
        // Done here because Poco creates the handler on the thread that serves the connection.
        NameServerThread();
        return new Dispatch(m_server, m_secure, m_port);
    }

private:
    TestServer& m_server;
    bool m_secure;
    std::uint16_t m_port = 0;
};

std::string gzipOf(const std::string& data)
{
    std::ostringstream out;
    {
        Poco::DeflatingOutputStream z(out, Poco::DeflatingStreamBuf::STREAM_GZIP);
        z.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Writes out what the compressor still holds and the gzip trailer; the text is taken from
        // out only after that.
        z.close();
    }
    return out.str();
}

bool gunzip(const std::string& data, std::string& out)
{
    try
    {
        std::istringstream in(data);
        Poco::InflatingInputStream z(in, Poco::InflatingStreamBuf::STREAM_GZIP);
        out.clear();
        Poco::StreamCopier::copyToString(z, out);
        // An istream turns an exception from the inflater into its bad flag, so damaged data ends
        // the copy quietly and has to be asked for here. On failure out may hold the part unpacked
        // so far.
        return !z.bad();
    }
    catch (...)
    {
        return false;
    }
}

// "bytes=N-" or "bytes=N-M"; only the start matters to the client we serve.
bool rangeStart(const std::string& header, std::int64_t& start)
{
    const std::string prefix = "bytes=";
    if (header.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::size_t dash = header.find('-', prefix.size());
    if (dash == std::string::npos)
        return false;
    Poco::Int64 v = 0;
    // "bytes=100-199" gives 100. "bytes=-500" has no number before the dash, so it fails and the
    // caller sends the whole body.
    if (!Poco::NumberParser::tryParse64(header.substr(prefix.size(), dash - prefix.size()), v) || v < 0)
        return false;
    start = v;
    return true;
}

} // namespace

Exchange::Exchange(TestServer& server, Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response,
                   const RecordedRequest& recorded)
    : m_server(server), m_request(request), m_response(response), m_recorded(recorded)
{
}

// Built from the listener the request came in on, so a redirect made with it keeps to the same
// scheme and port.
std::string Exchange::baseUrl() const
{
    return std::string(m_recorded.secure ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_recorded.listenerPort);
}

// The order matters: the range is cut from the plain body, then compressed, and the length is
// taken from the result. Headers have to be complete before the response's send, which writes them
// out.
void Exchange::send(const Reply& r)
{
    if (r.stall)
    {
        // Keeps this pool thread until the server stops, then returns without having sent a
        // response.
        m_server.waitUntilStopped();
        return;
    }
    // True means that the server began to stop during the delay, so the reply is dropped.
    if (r.delay > 0 && m_server.waitStopFor(r.delay))
        return;

    int status = r.status;
    std::string body = r.body;
    std::vector<std::pair<std::string, std::string>> extra;
    std::int64_t start = 0;
    if (r.ranges && m_recorded.hasHeader("Range") && rangeStart(m_recorded.header("Range"), start))
    {
        std::int64_t size = static_cast<std::int64_t>(r.body.size());
        if (start < size)
        {
            status = 206;
            body = r.body.substr(static_cast<std::size_t>(start));
            // For a body of 10 bytes and a start of 4 this reads "bytes 4-9/10" and 6 bytes
            // follow. rangeStartShift changes the announced start alone, not the bytes sent, so a
            // reply can announce a wrong range on purpose.
            extra.emplace_back("Content-Range", "bytes " + std::to_string(start + r.rangeStartShift) + "-" +
                                                    std::to_string(size - 1) + "/" + std::to_string(size));
        }
        else
        {
            // A start at or past the end, such as 10 for a body of 10 bytes, cannot be met; the
            // header then gives the size alone.
            status = 416;
            body.clear();
            extra.emplace_back("Content-Range", "bytes */" + std::to_string(size));
        }
    }
    if (r.gzip)
    {
        // Comes after the range is cut, so ranges count bytes of the uncompressed body.
        body = gzipOf(body);
        extra.emplace_back("Content-Encoding", "gzip");
    }

    if (r.reason.empty())
        m_response.setStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(status));
    else
        m_response.setStatusAndReason(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(status), r.reason);
    m_response.setContentType(r.contentType);
    for (const auto& h : r.headers)
        m_response.add(h.first, h.second);
    for (const auto& h : extra)
        m_response.add(h.first, h.second);

    std::int64_t toWrite = static_cast<std::int64_t>(body.size());
    // Three ways to mark the end of the body: chunks, closing the connection when no length is
    // given, or a declared length.
    if (r.chunked)
        m_response.setChunkedTransferEncoding(true);
    else if (r.omitContentLength)
        m_response.setKeepAlive(false);
    else
    {
        std::int64_t declared = r.declaredLength >= 0 ? r.declaredLength : toWrite;
        m_response.setContentLength64(declared);
        // With a wrong length the client could not tell where the next response starts, so the
        // connection is not kept. A body of 10 declared as 20 is sent in full and ends short;
        // declared as 4, it is cut to 4 bytes.
        if (declared != toWrite)
            m_response.setKeepAlive(false);
        toWrite = std::min(toWrite, declared);
    }
    // A negative cutAfter means no cut, while 0 sends the headers and no body. The headers still
    // announce the full length.
    if (r.cutAfter >= 0 && r.cutAfter < toWrite)
    {
        toWrite = r.cutAfter;
        m_response.setKeepAlive(false);
    }
    std::ostream& out = m_response.send();
    // HEAD gets the headers the body would have had, but no body.
    if (m_recorded.method != "HEAD")
        out.write(body.data(), static_cast<std::streamsize>(toWrite));
    out.flush();
    // Holds the connection open after the cut, so the client meets silence instead of a close
    // until the server stops.
    if (r.holdAfterCut && r.cutAfter >= 0)
        m_server.waitUntilStopped();
}

TestServer::TestServer() : TestServer(Options()) {}

TestServer::TestServer(const Options& options) : m_options(options) {}

TestServer::~TestServer()
{
    stop();
}

std::string TestServer::base(bool secure, std::uint16_t port) const
{
    return std::string(secure ? "https" : "http") + "://127.0.0.1:" + std::to_string(port);
}

std::string TestServer::url(const std::string& path) const { return base(false, m_httpPort) + path; }
std::string TestServer::tlsUrl(const std::string& path) const { return base(true, m_tlsPort) + path; }
std::string TestServer::badTlsUrl(const std::string& path) const { return base(true, m_badTlsPort) + path; }
std::string TestServer::wrongHostTlsUrl(const std::string& path) const
{
    return base(true, m_wrongHostTlsPort) + path;
}

// Does nothing on a running server. After a stop it can be called again, as it builds a new pool
// and new listeners; routes and modules are kept.
void TestServer::start()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running)
            return;
        m_stopping = false;
    }
    m_pool.reset(new Poco::ThreadPool("testserver", 2, m_options.maxThreads));
    auto params = [this] {
        Poco::Net::HTTPServerParams::Ptr p = new Poco::Net::HTTPServerParams;
        p->setMaxThreads(m_options.maxThreads);
        p->setMaxQueued(256);
        p->setKeepAlive(true);
        p->setKeepAliveTimeout(Poco::Timespan(5, 0));
        p->setTimeout(m_options.receiveTimeout);
        return p;
    };
    auto listen = [&](bool secure, Poco::Net::ServerSocket socket, std::unique_ptr<Poco::Net::HTTPServer>& server,
                      std::uint16_t& port) {
        // Read back from the socket instead of the options, so it is the port actually bound.
        port = socket.address().port();
        Factory* raw = new Factory(*this, secure);
        raw->setPort(port);
        // From here the shared pointer owns the factory; raw is not to be deleted.
        Poco::Net::HTTPRequestHandlerFactory::Ptr f(raw);
        server.reset(new Poco::Net::HTTPServer(f, *m_pool, socket, params()));
        server->start();
    };
    // Loopback only: nothing here ever listens on another address.
    listen(false, ListenOnLoopback(m_options.port), m_http, m_httpPort);
    if (m_options.tls || m_options.badTls || m_options.wrongHostTls)
    {
        // Asked for only when a TLS listener is wanted.
        const TlsMaterial& tls = TlsMaterial::shared();
        if (m_options.tls)
            listen(true,
                   ListenOnLoopbackTls(m_options.tlsPort, ServerTlsContext(tls.serverCertFile(), tls.serverKeyFile())),
                   m_tls, m_tlsPort);
        if (m_options.badTls)
            listen(true,
                   ListenOnLoopbackTls(m_options.badTlsPort, ServerTlsContext(tls.badCertFile(), tls.badKeyFile())),
                   m_badTls, m_badTlsPort);
        if (m_options.wrongHostTls)
            listen(true,
                   ListenOnLoopbackTls(m_options.wrongHostTlsPort, ServerTlsContext(tls.wrongHostCertFile(), tls.wrongHostKeyFile())),
                   m_wrongHostTls, m_wrongHostTlsPort);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set once the listeners are up; until then isRunning gives false.
    m_running = true;
}

void TestServer::stop()
{
    // Copies of the handles, which share the underlying sockets. They are shut down after the lock
    // is released, because handleWebSocket needs that lock to remove its entry.
    std::vector<Poco::Net::WebSocket> sockets;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_running)
            return;
        // Ends the waits in waitStopFor and waitUntilStopped once the condition is signalled, so
        // stalled handlers return and the listeners can finish.
        m_stopping = true;
        for (auto& s : m_openSockets)
            sockets.push_back(s.second);
    }
    m_changed.notify_all();
    for (auto& s : sockets)
    {
        try
        {
            s.shutdown();
        }
        catch (...)
        {
        }
    }
    // A listener notices a stop only when its accept poll returns, which it does every 250 ms
    // or when a connection comes in: stop them side by side and knock on the plain one until
    // it is gone (TLS listeners are left to their poll, a knock would start a TLS session).
    std::vector<std::thread> stoppers;
    std::vector<std::uint16_t> ports;
    std::atomic<int> running(0);
    std::mutex doneMutex;
    std::condition_variable done;
    for (auto* server : {&m_http, &m_tls, &m_badTls, &m_wrongHostTls})
        if (*server)
        {
            if (server == &m_http)
                ports.push_back((*server)->port());
            ++running;
            stoppers.emplace_back([server, &running, &doneMutex, &done] {
                // Not aborting: Poco would shut sockets down under running handlers, which
                // TLS sockets do not survive. Our own waits were ended above; idle
                // keep-alive connections are closed between requests.
                (*server)->stopAll(false);
                std::lock_guard<std::mutex> lock(doneMutex);
                --running;
                done.notify_all();
            });
        }
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(doneMutex);
            // Leaves once the last stopper has counted itself out; otherwise the plain port is
            // knocked on again after 2 ms.
            if (done.wait_for(lock, std::chrono::milliseconds(2), [&] { return running.load() == 0; }))
                break;
        }
        for (std::uint16_t port : ports)
        {
            try
            {
                Poco::Net::StreamSocket knock;
                // Waits at most 50 ms. Failure is expected once the listener has closed.
                knock.connect(Poco::Net::SocketAddress("127.0.0.1", port), Poco::Timespan(0, 50000));
                knock.close();
            }
            catch (...)
            {
            }
        }
    }
    for (auto& t : stoppers)
        t.join();
    // stopAll(false) does not cut running handlers off, so they are waited for here, before the
    // servers they use are destroyed.
    if (m_pool)
        m_pool->joinAll();
    m_http.reset();
    m_tls.reset();
    m_badTls.reset();
    m_wrongHostTls.reset();
    // Goes after the servers, which were built on a reference to it.
    m_pool.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_stopping stays set until the next start, so a wait for the stop that begins later returns
    // at once.
    m_running = false;
    m_openSockets.clear();
}

bool TestServer::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // False as soon as stop begins, even while handlers are still finishing.
    return m_running && !m_stopping;
}

void TestServer::route(const std::string& path, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_exact[path] = std::move(handler);
}

Handler TestServer::routeOf(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_exact.find(path);
    // Gives a copy, or an empty handler when the path has no exact route; prefixes and scripts are
    // not looked at.
    return it == m_exact.end() ? Handler() : it->second;
}

void TestServer::routePrefix(const std::string& prefix, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_prefix[prefix] = std::move(handler);
}

void TestServer::webSocket(const std::string& path, WebSocketHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_webSockets[path] = std::move(handler);
}

// Kept apart from the handlers, so lifting the refusal brings the old handler back without
// registering it again. Sockets already open are not touched.
void TestServer::refuseWebSockets(const std::string& path, bool refused)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (refused)
        m_refusedWebSockets.insert(path);
    else
        m_refusedWebSockets.erase(path);
}

// Takes the path out of the three handler tables; a script or a socket refusal for it stays.
void TestServer::removeRoute(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_exact.erase(path);
    m_prefix.erase(path);
    m_webSockets.erase(path);
}

// Replaces what was left of an earlier script for the path. An empty list removes the script, and
// the routes answer again.
void TestServer::script(const std::string& path, std::vector<Reply> replies)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Script& s = m_scripts[path];
    s.replies.assign(replies.begin(), replies.end());
    if (s.replies.empty())
        m_scripts.erase(path);
}

void TestServer::clearScript(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts.erase(path);
}

// With prefix "/r" and 2 hops, /r/0 leads to /r/1, /r/1 to /r/2, and /r/2 gives the final reply.
// With 0 hops or fewer, /r/0 gives it directly.
void TestServer::redirectChain(const std::string& prefix, int hops, const Reply& final, int status)
{
    for (int i = 0; i < hops; ++i)
    {
        std::string next = prefix + "/" + std::to_string(i + 1);
        // next is captured by value because the loop's string is gone by the time the route is
        // called.
        route(prefix + "/" + std::to_string(i), [next, status](Exchange& ex) {
            ex.send(Reply::redirect(ex.baseUrl() + next, status));
        });
    }
    reply(prefix + "/" + std::to_string(hops < 0 ? 0 : hops), final);
}

// The caller holds m_mutex. The oldest records go first when the count or the bytes pass their
// limit, but the newest is kept even if it is too large by itself.
void TestServer::recordLocked(const RecordedRequest& rec)
{
    m_requests.push_back(rec);
    m_requestBytes += rec.rawBody.size() + rec.body.size();
    while (m_requests.size() > 1 &&
           (m_requests.size() > m_options.keptRequests || m_requestBytes > m_options.keptRequestBytes))
    {
        // Takes off exactly what was added for this record, or the running total would drift.
        m_requestBytes -= m_requests.front().rawBody.size() + m_requests.front().body.size();
        m_requests.pop_front();
    }
}

std::vector<RecordedRequest> TestServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::vector<RecordedRequest>(m_requests.begin(), m_requests.end());
}

std::vector<RecordedRequest> TestServer::requests(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<RecordedRequest> out;
    for (const RecordedRequest& r : m_requests)
        if (r.path == path)
            out.push_back(r);
    return out;
}

// Counts the records still held, so requests trimmed by the limits or removed by clearRequests are
// not included.
std::size_t TestServer::hits(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t n = 0;
    for (const RecordedRequest& r : m_requests)
        n += r.path == path ? 1 : 0;
    return n;
}

void TestServer::clearRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
    m_requestBytes = 0;
}

bool TestServer::waitForHits(const std::string& path, std::size_t n, const Poco::Timespan& timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The count is checked before the first sleep, so hits that are already recorded return true
    // at once. A timeout gives false.
    return m_changed.wait_for(lock, std::chrono::microseconds(timeout.totalMicroseconds()), [&] {
        std::size_t c = 0;
        for (const RecordedRequest& r : m_requests)
            c += r.path == path ? 1 : 0;
        return c >= n;
    });
}

Module& TestServer::installModule(std::unique_ptr<Module> module)
{
    Module* m = module.get();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The server takes ownership before install runs, so handlers that capture the module
        // point to an object that stays.
        m_modules.push_back(std::move(module));
    }
    // Called without the lock, because install registers routes and these calls lock the same
    // non-recursive mutex.
    m->install(*this);
    return *m;
}

bool TestServer::waitStopFor(const Poco::Timespan& d) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // New requests signal this condition too, but the test lets only a stop end the wait early.
    // True means stopping, false that the time has passed.
    return m_changed.wait_for(lock, std::chrono::microseconds(d.totalMicroseconds()), [this] { return m_stopping; });
}

void TestServer::waitUntilStopped() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_stopping; });
}

void TestServer::handle(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response, bool secure,
                        std::uint16_t listenerPort)
{
    RecordedRequest rec;
    rec.method = request.getMethod();
    rec.target = request.getURI();
    rec.version = request.getVersion();
    rec.secure = secure;
    rec.listenerPort = listenerPort;
    for (const auto& h : request)
        rec.headers.add(h.first, h.second);
    std::size_t mark = rec.target.find('?');
    // Tells "/a?" from "/a", which have the same empty query.
    rec.hasQueryMark = mark != std::string::npos;
    try
    {
        Poco::URI uri(rec.target);
        rec.path = uri.getPath();
        rec.query = uri.getRawQuery();
    }
    catch (...)
    {
        // Poco::URI throws on a target it cannot parse. The raw text is then split at the first
        // question mark: "/a%zz?x=1" gives the path "/a%zz" and the query "x=1".
        rec.path = rec.target.substr(0, mark);
        rec.query = rec.hasQueryMark ? rec.target.substr(mark + 1) : "";
    }
    rec.chunked = request.getChunkedTransferEncoding();
    rec.hasContentLength = request.hasContentLength();
    // -1 stands for no length sent, as 0 is a valid one.
    rec.contentLength = rec.hasContentLength ? request.getContentLength64() : -1;

    bool upgrade = Poco::icompare(request.get("Upgrade", ""), "websocket") == 0;
    if (upgrade)
    {
        // Branches off before the body is read, since the handshake takes over the connection.
        handleWebSocket(request, response, rec);
        return;
    }

    try
    {
        // If the client breaks off, what arrived until then stays in rawBody and the request is
        // still recorded.
        Poco::StreamCopier::copyToString(request.stream(), rec.rawBody);
    }
    catch (...)
    {
    }
    // rawBody keeps the bytes as sent; body is replaced by the unpacked text when the content is
    // gzip.
    rec.body = rec.rawBody;
    if (Poco::icompare(request.get("Content-Encoding", ""), "gzip") == 0)
        rec.bodyDecodeFailed = !gunzip(rec.rawBody, rec.body);

    Handler handler;
    Reply scripted;
    bool haveScript = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Recorded under the same lock that picks the answer, so scripted replies are handed out
        // in the order of the records.
        recordLocked(rec);
        auto s = m_scripts.find(rec.path);
        if (s != m_scripts.end() && !s->second.replies.empty())
        {
            scripted = s->second.replies.front();
            // The last reply is never taken out: a script of A and B answers A, B, B and so on
            // until it is replaced or cleared.
            if (s->second.replies.size() > 1)
                s->second.replies.pop_front();
            haveScript = true;
        }
        else
        {
            auto e = m_exact.find(rec.path);
            if (e != m_exact.end())
                handler = e->second;
            else
            {
                std::size_t best = 0;
                // The longest matching prefix wins: with "/a/" and "/a/b/", the path "/a/b/c" goes
                // to the second. The match is on plain text, so "/im" takes "/images" as well.
                for (const auto& p : m_prefix)
                    if (rec.path.compare(0, p.first.size(), p.first) == 0 && p.first.size() >= best)
                    {
                        best = p.first.size();
                        handler = p.second;
                    }
            }
        }
    }
    // Signalled before the answer is sent, so waitForHits can return while the client is still
    // waiting for its reply.
    m_changed.notify_all();

    // The lock is released by now, so a handler may take its time, add routes or read the records.
    Exchange ex(*this, request, response, rec);
    try
    {
        if (haveScript)
            ex.send(scripted);
        else if (handler)
            handler(ex);
        else
            ex.send(Reply::text("not found: " + rec.path, 404));
    }
    catch (std::exception& e)
    {
        // Once the headers are out the status can no longer change, so the error is reported only
        // if nothing was sent.
        if (!response.sent())
        {
            try
            {
                ex.send(Reply::text(std::string("handler failed: ") + e.what(), 500));
            }
            catch (...)
            {
            }
        }
    }
}

void TestServer::handleWebSocket(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response,
                                 const RecordedRequest& rec)
{
    WebSocketHandler handler;
    bool refused = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        recordLocked(rec);
        auto it = m_webSockets.find(rec.path);
        if (it != m_webSockets.end())
            handler = it->second;
        // Looked up together with the handler and tested first, so a refused path answers 503
        // whether or not it has a handler.
        refused = m_refusedWebSockets.count(rec.path) > 0;
    }
    m_changed.notify_all();
    if (refused)
    {
        Exchange ex(*this, request, response, rec);
        ex.send(Reply::text("web socket at " + rec.path + " refused", 503));
        return;
    }
    if (!handler)
    {
        Exchange ex(*this, request, response, rec);
        ex.send(Reply::text("no web socket at " + rec.path, 404));
        return;
    }
    int id = 0;
    try
    {
        // The constructor performs the handshake and throws if the request does not qualify, in
        // which case the handler is not called.
        Poco::Net::WebSocket ws(request, response);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // stop sets the flag and copies the open sockets under this lock. A socket added after
            // that would not be shut down, and stop would wait for its handler.
            if (m_stopping)
                return;
            id = ++m_nextSocketId;
            m_openSockets.emplace(id, ws);
        }
        // Runs on this pool thread for as long as the connection lasts, and so takes up one of
        // maxThreads.
        handler(ws, rec);
    }
    catch (...)
    {
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_openSockets.erase(id);
}

} // namespace testserver
