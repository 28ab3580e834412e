// The HTTP client against the local test server: what goes on the wire, what comes back, and
// the retry, redirect, resume and cancellation rules.
#include "HttpTestSupport.h"

#include "testserver/MultipartForm.h"
#include "testserver/TestServer.h"
#include "testserver/TlsMaterial.h"

#include <Poco/Event.h>
#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <set>

using namespace httptest;
using testserver::MultipartForm;
using testserver::RecordedRequest;
using testserver::Reply;
using testserver::TestServer;

namespace {

// Clients trust the test CA through OpenSSL's default store; set before any client thread.
class TrustTestCa : public ::testing::Environment
{
public:
    // Runs once, before the first test of the program, so every client a test creates already
    // finds the test CA in place.
    void SetUp() override { testserver::TlsMaterial::shared().trustInThisProcess(); }
};
// Registration happens while this pointer is initialised, before the tests are run. googletest
// owns the environment and deletes it, so nothing here may; the pointer exists only to give the
// initialiser a home.
const ::testing::Environment* const s_trust = ::testing::AddGlobalTestEnvironment(new TrustTestCa);

// Makes n reproducible bytes, and a shorter pattern is a prefix of a longer one. Byte i is (i *
// 131 + 7) % 251, so the series starts 7, 138, 18 and repeats only after 251 bytes. A resume that
// lands 100 or 300 bytes off therefore gives different data. The values include zero, CR and LF,
// so code that treats a body as a C string or as lines shows up, and the repetition makes longer
// patterns compress well.
std::string Pattern(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + 7) % 251);
    return s;
}

// Gives each test a running server and a started client of its own. Tests that need a client not
// yet started, or other constructor arguments, are plain TESTs further down.
class HttpClientTest : public ::testing::Test
{
protected:
    // Static because it is called from the constructor's initialiser list, where server is still
    // being built. It turns on the good TLS endpoint as well as the two that clients have to
    // refuse.
    static TestServer::Options Options()
    {
        TestServer::Options o;
        o.tls = o.badTls = o.wrongHostTls = true;
        return o;
    }
    HttpClientTest() : server(Options()) {}
    void SetUp() override
    {
        server.start();
        http.Start();
    }

    // Members are destroyed in reverse order: rec, then http, then server. The client thus goes
    // while its server still exists, but rec goes before the client, so a test has to wait for
    // every job that reports to rec before it returns.
    TestServer server;
    QVFramework::CQVHttp http;
    Recorder rec;
};

} // namespace

// Coding is used on a client that was never started, so it needs no worker.
TEST(HttpUrlCodingTest, EncodesAndDecodes)
{
    QVFramework::CQVHttp http;
    struct Case
    {
        // Each pair is checked in both directions. Space becomes %20 and not +, hex digits are
        // upper case, the unreserved marks ~ - _ . stay as they are, and a two-byte UTF-8
        // character is escaped byte by byte.
        std::string plain, encoded;
    } cases[] = {
        {"a b", "a%20b"},
        {"x&y=z", "x%26y%3Dz"},
        {"~-_.AZaz09", "~-_.AZaz09"},
        {"\xC3\xA9/", "%C3%A9%2F"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.encoded, http.URLEncode(c.plain));
        EXPECT_EQ(c.plain, http.URLDecode(c.encoded));
    }
    // Decoding accepts more than encoding produces: escaped letters and lower-case hex are taken,
    // while + stays a plus and does not turn into a space.
    EXPECT_EQ("AB+c", http.URLDecode("%41%42+c"));
    EXPECT_EQ("\xAB", http.URLDecode("%ab"));
    // An escape needs two hex digits after the percent sign. The cases have none, one, a non-hex
    // one, and a string that ends inside the escape; each throws instead of passing the text
    // through.
    for (const char* bad : {"%", "%4", "%G1", "abc%2"})
        EXPECT_THROW(http.URLDecode(bad), Poco::SyntaxException) << bad;
}

TEST_F(HttpClientTest, PostSendsTheFixedMultipartLayout)
{
    server.reply("/api/dlv_api.php", Reply::json("{\"suc\":1}"));
    // token and TOKEN are both kept, so the map's keys are case-sensitive. The names are listed
    // out of order on purpose: a plain std::map would send B, TOKEN, Zeta, a, empty, token, while
    // the order expected below ignores case.
    Http::QVFieldMap fields{{"token", "t0k"}, {"TOKEN", "T"}, {"B", "2"}, {"a", "1"}, {"Zeta", "line1\r\nline2"}, {"empty", ""}};
    Http::QVHttpReqConfig cfg = Config();
    cfg.m_mapHeaders["User-Agent"] = "BJ/1.0 (test)";
    QVFramework::JobOutput job =
        http.Send(server.url("/api/dlv_api.php?dropped=1"), fields, rec.sendEvent(), cfg, Http::QVHttpProxySetting());
    job.wait();

    const Http::QVHttpOutputParam& out = Out(job);
    EXPECT_TRUE(out.m_bSuccess);
    EXPECT_EQ(0, out.m_iResultCode);
    EXPECT_EQ(200, out.m_iHttpStatus);
    EXPECT_EQ("{\"suc\":1}", out.m_strBody);
    EXPECT_EQ(0, out.m_uiRetryCount);
    EXPECT_GT(out.m_tEndTime, 0);
    EXPECT_GE(out.m_tEndTime, out.m_tStartTime);
    EXPECT_EQ(1, rec.calls.load());

    std::vector<RecordedRequest> seen = server.requests("/api/dlv_api.php");
    // Fatal, because the next line indexes the vector. It also shows that a successful send makes
    // exactly one request.
    ASSERT_EQ(1u, seen.size());
    const RecordedRequest& r = seen[0];
    EXPECT_EQ("POST", r.method);
    // The query written in the URL does not reach the wire; for POST the fields travel in the body
    // alone.
    EXPECT_EQ("/api/dlv_api.php", r.target);
    EXPECT_EQ(std::string("multipart/form-data; boundary=\"") + testserver::kClientBoundary + "\"",
              r.header("Content-Type"));
    EXPECT_EQ("gzip,deflate", r.header("Accept-Encoding"));
    EXPECT_EQ("BJ/1.0 (test)", r.header("User-Agent"));
    // The body is sent with a length known in advance and not in chunks.
    EXPECT_FALSE(r.hasHeader("Transfer-Encoding"));
    MultipartForm form = MultipartForm::parse(r);
    ASSERT_TRUE(form.ok) << form.error;
    // Names equal but for case keep the map's order (upper case first in a std::map).
    EXPECT_EQ((std::vector<std::string>{"a", "B", "empty", "TOKEN", "token", "Zeta"}), form.names());
    EXPECT_EQ("line1\r\nline2", form.value("Zeta"));
    EXPECT_EQ("", form.value("empty"));
}

