/*
 * Sends one HTTP POST and waits for its outcome on the calling thread. Post calls PostHelper,
 * which checks the scheme, lets PrePost prepare the form fields and headers, sends through a
 * client shared by all instances and blocks up to a time limit. The outcome goes to
 * OnReceiveResponse, which stores it and, on success, runs ProcessResponse. DoSuccessNotify or
 * DoFailNotify then sets the success flag and calls the handler, if there is one. Host, path,
 * scheme, time-out and retry count must be set before Post.
 */
#include "QVTemplate/server/CServerCommunicator.h"

#include "QVFramework/http/CQVHttp.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/server/ServerDiagnostic.h"

#include <algorithm>
#include <mutex>
#include <sstream>

namespace QVTemplate {
namespace server {

// Null until SharedHttp first runs; go through SharedHttp rather than this pointer, so that the
// client exists and is started.
QVFramework::CQVHttp* CServerCommunicator::m_pQVHttp = nullptr;

namespace {
std::once_flag g_httpOnce;
}

// Defaults to plain http, a time-out of 30 seconds and 2 retries, which PostHelper counts as up to
// 3 tries. The creator holds the first reference.
CServerCommunicator::CServerCommunicator()
    : m_iTag(0),
      m_strScheme("http"),
      m_iHttpStatusCode(0),
      m_bRequestSucceeded(false),
      m_bAsync(false),
      m_pManagerHandler(nullptr),
      m_iRequestTimeout(30),
      m_iRetryCount(2),
      m_iRefCount(1)
{
    m_outputParam.m_ui64RequestId = 0;
}

CServerCommunicator::CServerCommunicator(int operation, std::string host, std::string path,
                                         Poco::AutoPtr<CAbstractServerCommunicatorHandler> handler,
                                         QVTemplate::manager::IManagerHandler* managerHandler, bool async)
    : m_iTag(operation),
      m_strScheme("http"),
      m_strHost(std::move(host)),
      m_strPath(std::move(path)),
      m_spServerCommunicatorHandler(handler),
      m_iHttpStatusCode(0),
      m_bRequestSucceeded(false),
      m_bAsync(async),
      m_pManagerHandler(managerHandler),
      m_iRequestTimeout(30),
      m_iRetryCount(2),
      m_iRefCount(1)
{
    // The operation number doubles as the request id until an outcome replaces m_outputParam. A
    // negative one wraps in the unsigned type: -1 becomes 18446744073709551615.
    m_outputParam.m_ui64RequestId = static_cast<Poco::UInt64>(operation);
}

CServerCommunicator::~CServerCommunicator() {}

void CServerCommunicator::Post()
{
    PostHelper();
}

void CServerCommunicator::SetTag(const int& tag) { m_iTag = tag; }
const int& CServerCommunicator::GetTag() const { return m_iTag; }
int& CServerCommunicator::GetTag() { return m_iTag; }
void CServerCommunicator::SetHost(const std::string& host) { m_strHost = host; }
const std::string& CServerCommunicator::GetHost() const { return m_strHost; }
std::string& CServerCommunicator::GetHost() { return m_strHost; }
void CServerCommunicator::SetPath(const std::string& path) { m_strPath = path; }
const std::string& CServerCommunicator::GetPath() const { return m_strPath; }
std::string& CServerCommunicator::GetPath() { return m_strPath; }
void CServerCommunicator::SetHttpStatusCode(const int& status) { m_iHttpStatusCode = status; }
const int& CServerCommunicator::GetHttpStatusCode() const { return m_iHttpStatusCode; }
int& CServerCommunicator::GetHttpStatusCode() { return m_iHttpStatusCode; }
void CServerCommunicator::SetResponse(const std::string& response) { m_strResponse = response; }
const std::string& CServerCommunicator::GetResponse() const { return m_strResponse; }
std::string& CServerCommunicator::GetResponse() { return m_strResponse; }
void CServerCommunicator::SetDidHttpRequestSuceed(const bool& ok) { m_bRequestSucceeded = ok; }
const bool& CServerCommunicator::GetDidHttpRequestSuceed() const { return m_bRequestSucceeded; }
bool& CServerCommunicator::GetDidHttpRequestSuceed() { return m_bRequestSucceeded; }

void CServerCommunicator::SetServerCommunicatorHandler(
    const Poco::AutoPtr<CAbstractServerCommunicatorHandler>& handler)
{
    m_spServerCommunicatorHandler = handler;
}

QVTemplate::manager::IManagerHandler* const& CServerCommunicator::GetManagerHandler() const
{
    return m_pManagerHandler;
}
QVTemplate::manager::IManagerHandler*& CServerCommunicator::GetManagerHandler() { return m_pManagerHandler; }

const QVFramework::IQVHttp::QVHttpOutputParam& CServerCommunicator::GetOutputParam() const { return m_outputParam; }
QVFramework::IQVHttp::QVHttpOutputParam& CServerCommunicator::GetOutputParam() { return m_outputParam; }
void CServerCommunicator::SetRequestTimeout(const int& seconds) { m_iRequestTimeout = seconds; }
const int& CServerCommunicator::GetRequestTimeout() const { return m_iRequestTimeout; }
int& CServerCommunicator::GetRequestTimeout() { return m_iRequestTimeout; }
void CServerCommunicator::SetRetryCount(const int& retries) { m_iRetryCount = retries; }
const int& CServerCommunicator::GetRetryCount() const { return m_iRetryCount; }
int& CServerCommunicator::GetRetryCount() { return m_iRetryCount; }

int CServerCommunicator::duplicate()
{
    return ++m_iRefCount;
}

int CServerCommunicator::release()
{
    // The count is kept in a local because the member can no longer be read for the return value
    // after the delete.
    int n = --m_iRefCount;
    if (n == 0)
        delete this;
    return n;
}

void CServerCommunicator::SetScheme(const std::string& scheme) { m_strScheme = scheme; }
const std::string& CServerCommunicator::GetScheme() const { return m_strScheme; }

void CServerCommunicator::AddHeader(const std::string& name, const std::string& value)
{
    m_mapHeaders.insert(std::make_pair(name, value));
}

// Returns a copy, so changing the result does not alter what is sent.
CServerCommunicator::FieldMap CServerCommunicator::GetDataSet() const
{
    return m_mapDataSet;
}

// Hook for derived classes to fill m_mapDataSet and m_mapHeaders. Throwing from it cancels the
// request and reports a failure to the handler.
void CServerCommunicator::PrePost() {}

// Hook for derived classes to read m_strResponse before the success handler runs.
// OnReceiveResponse does not look at the result, so returning false does not turn the request into
// a failed one.
bool CServerCommunicator::ProcessResponse()
{
    return true;
}

QVFramework::CQVHttp* CServerCommunicator::SharedHttp()
{
    // Concurrent first requests wait in call_once until one thread has created the client. The
    // pointer is set only after Start returns, so no caller gets a client that has not been
    // started.
    std::call_once(g_httpOnce, [] {
        QVFramework::CQVHttp* http = new QVFramework::CQVHttp();
        http->Start();
        m_pQVHttp = http;
    });
    return m_pQVHttp;
}

void CServerCommunicator::PostHelper()
{
    // Asking for async only logs an error and clears the flag; the request still goes out and
    // blocks the caller.
    if (m_bAsync)
    {
        QV_LOG_ERROR("Async is not support in this flow");
        m_bAsync = false;
    }
    // The comparison is exact, so "HTTPS" in capitals is refused. Nothing is sent on this path,
    // and the handler finds m_outputParam and m_strResponse as they were before the call.
    if (m_strScheme != "http" && m_strScheme != "https")
    {
        QV_LOG_ERROR("CServerCommunicator::PostHelper; unsupported scheme, nothing sent");
        DoFailNotify();
        return;
    }
    // Nothing is inserted between host and path, so the path must bring its own leading slash:
    // host "h" and path "a" would run together as "ha". The URL is built before PrePost, so a host
    // or path changed there does not affect this request.
    const std::string url = m_strScheme + "://" + m_strHost + m_strPath;
    QV_LOG_DEBUG("CServerCommunicator::PostHelper; strUrl=%s", url.c_str());

    try
    {
        PrePost();
    }
    catch (const std::exception& e)
    {
        QV_LOG_DEBUG("CServerCommunicator::PostHelper; PrePost error");
        QV_SERVER_DIAG(std::string("exception caught - ") + e.what() + "; won't invoke http request");
        DoFailNotify();
        return;
    }
    catch (...)
    {
        QV_LOG_DEBUG("CServerCommunicator::PostHelper; PrePost error");
        QV_SERVER_DIAG("non-standard exception caught; won't invoke http request");
        DoFailNotify();
        return;
    }

    QVFramework::CQVHttp* http = SharedHttp();
    const bool https = (m_strScheme == "https");
    // Built after PrePost, so headers added there are included. Negative settings become 0 because
    // the cast alone would turn -1 into 4294967295 with a 32-bit unsigned.
    QVFramework::IQVHttp::QVHttpReqConfig config(static_cast<unsigned>(m_iRequestTimeout < 0 ? 0 : m_iRequestTimeout),
                                                 static_cast<unsigned>(m_iRetryCount < 0 ? 0 : m_iRetryCount),
                                                 https, "POST", m_mapHeaders, true, false);
    QVFramework::IQVHttp::QVHttpProxySetting proxy;

    QV_LOG_DEBUG("%d CServerCommunicator::PostHelper; call m_pQVHttp->Send; this=%p", m_iTag,
                 static_cast<void*>(this));
    QVFramework::JobOutput job = http->Send(url, m_mapDataSet, QVFramework::IQVHttp::QVHttpEventPtr(), config, proxy);
    // Bounded: every try may take the time-out, and the shared client may be busy with the
    // requests of other workers first.
    const long tries = static_cast<long>(config.m_uiRetryCount) + 1;
    // Four times the time-outs of all tries, with 5 extra seconds per try, and at least one
    // minute. With 30 seconds and 2 retries this is 4 * 3 * 35 * 1000 = 420000 ms, or seven
    // minutes; with 5 seconds and no retries, 4 * 1 * 10 * 1000 = 40000 is raised to 60000.
    const long budgetMs = std::max(60000L, 4L * tries * (static_cast<long>(config.m_uiTimeout) + 5) * 1000L);
    if (!job.tryWait(budgetMs))
    {
        QV_LOG_ERROR("CServerCommunicator::PostHelper; no outcome after %ld ms", budgetMs);
        QVFramework::IQVHttp::QVHttpOutputParam late;
        late.m_bSuccess = false;
        late.m_iResultCode = QVFramework::IQVHttp::QVHTTP_RESULT_TIMEOUT;
        // OnReceiveResponse overwrites m_outputParam as a whole, so the id has to be carried over
        // to survive.
        late.m_ui64RequestId = m_outputParam.m_ui64RequestId;
        OnReceiveResponse(nullptr, late);
        return;
    }
    // The cast gives null when the job holds no data or data of another type; both are reported as
    // a failed request.
    const QVFramework::IQVHttp::QVHttpOutputParam* output =
        dynamic_cast<const QVFramework::IQVHttp::QVHttpOutputParam*>(job.data());
    if (!output)
    {
        QVFramework::IQVHttp::QVHttpOutputParam missing;
        missing.m_bSuccess = false;
        missing.m_iResultCode = QVFramework::IQVHttp::QVHTTP_RESULT_OTHER;
        OnReceiveResponse(nullptr, missing);
        return;
    }
    OnReceiveResponse(nullptr, *output);
    QV_LOG_DEBUG("%d CServerCommunicator::PostHelper; finish m_pQVHttp->Send this=%p", m_iTag,
                 static_cast<void*>(this));
}

void CServerCommunicator::OnReceiveResponse(const void* /*sender*/,
                                            const QVFramework::IQVHttp::QVHttpOutputParam& output)
{
    QV_LOG_DEBUG("CServerCommunicator::OnReceiveResponse; this=%p", static_cast<void*>(this));
    // Copied because output belongs to the job or to a local of PostHelper, while m_outputParam
    // stays readable after both are gone.
    m_outputParam = output;
    // The times are in microseconds: a difference of 250000 gives 0.25 seconds.
    const double seconds =
        static_cast<double>(m_outputParam.m_tEndTime - m_outputParam.m_tStartTime) / 1000000.0;
    QV_LOG_DEBUG("CServerCommunicator::OnReceiveResponse. Time Used=%f", seconds);
    {
        std::ostringstream os;
        os << "CServerCommunicator::OnReceiveResponse. Time Used : " << seconds
           << " HTTPStatus: " << m_outputParam.m_iHttpStatus;
        QV_SERVER_DIAG(os.str());
    }
    // The body stays out of every log: a log-in reply carries the token.
    m_strResponse = m_outputParam.m_strBody;
    // Both conditions count: a success flag with a non-zero result code is still a failure. The
    // HTTP status is not tested here. m_strResponse is already set, so a failure handler can read
    // the body too.
    if (!m_outputParam.m_bSuccess || m_outputParam.m_iResultCode != 0)
    {
        DoFailNotify();
        return;
    }
    ProcessResponse();
    DoSuccessNotify();
}

void CServerCommunicator::DoSuccessNotify()
{
    // Set before the callback, so the handler already sees the final state through
    // GetDidHttpRequestSuceed.
    m_bRequestSucceeded = true;
    if (!m_spServerCommunicatorHandler.isNull())
    {
        QV_LOG_DEBUG("CServerCommunicator::DoSuccessNotify; callback m_spServerCommunicatorHandler->OnReceiveResponse "
                     "BEGIN; this=%p", static_cast<void*>(this));
        try
        {
            // When reached through Post, this runs on the posting thread before Post returns.
            // Exceptions derived from std::exception and all others are logged and go no further,
            // so a throwing handler does not disturb the caller.
            m_spServerCommunicatorHandler->OnReceiveResponse(this);
        }
        catch (const std::exception& e)
        {
            QV_LOG_ERROR("response handler threw: %s", e.what());
        }
        catch (...)
        {
            QV_LOG_ERROR("response handler threw a non-standard exception");
        }
        QV_LOG_DEBUG("CServerCommunicator::DoSuccessNotify; callback m_spServerCommunicatorHandler->OnReceiveResponse "
                     "END; this=%p", static_cast<void*>(this));
    }
}

// Reached before sending, after a refused scheme or an exception in PrePost, and after sending,
// when the outcome is a failure. Only in the second case does m_outputParam describe this
// request's result.
void CServerCommunicator::DoFailNotify()
{
    m_bRequestSucceeded = false;
    if (!m_spServerCommunicatorHandler.isNull())
    {
        QV_LOG_DEBUG("CServerCommunicator::DoFailNotify; callback m_spServerCommunicatorHandler->OnFailedResponse "
                     "BEGIN; this=%p", static_cast<void*>(this));
        try
        {
            m_spServerCommunicatorHandler->OnFailedResponse(this);
        }
        catch (const std::exception& e)
        {
            QV_LOG_ERROR("response handler threw: %s", e.what());
        }
        catch (...)
        {
            QV_LOG_ERROR("response handler threw a non-standard exception");
        }
        QV_LOG_DEBUG("CServerCommunicator::DoFailNotify; callback m_spServerCommunicatorHandler->OnFailedResponse "
                     "END; this=%p", static_cast<void*>(this));
    }
}

} // namespace server
} // namespace QVTemplate
