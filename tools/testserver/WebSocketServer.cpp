/*
 * Runs a loopback web-socket and HTTP peer on Poco's HTTP server, with one pool thread per
 * connection. Once the listener is started, handle() answers a plain request at once, refuses an
 * upgrade, or registers the connection and stays in serve(conn) reading frames until it ends.
 * Other threads reach a connection by its id through find(), and its sendMutex serializes writes
 * and the closeSent and gone flags. m_mutex guards the tables, counters and handlers, and
 * m_changed wakes the wait methods. The two mutexes are never held together.
 */
#include "testserver/WebSocketServer.h"
#include "testserver/Listen.h"

#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/PartHandler.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/StreamCopier.h>
#include <Poco/String.h>
#include <Poco/ThreadPool.h>
#include <Poco/URI.h>

#include <sstream>

namespace testserver {

// Shared by m_conns, the serving thread and callers of find(), so it outlives its removal from the
// map while a send still uses it.
struct WebSocketServer::Conn
{
    explicit Conn(int i, Poco::Net::WebSocket s) : id(i), ws(std::move(s)) {}
    int id;
    Poco::Net::WebSocket ws;
    std::mutex sendMutex;
    bool closeSent = false; // guarded by sendMutex
    bool gone = false;      // guarded by sendMutex
};

namespace {

class Handler : public Poco::Net::HTTPRequestHandler
{
public:
    explicit Handler(WebSocketServer& s) : m_server(s) {}
    void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override
    {
        m_server.handle(request, response);
    }

private:
    WebSocketServer& m_server;
};

class Factory : public Poco::Net::HTTPRequestHandlerFactory
{
public:
    explicit Factory(WebSocketServer& s) : m_server(s) {}
    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override
    {
        NameServerThread();
        return new Handler(m_server);
    }

private:
    WebSocketServer& m_server;
};

// Takes the form parts that carry a file name, which HTMLForm hands over instead of keeping as
// fields, and stores their content under the part's name. A repeated name keeps the last content.
class FieldParts : public Poco::Net::PartHandler
{
public:
    explicit FieldParts(std::map<std::string, std::string>& f) : m_fields(f) {}
    void handlePart(const Poco::Net::MessageHeader& header, std::istream& stream) override
    {
        std::string disposition;
        Poco::Net::NameValueCollection params;
        Poco::Net::MessageHeader::splitParameters(header.get("Content-Disposition", ""), disposition, params);
        std::string value;
        Poco::StreamCopier::copyToString(stream, value);
        m_fields[params.get("name", "")] = value;
    }

private:
    std::map<std::string, std::string>& m_fields;
};

} // namespace

WebSocketServer::WebSocketServer() = default;

WebSocketServer::~WebSocketServer() { stop(); }

void WebSocketServer::start(std::uint16_t port)
{
    serve(ListenOnLoopback(port));
}

void WebSocketServer::startTls(const std::string& certFile, const std::string& keyFile, std::uint16_t port)
{
    m_tls = true;
    serve(ListenOnLoopbackTls(port, ServerTlsContext(certFile, keyFile)));
}

void WebSocketServer::serve(const Poco::Net::ServerSocket& socket)
{
    m_port = socket.address().port();
    // An open web socket keeps its pool thread until it ends, so the cap of 64 bounds open
    // connections and running plain requests together.
    m_pool.reset(new Poco::ThreadPool(2, 64));
    Poco::Net::HTTPServerParams::Ptr params = new Poco::Net::HTTPServerParams;
    params->setMaxThreads(64);
    params->setMaxQueued(64);
    params->setKeepAlive(false);
    m_server.reset(new Poco::Net::HTTPServer(new Factory(*this), *m_pool, socket, params));
    m_server->start();
}

// Must not be called from a handler, since joinAll waits for the thread the handler runs on.
// m_stopping is never cleared, so an object serves one start only.
void WebSocketServer::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping || !m_server)
            return;
        m_stopping = true;
    }
    // m_mutex must be free here: dropAll takes it, and the connection threads need it to leave
    // m_conns before joinAll can return.
    dropAll();
    m_server->stopAll(true);
    m_pool->joinAll();
}

std::string WebSocketServer::wsUrl(const std::string& path) const
{
    return (m_tls ? "wss://127.0.0.1:" : "ws://127.0.0.1:") + std::to_string(m_port) + path;
}

std::string WebSocketServer::httpUrl(const std::string& path) const
{
    return (m_tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_port) + path;
}

void WebSocketServer::onOpen(ConnectionHandler h)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onOpen = std::move(h);
}

void WebSocketServer::onText(TextHandler h)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onText = std::move(h);
}

void WebSocketServer::onClosed(ConnectionHandler h)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onClosed = std::move(h);
}