// GET and DELETE build the query from the fields, PUT and POST send the bare path. In all of them
// the query already in the URL is discarded.
TEST_F(HttpClientTest, RequestTargetFollowsTheMethod)
{
    server.routePrefix("/t", [](testserver::Exchange& ex) { ex.send(Reply::text("ok")); });
    struct Case
    {
        const char* method;
        Http::QVFieldMap fields;
        // With no fields GET still ends in a bare question mark. With q and X the order ignores
        // case, so q comes first although X sorts lower by byte value; in the values + becomes %2B
        // and = becomes %3D.
        const char* target;
    } cases[] = {
        {"GET", {}, "/t/get?"},
        {"GET", {{"q", "a b&c"}, {"X", "1+1=2;\"%"}}, "/t/get?q=a%20b%26c&X=1%2B1%3D2%3B%22%25"},
        {"DELETE", {{"k", "v"}}, "/t/get?k=v"},
        {"PUT", {{"k", "v"}}, "/t/get"},
        {"POST", {}, "/t/get"},
    };
    for (const Case& c : cases)
    {
        // All cases share one path, so the record has to be emptied for the count of one below to
        // mean this case.
        server.clearRequests();
        QVFramework::JobOutput job = http.Send(server.url("/t/get?ignored=yes"), c.fields, nullptr, Config(0, c.method),
                                               Http::QVHttpProxySetting());
        job.wait();
        EXPECT_EQ(0, Out(job).m_iResultCode) << c.method;
        // Requests are looked up by path without the query, which is why one key finds every
        // variant of the target.
        std::vector<RecordedRequest> seen = server.requests("/t/get");
        ASSERT_EQ(1u, seen.size()) << c.method;
        EXPECT_EQ(c.method, seen[0].method);
        EXPECT_EQ(c.target, seen[0].target) << c.method;
        // The body goes with every method, fields and all.
        MultipartForm form = MultipartForm::parse(seen[0]);
        EXPECT_TRUE(form.ok) << c.method << ": " << form.error;
        EXPECT_EQ(c.fields.size(), form.parts.size()) << c.method;
    }
    // A path that needs encoding goes out encoded.
    QVFramework::JobOutput job = http.Send(server.url("/t/a%20b"), {}, nullptr, Config(), Http::QVHttpProxySetting());
    job.wait();
    // The server files requests under the decoded path but keeps the target as it was received, so
    // the lookup uses a space and the check uses %20.
    std::vector<RecordedRequest> spaced = server.requests("/t/a b");
    ASSERT_EQ(1u, spaced.size());
    EXPECT_EQ("/t/a%20b", spaced[0].target);
}

// Result code 0 means that a complete reply was read. The HTTP status is reported beside it and
// does not turn the job into a failure, so callers have to look at m_iHttpStatus themselves.
TEST_F(HttpClientTest, ResponsesAreReadNotJudged)
{
    const std::string big = Pattern(100000);
    server.reply("/gone", Reply::text("no such page", 404));
    server.reply("/fail", Reply::text("oops", 500));
    server.reply("/gz", Reply::text(big).gzipped());
    // The coding is the last entry of a list here, so comparing the whole header value with gzip
    // would miss it.
    server.reply("/gzlist", Reply::text("abc").withHeader("Content-Encoding", "identity, gzip").gzipped());
    server.reply("/chunked", [] { Reply r = Reply::text("chunk"); r.chunked = true; return r; }());
    // The body is plain text that only claims to be deflate. Getting it back unchanged shows that
    // the client passes this coding through untouched.
    server.reply("/deflate", Reply::text("raw-deflate-bytes").withHeader("Content-Encoding", "deflate"));
    server.reply("/redirect", Reply::redirect("/elsewhere"));
    struct Case
    {
        const char* path;
        int status;
        std::string body;
    } cases[] = {
        {"/gone", 404, "no such page"},
        {"/fail", 500, "oops"},
        {"/gz", 200, big},
        {"/gzlist", 200, "abc"},
        {"/chunked", 200, "chunk"},
        {"/deflate", 200, "raw-deflate-bytes"}, // only gzip is decoded
        {"/redirect", 302, ""},                 // sends do not follow redirects
    };
    for (const Case& c : cases)
    {
        QVFramework::JobOutput job = http.Send(server.url(c.path), {{"f", "v"}}, nullptr);
        job.wait();
        EXPECT_EQ(0, Out(job).m_iResultCode) << c.path;
        EXPECT_TRUE(Out(job).m_bSuccess) << c.path;
        EXPECT_EQ(c.status, Out(job).m_iHttpStatus) << c.path;
        // Compared inside EXPECT_TRUE so that a mismatch does not print 100000 bytes of binary
        // data.
        EXPECT_TRUE(Out(job).m_strBody == c.body) << c.path;
    }
}

