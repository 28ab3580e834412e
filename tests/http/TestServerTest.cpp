// The local peer itself: its checks and scripted misbehaviours, seen from a bare Poco client.
#include "testserver/MultipartForm.h"
#include "testserver/TestServer.h"
#include "testserver/TlsMaterial.h"
#include "testserver/WebSocketServer.h"

#include <Poco/InflatingStream.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SSLException.h>
#include <Poco/Net/WebSocket.h>
#include <Poco/StreamCopier.h>

#include <gtest/gtest.h>

#include <sstream>

using testserver::MultipartForm;
using testserver::RecordedRequest;
using testserver::Reply;
using testserver::TestServer;

namespace {

// Bodies built here have to use this boundary: the checker refuses a form that is well made but
// names another one, as the xyz case shows.
const std::string B = testserver::kClientBoundary;

struct Result
{
    int status = 0;
    std::string body;
    Poco::Net::HTTPResponse head;
};

// Makes one GET on a connection of its own, so no call depends on what an earlier one left open.
// An empty range sends no Range header. The five second time-out turns a server that never answers
// into an exception instead of a hanging test.
Result get(TestServer& server, const std::string& target, const std::string& range = "")
{
    Poco::Net::HTTPClientSession s("127.0.0.1", server.port());
    s.setTimeout(Poco::Timespan(5, 0));
    Poco::Net::HTTPRequest req(Poco::Net::HTTPRequest::HTTP_GET, target, Poco::Net::HTTPMessage::HTTP_1_1);
    if (!range.empty())
        req.set("Range", range);
    s.sendRequest(req);
    Result r;
    std::istream& in = s.receiveResponse(r.head);
    r.status = r.head.getStatus();
    // The stream belongs to the session, so the body is copied out before the session goes out of
    // scope.
    Poco::StreamCopier::copyToString(in, r.body);
    return r;
}

// Builds a request record by hand, so the checker can be tested without a server. A length of -2
// means the true size of the body; another value is taken as it is, which is how the off-by-one
// case declares one byte more than it carries.
RecordedRequest formRequest(const std::string& contentType, const std::string& body, bool chunked = false,
                            std::int64_t length = -2)
{
    RecordedRequest r;
    r.headers.set("Content-Type", contentType);
    r.rawBody = r.body = body;
    r.chunked = chunked;
    r.hasContentLength = !chunked;
    r.contentLength = length == -2 ? static_cast<std::int64_t>(body.size()) : length;
    return r;
}

// Each part ends with its own line break, so parts can simply be joined and then closed with the
// final delimiter.
std::string part(const std::string& name, const std::string& value)
{
    return "--" + B + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

} // namespace

// The form checker is what every game-peer module relies on, so its refusals are tested one by one.
TEST(MultipartFormTest, AcceptsOnlyTheClientsLayout)
{
    const std::string ct = "multipart/form-data; boundary=\"" + B + "\"";
    // The names are chosen to tell the two orders apart: without regard to case a comes before B,
    // while by byte value B (66) comes before a (97). The wrong-order case swaps the same two
    // parts.
    const std::string good = part("a", "1") + part("B", "2") + "--" + B + "--\r\n";
    struct Case
    {
        const char* what;
        RecordedRequest req;
        bool ok;
    } cases[] = {
        {"two fields in case-blind order", formRequest(ct, good), true},
        {"no fields: closing line alone", formRequest(ct, "\r\n--" + B + "--\r\n"), true},
        {"unquoted boundary", formRequest("multipart/form-data; boundary=" + B, good), true},
        {"wrong order", formRequest(ct, part("B", "2") + part("a", "1") + "--" + B + "--\r\n"), false},
        {"other boundary", formRequest("multipart/form-data; boundary=\"xyz\"", good), false},
        {"chunked", formRequest(ct, good, true), false},
        {"Content-Length off by one", formRequest(ct, good, false, static_cast<std::int64_t>(good.size()) + 1), false},
        {"not multipart", formRequest("application/x-www-form-urlencoded", "a=1"), false},
        {"missing closing delimiter", formRequest(ct, part("a", "1")), false},
        {"trailing bytes", formRequest(ct, good + "x"), false},
    };
    for (const Case& c : cases)
    {
        MultipartForm f = MultipartForm::parse(c.req);
        // The case's name and the parser's own error are printed, so a failing row explains
        // itself.
        EXPECT_EQ(c.ok, f.ok) << c.what << ": " << f.error;
    }
    // Parses the accepted form again to check what was read from it, not just that it passed.
    MultipartForm f = MultipartForm::parse(cases[0].req);
    EXPECT_EQ((std::vector<std::string>{"a", "B"}), f.names());
    EXPECT_EQ("2", f.value("B"));
    EXPECT_TRUE(f.boundaryQuoted);
}

TEST(MultipartFormTest, ReadsFilePartsWithBinaryData)
{
    // The length is given because the data starts with a zero byte, which would end a plain C
    // string at once. The seven bytes also hold a line break followed by two dashes, the way a
    // delimiter starts, so a parser that stops there without comparing the boundary would cut the
    // value short.
    std::string data("\0\r\n--x\xff", 7);
    std::string body = "--" + B + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"p.png\"\r\n" +
                       "Content-Type: application/octet-stream\r\n\r\n" + data + "\r\n--" + B + "--\r\n";
    // Takes the boundary directly, so no request headers are involved.
    MultipartForm f = MultipartForm::parseBody(body, B);
    ASSERT_TRUE(f.ok) << f.error;
    ASSERT_EQ(1u, f.parts.size());
    EXPECT_TRUE(f.parts[0].hasFileName);
    EXPECT_EQ("p.png", f.parts[0].fileName);
    EXPECT_EQ("application/octet-stream", f.parts[0].contentType);
    EXPECT_EQ(data, f.parts[0].value);
}

// Googletest builds a new fixture for each test, so routes, scripts and recorded requests do not
// carry over. The server is already running when a test adds its routes.
class TestServerTest : public ::testing::Test
{
protected:
    void SetUp() override { server.start(); }
    TestServer server;
};

TEST_F(TestServerTest, RoutesScriptsAndRecords)
{
    server.route("/exact", [](testserver::Exchange& ex) { ex.send(Reply::text("exact")); });
    server.routePrefix("/pre", [](testserver::Exchange& ex) { ex.send(Reply::text("prefix " + ex.request().path)); });
    // The path /pre/longer/y matches both prefixes; the longer one has to win although the shorter
    // was registered first.
    server.routePrefix("/pre/longer", [](testserver::Exchange& ex) { ex.send(Reply::text("longer")); });
    server.script("/seq", {Reply::text("one"), Reply::text("two", 500)});

    struct Case
    {
        const char* target;
        int status;
        const char* body;
    } cases[] = {
        {"/exact", 200, "exact"},
        {"/pre/x", 200, "prefix /pre/x"},
        {"/pre/longer/y", 200, "longer"},
        {"/seq", 200, "one"},
        {"/seq", 500, "two"},
        {"/seq", 500, "two"}, // the last scripted reply repeats
        {"/nothing?q=1", 404, "not found: /nothing"},
    };
    // The order of the rows matters: the three /seq rows use up the script in turn and get 200,
    // 500 and 500.
    for (const Case& c : cases)
    {
        Result r = get(server, c.target);
        EXPECT_EQ(c.status, r.status) << c.target;
        EXPECT_EQ(c.body, r.body) << c.target;
    }
    EXPECT_EQ(3u, server.hits("/seq"));
    // A request without a route is recorded as well, and is found by its path alone, with the
    // query kept apart.
    std::vector<RecordedRequest> nothing = server.requests("/nothing");
    ASSERT_EQ(1u, nothing.size());
    EXPECT_EQ("q=1", nothing[0].query);
    EXPECT_EQ("GET", nothing[0].method);
}

TEST_F(TestServerTest, RangesGzipAndCuts)
{
    std::string data(1000, '\0');
    // Multiplying by 7 runs through all 256 byte values before it repeats, so a body resumed at
    // the wrong offset shows up. Byte 0 is 0, while byte 300 is 2100 modulo 256, that is 52.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    server.reply("/file", Reply::bytes(data, true));
    server.reply("/norange", Reply::bytes(data, false));
    server.reply("/cut", Reply::bytes(data, true).cutAt(300));
    server.reply("/gz", Reply::text("hello hello hello").gzipped());

    // An open range from 300 of 1000 bytes covers 300 to 999, so 700 bytes come back.
    Result partial = get(server, "/file", "bytes=300-");
    EXPECT_EQ(206, partial.status);
    EXPECT_EQ("bytes 300-999/1000", partial.head.get("Content-Range"));
    EXPECT_EQ(data.substr(300), partial.body);

    // A reply made without range support ignores the header: status 200 and the whole body from
    // byte 0, which a resuming client must not append to what it has.
    Result full = get(server, "/norange", "bytes=300-");
    EXPECT_EQ(200, full.status);
    EXPECT_EQ(data, full.body);

    // The header still promises 1000 bytes while the connection ends after 300. Poco's stream
    // simply ends here, so the shortfall is seen only by comparing the length with the body.
    Result cut = get(server, "/cut");
    EXPECT_EQ(1000, cut.head.getContentLength64());
    EXPECT_EQ(data.substr(0, 300), cut.body);

    Result gz = get(server, "/gz");
    EXPECT_EQ("gzip", gz.head.get("Content-Encoding"));
    // The plain Poco session hands over the body still compressed, so the test unpacks it itself.
    std::istringstream in(gz.body);
    Poco::InflatingInputStream z(in, Poco::InflatingStreamBuf::STREAM_GZIP);
    std::string plain;
    Poco::StreamCopier::copyToString(z, plain);
    EXPECT_EQ("hello hello hello", plain);
}

TEST_F(TestServerTest, RedirectChainEndsAtTheFinalReply)
{
    // A chain of 3 redirects from /r/0 to /r/1, /r/2 and /r/3; the last gives the final reply. The
    // Poco session does not follow redirects itself, so each hop can be checked.
    server.redirectChain("/r", 3, Reply::text("end"));
    std::string target = "/r/0";
    for (int hop = 0; hop < 3; ++hop)
    {
        Result r = get(server, target);
        ASSERT_EQ(302, r.status);
        std::string location = r.head.get("Location");
        EXPECT_EQ(server.url("/r/" + std::to_string(hop + 1)), location);
        // The Location is a full URL while get takes a target on the same server, so the server's
        // base is cut off the front.
        target = location.substr(server.url("").size());
    }
    EXPECT_EQ("end", get(server, target).body);
}

TEST_F(TestServerTest, StopEndsAStalledConnection)
{
    server.reply("/stall", Reply::stalled());
    Poco::Net::HTTPClientSession s("127.0.0.1", server.port());
    // Longer than the wait for the hit below, so the client is still waiting when the server
    // stops.
    s.setTimeout(Poco::Timespan(30, 0));
    Poco::Net::HTTPRequest req(Poco::Net::HTTPRequest::HTTP_GET, "/stall", Poco::Net::HTTPMessage::HTTP_1_1);
    // Flushed by hand, because receiveResponse, which would otherwise push the request out, is
    // called only after the stop.
    s.sendRequest(req).flush();
    // Without this wait the stop could come before the server has the request, and no stalled
    // connection would be tested.
    ASSERT_TRUE(server.waitForHits("/stall", 1, Poco::Timespan(5, 0)));
    server.stop();
    Poco::Net::HTTPResponse head;
    EXPECT_THROW(s.receiveResponse(head), Poco::Exception);
}

TEST_F(TestServerTest, WebSocketHookEchoes)
{
    server.webSocket("/ws", [](Poco::Net::WebSocket& ws, const RecordedRequest&) {
        char buf[256];
        int flags = 0;
        int n;
        // The loop ends on an empty read or on a close frame. The mask keeps only the opcode: a
        // final text frame has flags 0x81, giving 1, and a close frame 0x88, giving 8. Sending the
        // same flags back keeps the frame's type.
        while ((n = ws.receiveFrame(buf, sizeof buf, flags)) > 0 &&
               (flags & Poco::Net::WebSocket::FRAME_OP_BITMASK) != Poco::Net::WebSocket::FRAME_OP_CLOSE)
            ws.sendFrame(buf, n, flags);
    });
    Poco::Net::HTTPClientSession s("127.0.0.1", server.port());
    Poco::Net::HTTPRequest req(Poco::Net::HTTPRequest::HTTP_GET, "/ws", Poco::Net::HTTPMessage::HTTP_1_1);
    Poco::Net::HTTPResponse head;
    // The constructor performs the upgrade handshake and throws if the server does not accept it.
    Poco::Net::WebSocket ws(s, req, head);
    ws.setReceiveTimeout(Poco::Timespan(5, 0));
    ws.sendFrame("ping", 4);
    char buf[16];
    int flags = 0;
    int n = ws.receiveFrame(buf, sizeof buf, flags);
    // The length comes from the return value, as the buffer is not ended with a zero; a negative
    // or zero result gives an empty string and a plain failure.
    EXPECT_EQ("ping", std::string(buf, n > 0 ? n : 0));
    // Sends the close frame that lets the echo loop on the server finish.
    ws.shutdown();
}

TEST(TestServerTlsTest, TestCaVerifiesAndTheOtherCertificateDoesNot)
{
    TestServer::Options o;
    o.tls = o.badTls = o.wrongHostTls = true;
    TestServer server(o);
    server.start();
    server.reply("/hello", Reply::text("over tls"));
    const testserver::TlsMaterial& tls = testserver::TlsMaterial::shared();

    // Fetches one page over TLS, trusting the test CA, with a context of its own for each call so
    // that the host check can differ.
    auto fetch = [&](std::uint16_t port, bool checkHost) {
        Poco::Net::Context::Params p;
        p.caLocation = tls.caFile();
        p.verificationMode = Poco::Net::Context::VERIFY_STRICT;
        Poco::Net::Context::Ptr ctx = new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, p);
        // With false the certificate chain is still verified, but the name or address in the
        // certificate is not compared with the host.
        ctx->enableExtendedCertificateVerification(checkHost);
        Poco::Net::HTTPSClientSession s("127.0.0.1", port, ctx);
        s.setTimeout(Poco::Timespan(5, 0));
        Poco::Net::HTTPRequest req(Poco::Net::HTTPRequest::HTTP_GET, "/hello", Poco::Net::HTTPMessage::HTTP_1_1);
        s.sendRequest(req);
        Poco::Net::HTTPResponse head;
        std::string body;
        Poco::StreamCopier::copyToString(s.receiveResponse(head), body);
        return body;
    };
    EXPECT_EQ("over tls", fetch(server.tlsPort(), true));
    // The host check is off here, so the refusal comes from the chain and not from a name that
    // does not fit.
    EXPECT_THROW(fetch(server.badTlsPort(), false), Poco::Exception);
    // The other-host certificate is the test CA's own: only a host check refuses it.
    EXPECT_EQ("over tls", fetch(server.wrongHostTlsPort(), false));
    std::vector<RecordedRequest> seen = server.requests("/hello");
    // Two of the three fetches count: the refused handshake ended before an HTTP request was sent.
    ASSERT_EQ(2u, seen.size());
    EXPECT_TRUE(seen[0].secure);
}