void WebSocketServer::onHttp(HttpHandler h)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onHttp = std::move(h);
}

void WebSocketServer::refuse(int n)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refuse = n;
}

std::shared_ptr<WebSocketServer::Conn> WebSocketServer::find(int connection) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_conns.find(connection);
    return it == m_conns.end() ? nullptr : it->second;
}

bool WebSocketServer::send(int connection, const std::string& text)
{
    std::shared_ptr<Conn> c = find(connection);
    if (!c)
        return false;
    std::lock_guard<std::mutex> lock(c->sendMutex);
    // No data frame may follow a close frame, so closeSent blocks a send just as gone does.
    if (c->gone || c->closeSent)
        return false;
    try
    {
        c->ws.sendFrame(text.data(), static_cast<int>(text.size()), Poco::Net::WebSocket::FRAME_TEXT);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

void WebSocketServer::broadcast(const std::string& text)
{
    for (int id : connections())
        send(id, text);
}

void WebSocketServer::drop(int connection)
{
    std::shared_ptr<Conn> c = find(connection);
    if (!c)
        return;
    std::lock_guard<std::mutex> lock(c->sendMutex);
    if (c->gone)
        return;
    // Set first, so that send() and close() give up from now on. The entry stays in m_conns until
    // the connection's own thread notices the end and removes it.
    c->gone = true;
    try
    {
        // The stream socket's own shutdown: no close frame, just the end of the connection.
        c->ws.Poco::Net::StreamSocket::shutdown();
    }
    catch (...)
    {
    }
}

void WebSocketServer::dropAll()
{
    for (int id : connections())
        drop(id);
}

void WebSocketServer::close(int connection, int code)
{
    std::shared_ptr<Conn> c = find(connection);
    if (!c)
        return;
    {
        std::lock_guard<std::mutex> lock(c->sendMutex);
        if (c->gone || c->closeSent)
            return;
        // Set even if the write fails, so that at most one close frame is tried. The serving
        // thread goes on reading and removes the connection when it ends.
        c->closeSent = true;
        try
        {
            c->ws.shutdown(static_cast<Poco::UInt16>(code), "");
        }
        catch (...)
        {
        }
    }
}

void WebSocketServer::closeAll(int code)
{
    for (int id : connections())
        close(id, code);
}

std::vector<int> WebSocketServer::connections() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<int> ids;
    for (const auto& c : m_conns)
        ids.push_back(c.first);
    return ids;
}

int WebSocketServer::accepted() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accepted;
}

int WebSocketServer::refused() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refused;
}

bool WebSocketServer::waitAccepted(int n, const Poco::Timespan& timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::microseconds(timeout.totalMicroseconds()),
                              [&] { return m_accepted >= n; });
}

// Needs exactly n open connections, while waitAccepted() looks at a running total: after two
// connects and one disconnect, waitOpen(1) and waitAccepted(2) both hold.
bool WebSocketServer::waitOpen(std::size_t n, const Poco::Timespan& timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::microseconds(timeout.totalMicroseconds()),
                              [&] { return m_conns.size() == n; });
}

// Codes are kept after the connection has ended, and ids are not reused. A close frame without a
// code also gives 0.
int WebSocketServer::closeCodeFromClient(int connection) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_clientCloseCodes.find(connection);
    return it == m_clientCloseCodes.end() ? 0 : it->second;
}

std::vector<std::string> WebSocketServer::received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

bool WebSocketServer::waitReceived(std::size_t n, const Poco::Timespan& timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::microseconds(timeout.totalMicroseconds()),
                              [&] { return m_received.size() >= n; });
}

void WebSocketServer::clearReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
}