// The limit counts decoded bytes and is inclusive: 1000 bytes pass a limit of 1000 and fail one of
// 999. It has to hold whether the size is announced, chunked, ended by closing the connection, or
// hidden by gzip.
TEST_F(HttpClientTest, RepliesPastTheSizeLimitFailBeforeTheirMemoryIsTaken)
{
    const std::string big = Pattern(5000);
    server.reply("/plain", Reply::text(big));
    server.reply("/chunked", [&] { Reply r = Reply::text(big); r.chunked = true; return r; }());
    server.reply("/unsized", [&] { Reply r = Reply::text(big); r.omitContentLength = true; return r; }());
    server.reply("/gz", Reply::text(big).gzipped()); // small on the wire, large once decoded
    server.reply("/gzsmall", Reply::text(big.substr(0, 1000)).gzipped());
    server.reply("/exact", Reply::text(big.substr(0, 1000)));
    struct Case
    {
        const char* path;
        Poco::UInt64 limit;
        // 2 is the result for a reply over the limit, 0 for one that fits.
        int code;
    } cases[] = {
        {"/plain", 1000, 2},    {"/chunked", 1000, 2}, {"/unsized", 1000, 2},  {"/gz", 1000, 2},
        {"/gzsmall", 1000, 0},  {"/exact", 1000, 0},   {"/exact", 999, 2},     {"/plain", 5000, 0},
    };
    for (const Case& c : cases)
    {
        Http::QVHttpReqConfig cfg = Config();
        cfg.m_ui64MaxReplySize = c.limit;
        QVFramework::JobOutput job = http.Send(server.url(c.path), {}, nullptr, cfg, Http::QVHttpProxySetting());
        job.wait();
        EXPECT_EQ(c.code, Out(job).m_iResultCode) << c.path << " " << c.limit;
        EXPECT_EQ(c.code == 0, Out(job).m_bSuccess) << c.path;
        if (c.code != 0)
        {
            // A reply that is refused leaves no partial body behind for the caller to mistake for
            // a whole one.
            EXPECT_TRUE(Out(job).m_strBody.empty()) << c.path;
        }
    }
    // The default: a reply of zeros that packs to a few kilobytes but decodes past it.
    EXPECT_EQ(Http::QVHttpReqConfig().m_ui64MaxReplySize, Http::DEFAULT_MAX_REPLY_SIZE);
    // One byte more than the default allows once decoded, while the compressed size stays far
    // below it. Only a check made during decoding can catch this.
    server.reply("/bomb", Reply::text(std::string(Http::DEFAULT_MAX_REPLY_SIZE + 1, '\0')).gzipped());
    QVFramework::JobOutput bomb = http.Send(server.url("/bomb"), {}, nullptr);
    bomb.wait();
    EXPECT_EQ(2, Out(bomb).m_iResultCode);
    // An upload's reply has the same limit.
    Http::QVHttpReqConfig cfg = Config();
    // The upload goes to /gz, whose reply decodes to 5000 bytes, so a limit of 1000 refuses it
    // just as it does for a send.
    cfg.m_ui64MaxReplySize = 1000;
    Http::QVByteArrayPtr data(new char[3]{'a', 'b', 'c'});
    QVFramework::JobOutput up = http.Upload(server.url("/gz"), data, 3, "f.bin", nullptr, cfg, Http::QVHttpProxySetting(), "file");
    up.wait();
    EXPECT_EQ(2, Out(up).m_iResultCode);
}

TEST_F(HttpClientTest, GzipRequestBodyIsCompleteAndMeasured)
{
    server.reply("/up", Reply::text("ok"));
    // This configuration has the request body compressed; the checks below tell it apart from the
    // plain POST tested earlier.
    Http::QVHttpReqConfig cfg(5, 0, false, "POST", Http::QVFieldMap(), false, true);
    QVFramework::JobOutput job = http.Send(server.url("/up"), {{"blob", Pattern(5000)}, {"a", "1"}}, nullptr, cfg,
                                           Http::QVHttpProxySetting());
    job.wait();
    ASSERT_EQ(0, Out(job).m_iResultCode);
    std::vector<RecordedRequest> seen = server.requests("/up");
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("gzip", seen[0].header("Content-Encoding"));
    // A compressed request does not advertise the codings it accepts, unlike the plain POST, which
    // sends gzip,deflate.
    EXPECT_FALSE(seen[0].hasHeader("Accept-Encoding"));
    EXPECT_FALSE(seen[0].bodyDecodeFailed);
    // rawBody is what came over the wire and body is what the server decoded. The pattern repeats
    // every 251 bytes, so 5000 of them must shrink.
    EXPECT_LT(seen[0].rawBody.size(), seen[0].body.size());
    MultipartForm form = MultipartForm::parse(seen[0]); // Content-Length = compressed bytes
    ASSERT_TRUE(form.ok) << form.error;
    EXPECT_EQ(Pattern(5000), form.value("blob"));

    // An upload moves its body in flushed chunks; the announced length still matches.
    std::string bytes = Pattern(4000);
    Http::QVByteArrayPtr data(new char[bytes.size()]);
    std::memcpy(data.get(), bytes.data(), bytes.size());
    job = http.Upload(server.url("/up"), data, bytes.size(), "f.bin", nullptr, cfg, Http::QVHttpProxySetting(), "file");
    job.wait();
    ASSERT_EQ(0, Out(job).m_iResultCode);
    // The path now has two requests on record, the send and this upload, so the last one is taken.
    form = MultipartForm::parse(server.requests("/up").back());
    ASSERT_TRUE(form.ok) << form.error;
    EXPECT_TRUE(form.value("file") == bytes);
}

