#pragma once
#include "testserver/Module.h"
#include "testserver/RecordedRequest.h"
#include "testserver/Reply.h"

#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/WebSocket.h>
#include <Poco/Timespan.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Poco {
class ThreadPool;
namespace Net {
class HTTPServer;
}
} // namespace Poco

namespace testserver {

class TestServer;

// One request being answered: what arrived (body already read) and the response to write.
class Exchange
{
public:
    Exchange(TestServer& server, Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response,
             const RecordedRequest& recorded);

    TestServer& server() { return m_server; }
    const RecordedRequest& request() const { return m_recorded; }
    Poco::Net::HTTPServerRequest& rawRequest() { return m_request; }
    Poco::Net::HTTPServerResponse& response() { return m_response; }

    // Writes a reply with all its scripted behaviour (delay, gzip, ranges, cut ...).
    void send(const Reply& reply);
    // "http://127.0.0.1:<port>" of the listener the request came in on ("https" for TLS).
    std::string baseUrl() const;

private:
    TestServer& m_server;
    Poco::Net::HTTPServerRequest& m_request;
    Poco::Net::HTTPServerResponse& m_response;
    const RecordedRequest& m_recorded;
};

typedef std::function<void(Exchange&)> Handler;
// Runs on the connection's thread for as long as the socket is used; the server shuts the
// socket down when it stops, which makes a blocked receiveFrame return.
typedef std::function<void(Poco::Net::WebSocket&, const RecordedRequest&)> WebSocketHandler;

// The local peer: HTTP and HTTPS listeners on 127.0.0.1 (port 0 by default, so the system
// picks free ports), a route table, scripted replies and a record of every request.
// Precedence for a request path: scripted replies, then an exact route, then the longest
// prefix route, else "404" with a body naming the path.
class TestServer
{
public:
    struct Options
    {
        std::uint16_t port = 0;        // plain HTTP listener (always on)
        bool tls = false;              // TLS listener with the test CA's certificate
        std::uint16_t tlsPort = 0;
        bool badTls = false;           // TLS listener whose certificate must fail verification
        std::uint16_t badTlsPort = 0;
        bool wrongHostTls = false;     // TLS listener with a test-CA certificate for another host
        std::uint16_t wrongHostTlsPort = 0;
        int maxThreads = 64;
        Poco::Timespan receiveTimeout = Poco::Timespan(10, 0);
        // The record of requests is a window of the latest ones: the oldest go once it holds more
        // than this many, or more than this many bytes of bodies (the newest always stays), so a
        // server left running keeps a bounded record.
        std::size_t keptRequests = 4096;
        std::size_t keptRequestBytes = 16u << 20;
    };

    TestServer();
    explicit TestServer(const Options& options);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    void start();
    // Ends stalls and delays, shuts web sockets down, closes every connection. Idempotent.
    void stop();
    bool isRunning() const;

    std::uint16_t port() const { return m_httpPort; }
    std::uint16_t tlsPort() const { return m_tlsPort; }
    std::uint16_t badTlsPort() const { return m_badTlsPort; }
    std::uint16_t wrongHostTlsPort() const { return m_wrongHostTlsPort; }
    std::string url(const std::string& path = "/") const;
    std::string tlsUrl(const std::string& path = "/") const;
    std::string badTlsUrl(const std::string& path = "/") const;
    std::string wrongHostTlsUrl(const std::string& path = "/") const;

    // Routes, on every listener.
    void route(const std::string& path, Handler handler);
    // The exact route of a path, or an empty handler.
    Handler routeOf(const std::string& path) const;
    void routePrefix(const std::string& prefix, Handler handler);
    void webSocket(const std::string& path, WebSocketHandler handler);
    // While refused, an upgrade at the path is answered 503 before any handshake, as a table
    // server that cannot be reached: the client's connect fails instead of opening.
    void refuseWebSockets(const std::string& path, bool refused);
    void removeRoute(const std::string& path);

    // Scripted replies for a path, used in order, one per request; the last one repeats.
    void script(const std::string& path, std::vector<Reply> replies);
    void reply(const std::string& path, const Reply& r) { script(path, {r}); }
    void clearScript(const std::string& path);
    // prefix/0 redirects to prefix/1 ... prefix/(hops-1) redirects to prefix/hops, which
    // answers final. Locations are absolute URLs on the listener that got the request.
    void redirectChain(const std::string& prefix, int hops, const Reply& final, int status = 302);

    // Requests seen so far (all, or those for one path), in arrival order, as far back as the
    // window of Options::keptRequests reaches; hits and waitForHits count in the same window.
    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string& path) const;
    std::size_t hits(const std::string& path) const;
    void clearRequests();
    // Waits until at least n requests for path have arrived; false after the time-out.
    bool waitForHits(const std::string& path, std::size_t n, const Poco::Timespan& timeout) const;

    // Endpoint modules; the server owns them.
    Module& installModule(std::unique_ptr<Module> module);
    template <class T, class... Args>
    T& install(Args&&... args)
    {
        return static_cast<T&>(installModule(std::unique_ptr<Module>(new T(std::forward<Args>(args)...))));
    }

    // For handlers that hold a connection: waits up to d (or until the server stops);
    // true when the server is stopping.
    bool waitStopFor(const Poco::Timespan& d) const;
    void waitUntilStopped() const;

    // Internal: called by the listeners.
    void handle(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response, bool secure,
                std::uint16_t listenerPort);

private:
    struct Script
    {
        std::deque<Reply> replies;
    };

    std::string base(bool secure, std::uint16_t port) const;
    void handleWebSocket(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response,
                         const RecordedRequest& rec);
    // Adds a request to the record, dropping the oldest beyond the window (m_mutex held).
    void recordLocked(const RecordedRequest& rec);

    Options m_options;
    std::unique_ptr<Poco::ThreadPool> m_pool;
    std::unique_ptr<Poco::Net::HTTPServer> m_http;
    std::unique_ptr<Poco::Net::HTTPServer> m_tls;
    std::unique_ptr<Poco::Net::HTTPServer> m_badTls;
    std::unique_ptr<Poco::Net::HTTPServer> m_wrongHostTls;
    std::uint16_t m_httpPort = 0;
    std::uint16_t m_tlsPort = 0;
    std::uint16_t m_badTlsPort = 0;
    std::uint16_t m_wrongHostTlsPort = 0;

    mutable std::mutex m_mutex; // guards everything below
    mutable std::condition_variable m_changed;
    bool m_running = false;
    bool m_stopping = false;
    std::map<std::string, Handler> m_exact;
    std::map<std::string, Handler> m_prefix;
    std::map<std::string, WebSocketHandler> m_webSockets;
    std::set<std::string> m_refusedWebSockets;
    std::map<std::string, Script> m_scripts;
    std::deque<RecordedRequest> m_requests;
    std::size_t m_requestBytes = 0; // bodies in m_requests
    std::map<int, Poco::Net::WebSocket> m_openSockets;
    int m_nextSocketId = 0;
    std::vector<std::unique_ptr<Module>> m_modules;
};

} // namespace testserver
