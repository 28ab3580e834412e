#pragma once
#include <Poco/Net/WebSocket.h>
#include <Poco/Timespan.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Poco {
class ThreadPool;
namespace Net {
class HTTPServer;
class ServerSocket;
class HTTPServerRequest;
class HTTPServerResponse;
} // namespace Net
} // namespace Poco

namespace testserver {

// A web-socket peer on a loopback listener of its own, scriptable per connection: accept or
// refuse the upgrade, send text, drop the connection without a close frame, close it with a
// code. Plain HTTP requests on the same listener go to an optional handler.
class WebSocketServer
{
public:
    struct HttpRequest
    {
        std::string method;
        std::string path;
        std::string contentType;
        std::string body;
        std::map<std::string, std::string> form; // fields of a multipart or URL-encoded form
        std::string userAgent;
    };
    struct HttpAnswer
    {
        int status = 404;
        std::string body = "not found";
        std::string contentType = "application/json";
    };
    typedef std::function<void(int connection)> ConnectionHandler;
    typedef std::function<void(int connection, const std::string& text)> TextHandler;
    typedef std::function<HttpAnswer(const HttpRequest&)> HttpHandler;

    WebSocketServer();
    ~WebSocketServer();
    WebSocketServer(const WebSocketServer&) = delete;
    WebSocketServer& operator=(const WebSocketServer&) = delete;

    void start(std::uint16_t port = 0);
    // The same over TLS (wss and https) with this certificate and key.
    void startTls(const std::string& certFile, const std::string& keyFile, std::uint16_t port = 0);
    // Drops every connection and stops the listener. Idempotent.
    void stop();
    std::uint16_t port() const { return m_port; }
    std::string wsUrl(const std::string& path = "/") const;
    std::string httpUrl(const std::string& path = "") const;

    // Handlers run on the connection's thread; set them before start().
    void onOpen(ConnectionHandler h);
    void onText(TextHandler h);
    void onClosed(ConnectionHandler h);
    void onHttp(HttpHandler h);

    // The next n upgrades are answered 403 (n < 0: every one until refuse(0)).
    void refuse(int n);
    // False when the connection is gone.
    bool send(int connection, const std::string& text);
    void broadcast(const std::string& text);
    // Ends the TCP connection without a close frame.
    void drop(int connection);
    void dropAll();
    // Sends a close frame with the code and waits (bounded) for the peer's answer.
    void close(int connection, int code);
    void closeAll(int code);

    std::vector<int> connections() const;
    int accepted() const;
    int refused() const;
    // Waits until at least n upgrades were accepted in all (or n connections are open now).
    bool waitAccepted(int n, const Poco::Timespan& timeout) const;
    bool waitOpen(std::size_t n, const Poco::Timespan& timeout) const;
    // The close code the client sent on a connection (0 when it sent none).
    int closeCodeFromClient(int connection) const;
    // Texts received on every connection, in order.
    std::vector<std::string> received() const;
    bool waitReceived(std::size_t n, const Poco::Timespan& timeout) const;
    void clearReceived();

    // Internal: the listener's handler.
    void handle(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response);

private:
    struct Conn;
    void serve(const std::shared_ptr<Conn>& conn);
    void serve(const Poco::Net::ServerSocket& socket);
    std::shared_ptr<Conn> find(int connection) const;

    std::unique_ptr<Poco::ThreadPool> m_pool;
    std::unique_ptr<Poco::Net::HTTPServer> m_server;
    std::uint16_t m_port = 0;
    bool m_tls = false;

    mutable std::mutex m_mutex; // guards everything below
    mutable std::condition_variable m_changed;
    bool m_stopping = false;
    int m_refuse = 0;
    int m_accepted = 0;
    int m_refused = 0;
    int m_nextId = 0;
    std::map<int, std::shared_ptr<Conn>> m_conns;
    std::map<int, int> m_clientCloseCodes;
    std::vector<std::string> m_received;
    ConnectionHandler m_onOpen;
    TextHandler m_onText;
    ConnectionHandler m_onClosed;
    HttpHandler m_onHttp;
};

} // namespace testserver