// Time-outs and broken connections are tried again until the retry count is used up. Each
// client below has its own worker, so the cases run side by side (about three client
// time-outs of 1 s in all).
TEST_F(HttpClientTest, TimeoutsAreRetriedThenExhausted)
{
    // Two paths with the same behaviour, because the cases run at the same time and each one
    // counts its own hits.
    server.reply("/stall", Reply::stalled());
    server.reply("/stall0", Reply::stalled());
    // The delay is 1.5 s against a client time-out of 1 s, so the first try fails and the second
    // takes the next reply of the script.
    server.script("/late", {Reply::text("late").withDelay(Poco::Timespan(0, 1500000)), Reply::text("in time")});
    Reply silent = Reply::text(Pattern(5000)).cutAt(1000);
    // Holding the connection open after 1000 of 5000 bytes makes the client run into its time-out.
    // Without it the cut would end the connection, which is the case of the next test.
    silent.holdAfterCut = true;
    server.script("/midbody", {silent, Reply::text("whole")});
    struct Case
    {
        const char* path;
        unsigned retries;
        int code;
        // When every try fails this is the retry count plus one: 2 retries make 3 requests. A
        // success stops earlier, so /late uses 2 requests of the 4 it may make.
        unsigned tries;
        const char* body;
    } cases[] = {
        {"/stall", 2, 5, 3, ""},
        {"/stall0", 0, 5, 1, ""},
        {"/late", 3, 0, 2, "in time"}, // the first answer comes after the client gave up
        {"/midbody", 3, 0, 2, "whole"}, // the first answer stops halfway
    };
    // Clients and recorders are held by pointer so that their addresses stay put while the vectors
    // grow; the jobs already running refer to them.
    std::vector<std::unique_ptr<QVFramework::CQVHttp>> clients;
    std::vector<std::unique_ptr<Recorder>> recorders;
    std::vector<QVFramework::JobOutput> jobs;
    for (const Case& c : cases)
    {
        clients.emplace_back(new QVFramework::CQVHttp(1, 0));
        recorders.emplace_back(new Recorder);
        clients.back()->Start();
        jobs.push_back(clients.back()->Send(server.url(c.path), {{"a", "1"}}, recorders.back()->sendEvent(),
                                            Config(c.retries, "POST", false, 1), Http::QVHttpProxySetting()));
    }
    for (std::size_t i = 0; i < jobs.size(); ++i)
    {
        const Case& c = cases[i];
        jobs[i].wait();
        EXPECT_EQ(c.code, Out(jobs[i]).m_iResultCode) << c.path;
        EXPECT_EQ(c.code == 0, Out(jobs[i]).m_bSuccess) << c.path;
        // The reported count is of retries, not of requests, hence one less than the tries.
        EXPECT_EQ(c.tries - 1, Out(jobs[i]).m_uiRetryCount) << c.path;
        EXPECT_EQ(c.tries, server.hits(c.path)) << c.path;
        EXPECT_EQ(c.body, Out(jobs[i]).m_strBody) << c.path;
        EXPECT_EQ(1, recorders[i]->calls.load()) << c.path; // one callback, after the last try
        EXPECT_EQ(c.code, recorders[i]->lastCode.load()) << c.path;
    }
}

TEST_F(HttpClientTest, BrokenConnectionsAreRetried)
{
    std::uint16_t closedPort;
    {
        // Starts a server only to learn a port that can be bound, then destroys it, so that
        // connecting to that port finds no listener.
        TestServer gone;
        gone.start();
        closedPort = gone.port();
    }
    server.script("/cut", {Reply::text(Pattern(2000)).cutAt(100), Reply::text("whole")});
    // Announces 10 bytes and sends 3. The client has to treat the early end as a broken connection
    // and not hand over abc as a complete body.
    server.reply("/short", [] { Reply r = Reply::text("abc"); r.declaredLength = 10; return r; }());
    struct Case
    {
        std::string url;
        unsigned retries;
        int code;
        unsigned retried;
        std::string body;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", 1, 5, 1, ""},
        {server.url("/cut"), 1, 0, 1, "whole"},
        {server.url("/short"), 2, 5, 2, ""},
    };
    for (const Case& c : cases)
    {
        QVFramework::JobOutput job = http.Send(c.url, {}, nullptr, Config(c.retries), Http::QVHttpProxySetting());
        job.wait();
        EXPECT_EQ(c.code, Out(job).m_iResultCode) << c.url;
        EXPECT_EQ(c.retried, Out(job).m_uiRetryCount) << c.url;
        // After the last failed try the body is empty, so the partial abc of /short is not passed
        // on.
        EXPECT_EQ(c.body, Out(job).m_strBody) << c.url;
    }
    // One first request and two retries.
    EXPECT_EQ(3u, server.hits("/short"));
}

