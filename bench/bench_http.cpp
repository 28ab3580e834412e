// HTTP client: small POSTs on loopback through the client's queue against the same request on
// a bare Poco session (one connection per request in both), and a 5 MB download.
#include "QVFramework/http/CQVHttp.h"

#include "testserver/TestServer.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTMLForm.h>
#include <Poco/StreamCopier.h>

#include <benchmark/benchmark.h>

#include "PairTiming.h"

#include <memory>
#include <sstream>

namespace {

typedef QVFramework::IQVHttp Http;

// Starts one server on the first call and hands the same one to each benchmark. Both replies are
// registered before it is returned, so no request can arrive ahead of them. Callers fetch it
// before their loop, which keeps the start-up and the 5 MB body out of the timings.
testserver::TestServer& Server()
{
    static std::unique_ptr<testserver::TestServer> server;
    if (!server)
    {
        server.reset(new testserver::TestServer());
        server->start();
        server->reply("/bench", testserver::Reply::json("{\"suc\":1,\"srv_ts\":1}"));
        std::string big(5 * 1024 * 1024, '\0');
        // Fills the body with a varying pattern: the low byte of i * 31 runs through all 256
        // values before it repeats, for example i = 9 gives 279, stored as 23.
        for (std::size_t i = 0; i < big.size(); ++i)
            big[i] = static_cast<char>(i * 31);
        server->reply("/big", testserver::Reply::bytes(big, true));
    }
    return *server;
}

// The queued client, the job body and the bare session all send this map, so their times compare
// requests with the same fields.
const Http::QVFieldMap& Fields()
{
    static const Http::QVFieldMap f{{"token", "abcdef0123456789"}, {"ctrl", "user"}, {"act", "login"}, {"cs", "12345"}};
    return f;
}

// Times a request as a caller sees it: queue, worker, network and the worker's pause. The calling
// thread mostly sleeps in wait, so the benchmark is registered with UseRealTime; its own CPU time
// would miss the work done by the worker.
void BM_HttpPostThroughClient(benchmark::State& state)
{
    testserver::TestServer& server = Server();
    QVFramework::CQVHttp http(30, 0);
    // Needed before Send, whose job is run by the worker. The job-body benchmarks call SendImpl
    // themselves and leave this out.
    http.Start();
    const std::string url = server.url("/bench");
    Http::QVHttpReqConfig cfg(30, 0, false, "POST", Http::QVFieldMap(), true, false);
    for (auto _ : state)
    {
        QVFramework::JobOutput job = http.Send(url, Fields(), nullptr, cfg, Http::QVHttpProxySetting());
        job.wait();
        // Read only after wait has returned, when the result is filled in. A result code of 0 is
        // the success case here.
        const auto* out = dynamic_cast<const Http::QVHttpOutputParam*>(job.data());
        if (out->m_iResultCode != 0)
            state.SkipWithError("request failed");
        benchmark::DoNotOptimize(out->m_strBody.data());
    }
}
BENCHMARK(BM_HttpPostThroughClient)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same job body run directly on this thread: the client's request execution and records
// without the queue (whose worker paces itself 10 ms after every completed job).
bool JobBody(QVFramework::CQVHttp& http, const std::string& url)
{
    Http::QVHttpInputParam* in = new Http::QVHttpInputParam;
    // The holder takes the new object at once; the raw pointer stays only to fill in the fields.
    // The output below is handled the same way and is still readable after SendImpl because outPtr
    // lives to the end of the function.
    QVFramework::JobParamPtr inPtr(in);
    in->m_strUrl = url;
    in->m_mapFields = Fields();
    in->m_config = Http::QVHttpReqConfig(30, 0, false, "POST", Http::QVFieldMap(), true, false);
    Http::QVHttpOutputParam* out = new Http::QVHttpOutputParam;
    QVFramework::JobParamPtr outPtr(out);
    // The output parameter goes before the input one. The call runs the request on this thread, so
    // the result code can be read on the next line without a wait.
    http.SendImpl(QVFramework::JobParamSet(new QVFramework::JobTracker, outPtr, inPtr));
    benchmark::DoNotOptimize(out->m_strBody.data());
    return out->m_iResultCode == 0;
}

// The floor for JobBody: the same fields, path, method and timeout, with nothing but Poco around
// them. The session is local, so each call opens and closes its own connection.
bool BarePoco(testserver::TestServer& server)
{
    Poco::Net::HTTPClientSession session("127.0.0.1", server.port());
    session.setTimeout(Poco::Timespan(30, 0));
    Poco::Net::HTMLForm form(Poco::Net::HTMLForm::ENCODING_MULTIPART);
    for (const auto& f : Fields())
        form.add(f.first, f.second);
    // The form is written to memory first because the Content-Length header has to be known before
    // the body is sent.
    std::ostringstream body;
    form.write(body, QVFramework::CQVHttp::BOUNDARY);
    Poco::Net::HTTPRequest req(Poco::Net::HTTPRequest::HTTP_POST, "/bench", Poco::Net::HTTPMessage::HTTP_1_1);
    req.setContentLength64(static_cast<Poco::Int64>(body.str().size()));
    // The boundary named here must be the one passed to form.write, or the server could not split
    // the parts. Using the client's own boundary also keeps the two bodies alike.
    req.setContentType(std::string("multipart/form-data; boundary=\"") + QVFramework::CQVHttp::BOUNDARY + "\"");
    session.sendRequest(req) << body.str();
    Poco::Net::HTTPResponse resp;
    std::string reply;
    // Reads the reply to its end, so the time covers the whole exchange and not just the headers.
    Poco::StreamCopier::copyToString(session.receiveResponse(resp), reply);
    benchmark::DoNotOptimize(reply.data());
    return resp.getStatus() == Poco::Net::HTTPResponse::HTTP_OK;
}

// The same job body run directly on this thread: the client's request execution and records
// without the queue (whose worker paces itself 10 ms after every completed job).
void BM_HttpPostJobBodyOnly(benchmark::State& state)
{
    testserver::TestServer& server = Server();
    QVFramework::CQVHttp http(30, 0);
    const std::string url = server.url("/bench");
    for (auto _ : state)
        if (!JobBody(http, url))
            state.SkipWithError("request failed");
}
BENCHMARK(BM_HttpPostJobBodyOnly)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HttpPostBarePoco(benchmark::State& state)
{
    testserver::TestServer& server = Server();
    for (auto _ : state)
        if (!BarePoco(server))
            state.SkipWithError("request failed");
}
BENCHMARK(BM_HttpPostBarePoco)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The job body against the bare session, side by side in one run.
void BM_PairHttpJobBodyVsBarePoco(benchmark::State& state)
{
    testserver::TestServer& server = Server();
    // Never started: JobBody needs no worker, so the worker's pause is in neither side of the
    // ratio.
    QVFramework::CQVHttp http(30, 0);
    const std::string url = server.url("/bench");
    benchpair::Run(
        state, [&] { return JobBody(http, url); }, [&] { return BarePoco(server); });
}
BENCHMARK(BM_PairHttpJobBodyVsBarePoco)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Fetches /big with a GET and no form fields. The result arrives as a download parameter, a
// different type from the one a POST gives, so the cast below has to name that type.
void BM_HttpDownload5MB(benchmark::State& state)
{
    testserver::TestServer& server = Server();
    QVFramework::CQVHttp http(30, 0);
    http.Start();
    const std::string url = server.url("/big");
    Http::QVHttpReqConfig cfg(30, 0, false, "GET", Http::QVFieldMap(), false, false);
    for (auto _ : state)
    {
        QVFramework::JobOutput job = http.Download(url, Http::QVFieldMap(), nullptr, cfg, Http::QVHttpProxySetting());
        job.wait();
        const auto* out = dynamic_cast<const Http::QVHttpDownloadOutputParam*>(job.data());
        if (out->m_iResultCode != 0)
            state.SkipWithError("download failed");
    }
    // The cast comes first so that the product is worked out in 64 bits; 1000 downloads already
    // come to 5,242,880,000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 5 * 1024 * 1024);
}
BENCHMARK(BM_HttpDownload5MB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