void WebSocketServer::handle(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response)
{
    const bool upgrade = Poco::icompare(request.get("Upgrade", ""), "websocket") == 0;
    if (!upgrade)
    {
        HttpRequest r;
        r.method = request.getMethod();
        r.path = Poco::URI(request.getURI()).getPath();
        r.contentType = request.getContentType();
        r.userAgent = request.get("User-Agent", "");
        FieldParts parts(r.form);
        try
        {
            // A form that cannot be read is no error here: the handler still gets the request,
            // with the file parts stored before the failure.
            Poco::Net::HTMLForm form(request, request.stream(), parts);
            for (const auto& f : form)
                r.form[f.first] = f.second;
        }
        catch (...)
        {
        }
        HttpHandler h;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Copied so that it runs without m_mutex and may itself call send() or refuse(). With
            // no handler set, the default 404 answer goes out.
            h = m_onHttp;
        }
        HttpAnswer a;
        if (h)
            a = h(r);
        response.setStatus(static_cast<Poco::Net::HTTPResponse::HTTPStatus>(a.status));
        response.setContentType(a.contentType);
        response.setContentLength(static_cast<std::streamsize>(a.body.size()));
        response.send() << a.body;
        return;
    }

    bool refuse = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping || m_refuse != 0)
        {
            refuse = true;
            // Only a positive count runs down: refuse(2) turns away two upgrades and lets the
            // third in, while refuse(-1) stays at -1.
            if (m_refuse > 0)
                --m_refuse;
            ++m_refused;
        }
    }
    m_changed.notify_all();
    if (refuse)
    {
        const std::string body = "refused";
        response.setStatus(Poco::Net::HTTPResponse::HTTP_FORBIDDEN);
        response.setContentLength(static_cast<std::streamsize>(body.size()));
        response.send() << body;
        return;
    }

    std::shared_ptr<Conn> conn;
    try
    {
        // The constructor does the handshake and throws when that fails, so a failed upgrade gets
        // no id and is not counted as accepted.
        Poco::Net::WebSocket ws(request, response);
        std::lock_guard<std::mutex> lock(m_mutex);
        conn = std::make_shared<Conn>(++m_nextId, ws);
        // Registered before onOpen runs, so that handler can already send to the id; a thread in
        // waitAccepted() may wake before onOpen has run.
        m_conns[conn->id] = conn;
        ++m_accepted;
    }
    catch (...)
    {
        return;
    }
    m_changed.notify_all();
    serve(conn);
}

void WebSocketServer::serve(const std::shared_ptr<Conn>& conn)
{
    ConnectionHandler onOpen, onClosed;
    TextHandler onText;
    {
        // Copied once per connection, so a handler set later does not reach connections already
        // being served.
        std::lock_guard<std::mutex> lock(m_mutex);
        onOpen = m_onOpen;
        onText = m_onText;
        onClosed = m_onClosed;
    }
    // A silent peer must not block the loop for good: after 200 ms the read times out and the loop
    // looks at gone again.
    conn->ws.setReceiveTimeout(Poco::Timespan(0, 200 * 1000));
    if (onOpen)
        onOpen(conn->id);
    // One frame may carry up to 65536 bytes; a larger one makes receiveFrame throw, which ends the
    // connection.
    std::vector<char> buffer(1 << 16);
    std::string message;
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(conn->sendMutex);
            if (conn->gone)
                break;
        }
        int flags = 0;
        int n = 0;
        try
        {
            n = conn->ws.receiveFrame(buffer.data(), static_cast<int>(buffer.size()), flags);
        }
        catch (const Poco::TimeoutException&)
        {
            continue;
        }
        catch (...)
        {
            break;
        }
        const int opcode = flags & Poco::Net::WebSocket::FRAME_OP_BITMASK;
        if (opcode == Poco::Net::WebSocket::FRAME_OP_CLOSE)
        {
            int code = 0;
            // The code is the first two bytes, high byte first: 0x03 0xE8 gives 3 * 256 + 232 =
            // 1000. The casts keep bytes above 127 from turning negative.
            if (n >= 2)
                code = (static_cast<unsigned char>(buffer[0]) << 8) | static_cast<unsigned char>(buffer[1]);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_clientCloseCodes[conn->id] = code;
            }
            std::lock_guard<std::mutex> lock(conn->sendMutex);
            if (!conn->closeSent && !conn->gone)
            {
                conn->closeSent = true;
                try
                {
                    // Echoes the client's code, or sends 1000 when there was none, since 0 is not
                    // a valid close code.
                    conn->ws.shutdown(static_cast<Poco::UInt16>(code ? code : 1000), "");
                }
                catch (...)
                {
                }
            }
            break;
        }
        // No bytes and no flags mean the stream ended without a close frame. An empty text message
        // also has n = 0, but its flags are set.
        if (n <= 0 && flags == 0)
            break;
        if (opcode == Poco::Net::WebSocket::FRAME_OP_TEXT || opcode == Poco::Net::WebSocket::FRAME_OP_CONT)
        {
            // Fragments gather here until FIN: "Hel" without it, then "lo" with it, become one
            // message "Hello". Frames with other opcodes are read and dropped.
            message.append(buffer.data(), static_cast<size_t>(n));
            if (flags & Poco::Net::WebSocket::FRAME_FLAG_FIN)
            {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_received.push_back(message);
                }
                m_changed.notify_all();
                if (onText)
                    onText(conn->id, message);
                message.clear();
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(conn->sendMutex);
        // Set before the socket closes, so another thread's send() returns false instead of
        // writing to it.
        conn->gone = true;
    }
    try
    {
        conn->ws.close();
    }
    catch (...)
    {
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_conns.erase(conn->id);
    }
    m_changed.notify_all();
    // Runs last: the id has left connections() by now, and send() to it returns false.
    if (onClosed)
        onClosed(conn->id);
}

} // namespace testserver