TEST_F(HttpClientTest, DownloadResumesWithRange)
{
    const std::string data = Pattern(1000);
    // The first reply breaks off after 300 of 1000 bytes. The second can serve a range, so the
    // retry only has to fetch the rest.
    server.script("/file", {Reply::bytes(data, true).cutAt(300), Reply::bytes(data, true)});
    QVFramework::JobOutput job = http.Download(server.url("/file"), {{"id", "7"}}, rec.downloadEvent(),
                                               Config(1, "GET"), Http::QVHttpProxySetting());
    job.wait();
    const Http::QVHttpDownloadOutputParam& out = DownOut(job);
    ASSERT_EQ(0, out.m_iResultCode);
    EXPECT_TRUE(out.m_bSuccess);
    EXPECT_EQ(1, out.m_uiRetryCount);
    EXPECT_EQ(206, out.m_iHttpStatus);
    // The content length is that of the last response, 1000 - 300 = 700, while the total size
    // covers the whole file. Code that needs the size of m_spData has to use the total.
    EXPECT_EQ(700u, out.m_ui64ContentLength);
    EXPECT_EQ(1000u, out.m_ui64TotalSize);
    ASSERT_FALSE(out.m_spData.isNull());
    EXPECT_TRUE(std::string(out.m_spData.get(), 1000) == data);
    EXPECT_EQ(1, rec.calls.load());
    EXPECT_EQ(Http::QVHTTP_RESULT_SUCCESS, rec.lastCode.load());

    std::vector<RecordedRequest> seen = server.requests("/file");
    ASSERT_EQ(2u, seen.size());
    EXPECT_FALSE(seen[0].hasHeader("Range"));
    // Offsets count from zero, so with bytes 0 to 299 in hand the first missing one is 300.
    EXPECT_EQ("bytes=300-", seen[1].header("Range"));
    // The retry repeats the query built from the fields; only the Range header is new.
    EXPECT_EQ("/file?id=7", seen[1].target);
}

TEST_F(HttpClientTest, DownloadOutcomes)
{
    const std::string data = Pattern(1000);
    // Asked for byte 300, this reply starts at 200. Appending it would put 100 bytes in twice, so
    // the client has to compare the start with its own position.
    auto shifted = [&] { Reply r = Reply::bytes(data, true); r.rangeStartShift = -100; return r; };
    // A 206 whose Content-Range names no start position, so the client cannot tell where the bytes
    // belong.
    auto badRange = [&] { Reply r = Reply::bytes(data, false); r.status = 206; r.headers = {{"Content-Range", "bytes */1000"}}; return r; };
    auto noLength = [&] { Reply r = Reply::bytes(data, false); r.omitContentLength = true; return r; };
    struct Case
    {
        const char* what;
        std::vector<Reply> script;
        Poco::UInt64 limit;
        int code;
        int status;
        // Can exceed both the script and the retry count. In "206 from elsewhere" the cut reply
        // uses up the single retry, yet a third request restarts at byte 0. The script's last
        // reply serves that one too, this time as a plain 200.
        std::size_t requests;
        bool lastHasRange;
    } cases[] = {
        {"whole file", {Reply::bytes(data, false)}, 1000, 0, 200, 1, false},
        {"404 page is data", {Reply::text("missing", 404)}, 1000, 0, 404, 1, false},
        {"empty file", {Reply::bytes("", false)}, 1000, 0, 200, 1, false},
        // A server that ignores the Range: the whole file does not fit behind byte 300.
        {"200 on resume", {Reply::bytes(data, false).cutAt(300), Reply::bytes(data, false)}, 1000, 2, 200, 2, true},
        // A 206 that starts where the client did not stop is asked for again from byte 0.
        {"206 from elsewhere", {Reply::bytes(data, true).cutAt(300), shifted()}, 1000, 0, 200, 3, false},
        {"malformed Content-Range", {badRange()}, 1000, 3, 206, 1, false},
        {"no Content-Length", {noLength()}, 1000, 3, 200, 1, false},
        {"larger than allowed", {Reply::bytes(data, false)}, 999, 2, 200, 1, false},
        {"cut every time", {Reply::bytes(data, true).cutAt(300)}, 1000, 5, 206, 2, true},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // A path for each case (/d0, /d1 and so on) keeps scripts and request counts apart.
        std::string path = "/d" + std::to_string(n++);
        server.script(path, c.script);
        Http::QVHttpReqConfig cfg = Config(1, "GET");
        cfg.m_ui64MaxDownloadSize = c.limit;
        QVFramework::JobOutput job = http.Download(server.url(path), {}, nullptr, cfg, Http::QVHttpProxySetting());
        job.wait();
        const Http::QVHttpDownloadOutputParam& out = DownOut(job);
        EXPECT_EQ(c.code, out.m_iResultCode) << c.what;
        EXPECT_EQ(c.status, out.m_iHttpStatus) << c.what;
        std::vector<RecordedRequest> seen = server.requests(path);
        EXPECT_EQ(c.requests, seen.size()) << c.what;
        if (!seen.empty())
        {
            EXPECT_EQ(c.lastHasRange, seen.back().hasHeader("Range")) << c.what;
        }
        if (c.code == 0)
        {
            std::string expected = c.status == 404 ? "missing" : c.script.back().body;
            // Holds for the empty file too: success with a size of 0 still comes with a non-null
            // buffer.
            ASSERT_FALSE(out.m_spData.isNull()) << c.what;
            EXPECT_EQ(expected.size(), out.m_ui64TotalSize) << c.what;
            EXPECT_TRUE(std::string(out.m_spData.get(), out.m_ui64TotalSize) == expected) << c.what;
        }
        // Selects only the case that is refused for its size, 999 against 1000 bytes. "200 on
        // resume" also ends with 2, but its limit is 1000 and a buffer may already exist from the
        // first reply.
        if (c.code == 2 && c.limit < data.size())
        {
            EXPECT_TRUE(out.m_spData.isNull()) << c.what; // nothing allocated beyond the limit
        }
    }
}