// A second server asking for a port another one listens on must be refused: sharing it would split
// the connections between the two (two demo runs on one machine once talked to each other's worlds).
TEST(TestServerPortTest, ATakenPortIsRefusedNotShared)
{
    TestServer first;
    first.start();
    TestServer::Options o;
    // The port is read after start, when the first server is really listening on it.
    o.port = first.port();
    TestServer second(o);
    // The taken port is noticed in start, where the listening begins; building the server does not
    // throw.
    EXPECT_THROW(second.start(), Poco::Exception);

    testserver::WebSocketServer sockets;
    // Port 0 lets the system pick a free port, and port() then tells which one the second server
    // must be refused.
    sockets.start(0);
    testserver::WebSocketServer again;
    EXPECT_THROW(again.start(sockets.port()), Poco::Exception);
}

namespace {

// The record of requests is a window of the latest: by count, and by the bytes of their bodies,
// the newest always kept, so a server left running for days does not grow without end.
TEST(TestServerRecordTest, TheRecordKeepsTheLatestRequestsWithinItsWindow)
{
    TestServer::Options options;
    // Both limits are small enough to be reached in turn: the five one-byte posts run into the
    // count, the larger ones into the bytes.
    options.keptRequests = 3;
    options.keptRequestBytes = 100;
    TestServer server(options);
    server.reply("/a", Reply::text("a"));
    server.start();
    // Reads the whole answer before returning, so the posts reach the server one after another and
    // their order in the record is fixed.
    auto post = [&](const std::string& target, const std::string& body) {
        Poco::Net::HTTPClientSession s("127.0.0.1", server.port());
        Poco::Net::HTTPRequest req(Poco::Net::HTTPRequest::HTTP_POST, target, Poco::Net::HTTPMessage::HTTP_1_1);
        req.setContentLength(static_cast<std::streamsize>(body.size()));
        s.sendRequest(req) << body;
        Poco::Net::HTTPResponse head;
        std::string answer;
        Poco::StreamCopier::copyToString(s.receiveResponse(head), answer);
    };
    // Joins the kept targets from oldest to newest, query included, so one comparison checks both
    // what was kept and its order.
    auto targets = [&] {
        std::string out;
        for (const RecordedRequest& r : server.requests())
            out += r.target + " ";
        return out;
    };
    for (int i = 1; i <= 5; ++i)
        post("/a?" + std::to_string(i), "x");
    EXPECT_EQ("/a?3 /a?4 /a?5 ", targets()) << "the latest three";
    // The hits are counted from the kept record: five requests were made, but only three remain.
    EXPECT_EQ(3u, server.hits("/a"));
    post("/a?big", std::string(40, 'y'));
    // Each body counts twice. The big one takes 80 bytes and the two small ones 2 each, 84 in all,
    // so here only the count of three pushes one out.
    EXPECT_EQ("/a?4 /a?5 /a?big ", targets());
    post("/a?mid", std::string(30, 'w'));
    // The new body takes 60 bytes; with the 80 of the big one that makes 140, over 100, so
    // everything older goes.
    EXPECT_EQ("/a?mid ", targets()) << "within the bytes of bodies (each body is kept raw and as read)";
    post("/a?huge", std::string(500, 'z'));
    // At 1000 bytes this request is over the limit alone, yet only the older one is dropped.
    EXPECT_EQ("/a?huge ", targets()) << "the newest stays, whatever its size";
    server.stop();
}

} // namespace