TEST_F(HttpClientTest, DownloadRedirects)
{
    const std::string data = Pattern(500);
    // A chain of n redirects runs from /0 to /n-1 and the data is at /n. /five/0 thus needs all
    // five hops that the limit allows, and /six/0 one more than that.
    server.redirectChain("/five", 5, Reply::bytes(data, false));
    server.redirectChain("/six", 6, Reply::bytes(data, false));
    server.redirectChain("/one", 1, Reply::bytes(data, false));
    // A 3xx status without a Location: there is nowhere to go, so the job ends with code 3.
    server.reply("/nolocation", Reply::text("", 304));
    server.reply("/relative", Reply::redirect("/one/1", 307));
    server.reply("/perm", Reply::redirect("/one/1", 308)); // not a redirect to this client
    server.reply("/tls-target", Reply::bytes(data, false));
    server.reply("/to-tls", Reply::redirect(server.tlsUrl("/tls-target"), 301));
    server.reply("/plain-target", Reply::bytes(data, false));
    server.reply("/to-plain", Reply::redirect(server.url("/plain-target"), 302));
    struct Case
    {
        std::string url;
        int limit;
        bool https;
        int code;
        int status;
    } cases[] = {
        {server.url("/five/0"), 5, false, 0, 200},
        {server.url("/six/0"), 5, false, 3, 302},
        {server.url("/one/0"), -3, false, 3, 302}, // a negative limit is 0
        {server.url("/nolocation"), 5, false, 3, 304},
        {server.url("/relative"), 5, false, 0, 200},
        {server.url("/perm"), 5, false, 0, 308},
        {server.url("/to-tls"), 5, false, 0, 200},       // TLS chosen by the Location
        {server.tlsUrl("/to-plain"), 5, true, 3, 302},   // https -> http refused
    };
    for (const Case& c : cases)
    {
        // The redirect limit belongs to the client and not to the request, so each case gets a
        // client of its own.
        QVFramework::CQVHttp client;
        client.Start();
        client.SetHttpRedirectLimit(c.limit);
        EXPECT_EQ(c.limit < 0 ? 0 : c.limit, client.GetHttpRedirectLimit());
        QVFramework::JobOutput job =
            client.Download(c.url, {}, nullptr, Config(2, "GET", c.https), Http::QVHttpProxySetting());
        job.wait();
        const Http::QVHttpDownloadOutputParam& out = DownOut(job);
        EXPECT_EQ(c.code, out.m_iResultCode) << c.url;
        EXPECT_EQ(c.status, out.m_iHttpStatus) << c.url;
        EXPECT_EQ(0, out.m_uiRetryCount) << c.url; // none of these is tried again
        // The status test leaves out /perm, which succeeds with the 308 page itself and not with
        // the file.
        if (c.code == 0 && c.status == 200)
        {
            EXPECT_TRUE(std::string(out.m_spData.get(), out.m_ui64TotalSize) == data) << c.url;
        }
    }
    // The downgrade is refused before anything is sent to the plain address.
    EXPECT_EQ(0u, server.hits("/plain-target"));
    EXPECT_EQ(1u, server.hits("/six/5")); // the sixth redirect response ended the job
    EXPECT_EQ(0u, server.hits("/six/6"));
    std::vector<RecordedRequest> tls = server.requests("/tls-target");
    ASSERT_EQ(1u, tls.size());
    EXPECT_TRUE(tls[0].secure);
}

TEST_F(HttpClientTest, TlsVerifiesTheServer)
{
    server.reply("/secure", Reply::text("secret"));
    const std::string tlsPort = std::to_string(server.tlsPort());
    struct Case
    {
        std::string url;
        // Decides whether TLS is used, whatever the URL says. The third case has an http URL on
        // the TLS port and works; the last has an https URL on the plain port and works without
        // TLS.
        bool https;
        int code;
        std::size_t hits;
    } cases[] = {
        {server.tlsUrl("/secure"), true, 0, 1},
        {"https://localhost:" + tlsPort + "/secure", true, 0, 1},
        {"http://127.0.0.1:" + tlsPort + "/secure", true, 0, 1}, // the flag, not the scheme, decides
        {server.badTlsUrl("/secure"), true, 5, 0},               // refused on every try
        {server.wrongHostTlsUrl("/secure"), true, 5, 0},         // the test CA's, but for another host
        {"https://127.0.0.1:" + std::to_string(server.port()) + "/secure", false, 0, 1},
    };
    for (const Case& c : cases)
    {
        server.clearRequests();
        QVFramework::JobOutput job =
            http.Send(c.url, {}, nullptr, Config(1, "POST", c.https), Http::QVHttpProxySetting());
        job.wait();
        EXPECT_EQ(c.code, Out(job).m_iResultCode) << c.url;
        EXPECT_EQ(c.code == 0 ? "secret" : "", Out(job).m_strBody) << c.url;
        // For the two refused certificates the handshake fails before a request is written, so the
        // server's handler sees nothing.
        EXPECT_EQ(c.hits, server.hits("/secure")) << c.url;
        if (c.code == 5)
        {
            // A failed handshake counts as a connection failure: it is tried again as often as the
            // configuration allows and then ends with 5.
            EXPECT_EQ(1, Out(job).m_uiRetryCount) << c.url;
        }
    }
}

TEST_F(HttpClientTest, UploadSendsOneFilePart)
{
    server.reply("/upload", Reply::text("stored"));
    // Ends the file with the four characters that begin a multipart delimiter. The data must still
    // arrive whole, all 3004 bytes, with the real delimiter after it.
    std::string bytes = Pattern(3000) + std::string("\r\n--", 4);
    Http::QVByteArrayPtr data(new char[bytes.size()]);
    std::memcpy(data.get(), bytes.data(), bytes.size());
    QVFramework::JobOutput job = http.Upload(server.url("/upload"), data, bytes.size(), "pic.png", rec.uploadEvent(), "photo");
    job.wait();
    EXPECT_EQ(0, Out(job).m_iResultCode);
    EXPECT_EQ("stored", Out(job).m_strBody);
    EXPECT_EQ(1, rec.calls.load());
    std::vector<RecordedRequest> seen = server.requests("/upload");
    ASSERT_EQ(1u, seen.size());
    MultipartForm form = MultipartForm::parse(seen[0]);
    ASSERT_TRUE(form.ok) << form.error;
    ASSERT_EQ(1u, form.parts.size());
    EXPECT_EQ("photo", form.parts[0].name);
    EXPECT_EQ("pic.png", form.parts[0].fileName);
    EXPECT_EQ("application/octet-stream", form.parts[0].contentType);
    EXPECT_TRUE(form.parts[0].value == bytes);

    // Without a file name the disposition has none; missing data with a size is refused.
    job = http.Upload(server.url("/upload"), data, 10, "", nullptr, "blob");
    job.wait();
    form = MultipartForm::parse(server.requests("/upload").back());
    ASSERT_TRUE(form.ok) << form.error;
    EXPECT_FALSE(form.parts[0].hasFileName);
    // Refused with code 2 before any request goes out, which is why the hit count below stays at
    // the two uploads before it.
    job = http.Upload(server.url("/upload"), Http::QVByteArrayPtr(), 10, "x", nullptr, "blob");
    job.wait();
    EXPECT_EQ(2, Out(job).m_iResultCode);
    EXPECT_EQ(2u, server.hits("/upload"));
}

TEST_F(HttpClientTest, ProxySettingsAreApplied)
{
    // A request to a proxy carries the absolute URL as its target and a direct one only the path,
    // so the two prefixes tell the routes apart.
    server.routePrefix("http://", [](testserver::Exchange& ex) { ex.send(Reply::text("via proxy")); });
    server.routePrefix("/", [](testserver::Exchange& ex) { ex.send(Reply::text("direct")); });
    Http::QVHttpProxySetting proxy;
    proxy.m_iType = 1;
    proxy.m_strHost = "127.0.0.1";
    proxy.m_uiPort = server.port();
    proxy.m_strUser = "user";
    proxy.m_strPassword = "pass";
    // The target host is never resolved: the proxy (the test server) is asked for it.
    QVFramework::JobOutput job = http.Send("http://upstream.invalid/p", {}, nullptr, Config(), proxy);
    job.wait();
    EXPECT_EQ(0, Out(job).m_iResultCode);
    std::vector<RecordedRequest> all = server.requests();
    ASSERT_EQ(1u, all.size());
    // The port is written out even though 80 is the default for http.
    EXPECT_EQ("http://upstream.invalid:80/p", all[0].target);
    // The credentials go with the first request. Only one request is on record, so the client did
    // not wait to be challenged.
    EXPECT_EQ("Basic dXNlcjpwYXNz", all[0].header("Proxy-Authorization"));

    proxy.m_iType = 2; // not a kind the client knows: no proxy
    job = http.Send(server.url("/p"), {}, nullptr, Config(), proxy);
    job.wait();
    // Host, port and credentials are still set, so the type alone decides whether the proxy is
    // used.
    EXPECT_EQ("direct", Out(job).m_strBody);
}

TEST(HttpQueueTest, JobsWaitForStartAndIdsAreUnique)
{
    TestServer server;
    server.start();
    server.reply("/q", Reply::text("ok"));
    QVFramework::CQVHttp http(5, 0);
    std::vector<QVFramework::JobOutput> jobs;
    // Guards only the vector. Send is called outside the lock so that the four threads really meet
    // in the client's queue.
    std::mutex m;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i)
            {
                QVFramework::JobOutput j = http.Send(server.url("/q"), {}, nullptr);
                std::lock_guard<std::mutex> lock(m);
                jobs.push_back(j);
            }
        });
    for (auto& t : threads)
        t.join();
    // The set is sorted, so size 20, first 1 and last 20 together prove the ids are 1 to 20
    // without a gap or a repeat. They can be read before any job has run because Send assigns
    // them.
    std::set<Poco::UInt64> ids;
    for (const auto& j : jobs)
        ids.insert(Out(j).m_ui64RequestId);
    EXPECT_EQ(jobs.size(), ids.size());
    EXPECT_EQ(1u, *ids.begin());
    EXPECT_EQ(jobs.size(), *ids.rbegin());
    EXPECT_FALSE(jobs[0].tracker()->isDone()); // not started: nothing ran
    EXPECT_EQ(0u, server.hits("/q"));
    http.Start();
    http.Start(); // a second start does nothing
    for (auto& j : jobs)
    {
        j.wait();
        EXPECT_EQ(0, Out(j).m_iResultCode);
    }
    // Exactly 20 hits: the second Start did not make any job run twice.
    EXPECT_EQ(jobs.size(), server.hits("/q"));

    // Stopped, the client keeps what is queued and runs it after the next start. A job whose
    // gate was closed before it ran ends as interrupted, with its callback.
    http.Stop();
    Recorder rec;
    QVFramework::JobOutput kept = http.Send(server.url("/q"), {}, nullptr);
    QVFramework::JobOutput gated = http.Send(server.url("/q"), {}, rec.sendEvent());
    // Closes the gate of this one job while it waits in the queue. The next start still takes it
    // out, but it ends with 7 without reaching the server, so only one hit is added below.
    gated.tracker()->state().stop();
    EXPECT_FALSE(kept.tracker()->isDone());
    http.Start();
    // Both waits are needed before the end of the test, since rec was declared after http and is
    // destroyed before it.
    kept.wait();
    gated.wait();
    EXPECT_EQ(0, Out(kept).m_iResultCode);
    EXPECT_EQ(7, Out(gated).m_iResultCode);
    EXPECT_EQ(1, rec.calls.load());
    EXPECT_EQ(jobs.size() + 1, server.hits("/q"));
}

TEST(HttpQueueTest, ClearPendingJobReleasesWaitersWithoutCallbacks)
{
    TestServer server;
    server.start();
    Poco::Event release;
    server.route("/hold", [&](testserver::Exchange& ex) {
        release.tryWait(20000); // bounded: the test always sets it
        ex.send(Reply::text("held"));
    });
    server.reply("/other", Reply::text("other"));
    QVFramework::CQVHttp http(30, 0);
    Recorder running, removed;
    http.Start();
    QVFramework::JobOutput first = http.Send(server.url("/hold"), {}, running.sendEvent());
    // The first job must have left the queue before it is cleared, or it would be removed with the
    // others. A hit on /hold proves that it is running and keeps the worker busy.
    ASSERT_TRUE(server.waitForHits("/hold", 1, Poco::Timespan(10, 0)));
    std::vector<QVFramework::JobOutput> queued;
    for (int i = 0; i < 3; ++i)
        queued.push_back(http.Send(server.url("/other"), {}, removed.sendEvent()));
    http.clearPendingJob();
    for (auto& j : queued)
    {
        ASSERT_TRUE(j.tryWait(5000)); // released at once, while the first job still runs
        EXPECT_EQ(7, Out(j).m_iResultCode);
        EXPECT_FALSE(Out(j).m_bSuccess);
    }
    // A cleared job gives code 7 to whoever waits on it but makes no callback. A job stopped
    // through its own gate also ends with 7, yet does call back.
    EXPECT_EQ(0, removed.calls.load());
    EXPECT_FALSE(first.tracker()->isDone());
    // Lets the handler answer. That the job then completes normally shows that clearing the queue
    // left the running job alone.
    release.set();
    first.wait();
    EXPECT_EQ(0, Out(first).m_iResultCode);
    EXPECT_EQ("held", Out(first).m_strBody);
    EXPECT_EQ(1, running.calls.load());
    EXPECT_EQ(0u, server.hits("/other"));
}

TEST(HttpQueueTest, CallbacksRunOnTheWorkerAndMayThrow)
{
    TestServer server;
    server.start();
    server.reply("/cb", Reply::text("ok"));
    QVFramework::CQVHttp http(5, 0);
    http.Start();
    Recorder rec;
    // Makes the listener throw on the worker thread. Neither the job's result nor the jobs after
    // it may suffer.
    rec.throwInCallback = true;
    QVFramework::JobOutput job = http.Send(server.url("/cb"), {}, rec.sendEvent());
    job.wait();
    EXPECT_EQ(1, rec.calls.load()); // the callback had run when wait() returned
    EXPECT_EQ(0, Out(job).m_iResultCode);
    EXPECT_NE(std::this_thread::get_id(), rec.thread);
    EXPECT_NE(nullptr, rec.sender.load());
    // The worker survived the throwing listener.
    QVFramework::JobOutput next = http.Send(server.url("/cb"), {}, nullptr);
    next.wait();
    EXPECT_EQ(0, Out(next).m_iResultCode);
}

TEST(HttpQueueTest, DestroyingTheClientInterruptsQueuedJobs)
{
    // Declared outside the block so that the job handles and the recorder outlive the client; the
    // results have to stay readable after it is gone.
    std::vector<QVFramework::JobOutput> jobs;
    Recorder rec;
    {
        // Not started, so all three downloads are still queued when the block ends and the address
        // is not contacted.
        QVFramework::CQVHttp http;
        for (int i = 0; i < 3; ++i)
            jobs.push_back(http.Download("http://127.0.0.1:9/never", {}, rec.downloadEvent()));
    }
    for (auto& j : jobs)
    {
        // Bounded, so a destructor that forgot its waiters would fail the test and not hang it.
        ASSERT_TRUE(j.tryWait(1000));
        EXPECT_EQ(7, Out(j).m_iResultCode);
    }
    // As with clearing the queue, waiters are released with 7 but listeners are not called.
    EXPECT_EQ(0, rec.calls.load());
}
