/*
 * Runs HTTP sends, uploads and downloads as queued jobs. A public call fills an input and an
 * output record, and Queue binds them with a tracker to SendImpl, UploadImpl or DownloadImpl; the
 * caller gets the tracker and the output record back at once. Each of these bodies runs inside
 * Guarded, which turns exceptions into result codes, and works in the same order: create a
 * session, prepare the request, write the body, read the reply. A download keeps its byte count in
 * the input record and its buffer in the output record, so running the same records again
 * continues where it stopped.
 */
#include "QVFramework/http/CQVHttp.h"

#include "QVFramework/http/CQVHttpClientSession.h"
#include "QVFramework/http/CQVHttpsClientSession.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <Poco/CountingStream.h>
#include <Poco/Crypto/OpenSSLInitializer.h>
#include <Poco/DeflatingStream.h>
#include <Poco/Exception.h>
#include <Poco/MemoryStream.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/IPAddress.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SSLException.h>
#include <Poco/NumberParser.h>
#include <Poco/String.h>
#include <Poco/Timestamp.h>

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <regex>
#include <sstream>

namespace QVFramework {

// BuildBody writes this boundary into the body and PrepareRequest names it in the Content-Type;
// both have to use the same text or the server cannot split the parts.
const char* const CQVHttp::BOUNDARY = "10by845915t6211231selt8ewk5f94dsz4bfy779ads1fcp15ij3o9hy79";

namespace {

// Thrown inside a job body when its records are missing or of the wrong kind.
struct InvalidJobParam
{
};

// Ends the try with the stored network failure (a time-out, a reset ...) when the session
// recorded one; the streams themselves only report a bad state.
void RethrowNetworkFailure(Poco::Net::HTTPClientSession& session)
{
    if (session.networkException())
        session.networkException()->rethrow();
}

// Tells whether the session unpacks the reply, and stores the count of compressed bytes read so
// far. The count is set even when the result is false; a session of neither class leaves it
// untouched.
bool ResponseDecoded(Poco::Net::HTTPClientSession& session, Poco::UInt64& compressed)
{
    if (CQVHttpClientSession* s = dynamic_cast<CQVHttpClientSession*>(&session))
    {
        compressed = s->compressedBytesRead();
        return s->isResponseDecoded();
    }
    if (CQVHttpsClientSession* s = dynamic_cast<CQVHttpsClientSession*>(&session))
    {
        compressed = s->compressedBytesRead();
        return s->isResponseDecoded();
    }
    return false;
}

// Has to be called after the last body byte and before the final flush, as WriteBody and
// UploadData do.
void FinishRequestBody(Poco::Net::HTTPClientSession& session)
{
    if (CQVHttpClientSession* s = dynamic_cast<CQVHttpClientSession*>(&session))
        s->finishRequestBody();
    else if (CQVHttpsClientSession* s = dynamic_cast<CQVHttpsClientSession*>(&session))
        s->finishRequestBody();
}

// Length of the body as the session's compressor will write it: in one piece (chunk 0), or
// in chunks each followed by a flush, the way an upload moves it.
Poco::UInt64 GzipLength(const std::string& body, std::size_t chunk)
{
    // The counting stream only counts what passes through it, so the compressed length is found
    // without keeping the compressed data.
    Poco::CountingOutputStream counter;
    Poco::DeflatingOutputStream z(counter, Poco::DeflatingStreamBuf::STREAM_GZIP);
    if (chunk == 0)
        z.write(body.data(), static_cast<std::streamsize>(body.size()));
    else
    {
        for (std::size_t off = 0; off < body.size(); off += chunk)
        {
            std::size_t n = std::min(chunk, body.size() - off);
            z.write(body.data() + off, static_cast<std::streamsize>(n));
            // A flush adds bytes to the gzip output, so the flushes must fall where UploadData
            // makes them. A body of 2500 bytes with chunk 1024 goes as 1024, 1024 and 452, with a
            // flush after the first two; the last piece is finished instead.
            if (off + n < body.size())
                z.flush();
        }
    }
    // Closing writes what is still held back and the gzip trailer, so the count is complete only
    // after it.
    z.close();
    return static_cast<Poco::UInt64>(counter.chars());
}

// Reads Content-Length: present, a number, not negative.
Poco::Int64 ContentLength(const Poco::Net::HTTPResponse& response)
{
    const std::string& text = response.get("Content-Length"); // NotFoundException when absent
    Poco::Int64 v = Poco::NumberParser::parse64(Poco::trim(text));
    // The text -5 parses as a number and is refused here; cast to unsigned in DownloadImpl it
    // would become a huge length.
    if (v < 0)
        throw Poco::RangeException("Content-Length");
    return v;
}

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

const char* const HEX = "0123456789ABCDEF";

// The order fields go out in, body and query alike: by name without regard to letter case;
// names that differ only in case keep the map's order.
std::vector<IQVHttp::QVFieldMap::const_iterator> OrderedFields(const IQVHttp::QVFieldMap& fields)
{
    std::vector<IQVHttp::QVFieldMap::const_iterator> order;
    order.reserve(fields.size());
    for (auto it = fields.begin(); it != fields.end(); ++it)
        order.push_back(it);
    // The iterators point into the caller's map, which must stay alive and unchanged while the
    // result is used. Names Zeta and alpha go out as alpha, Zeta, although upper case comes first
    // by byte value.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return Poco::icompare(a->first, b->first) < 0;
    });
    return order;
}

// Gives 0 to 15 for a hexadecimal digit of either case and -1 for anything else, which URLDecode
// takes as a malformed escape.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Builds a context for one host: the name or address to verify is stored in the context itself, so
// it cannot be shared by sessions to different hosts.
Poco::Net::Context::Ptr NewClientContext(const std::string& host)
{
    Poco::Net::Context::Params params;
    params.verificationMode = Poco::Net::Context::VERIFY_STRICT;
    params.verificationDepth = 9;
    // No CA file is named in the parameters, so the default CAs are what server certificates are
    // verified against.
    params.loadDefaultCAs = true;
    params.cipherList = "DEFAULT"; // OpenSSL's own default list
    Poco::Net::Context::Ptr ctx = new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, params);
    ctx->requireMinimumProtocol(Poco::Net::Context::PROTO_TLSV1_2);
    // The host is checked by OpenSSL during the handshake (below), for names and for
    // addresses alike, without the name lookups the library's own check would make.
    ctx->enableExtendedCertificateVerification(false);
    // This points at the context's own parameters and must not be freed. Connections made from the
    // context inherit them, so they have to be set before a session uses it.
    X509_VERIFY_PARAM* vp = SSL_CTX_get0_param(ctx->sslContext());
    Poco::Net::IPAddress ip;
    bool hostSet = Poco::Net::IPAddress::tryParse(host, ip) ? X509_VERIFY_PARAM_set1_ip_asc(vp, host.c_str()) == 1
                                                            : X509_VERIFY_PARAM_set1_host(vp, host.c_str(), host.size()) == 1;
    // Without a host to compare, a valid certificate of any other server would pass, so the
    // context is not handed out. SSLException is an IOException in Poco, and Guarded reports it as
    // a broken connection.
    if (!hostSet)
        throw Poco::Net::SSLException("cannot set the host to verify", host);
    // A certificate name whose first label is only partly a wildcard, such as w*, does not match;
    // a whole label of * still does.
    X509_VERIFY_PARAM_set_hostflags(vp, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    return ctx;
}

} // namespace

// Everything that belongs to one request. The body is held as finished text because its length has
// to stand in the headers, which go out first.
struct CQVHttp::Prepared
{
    Poco::URI uri;
    Poco::Net::HTTPRequest request;
    Poco::Net::HTMLForm form;
    std::string body;
};

CQVHttp::CQVHttp() : CQVHttp(60, 5) {}

// The timeout, in seconds, and the retry count serve as defaults for the overloads that take no
// settings. Request ids start from 0 here, so the first one handed out is 1.
CQVHttp::CQVHttp(unsigned int timeout, unsigned int retries)
    : m_uiTimeout(timeout), m_uiRetryCount(retries), m_ui64RequestId(0), m_iRedirectLimit(5)
{
    QV_LOG(7, "CQVHttp::CQVHttp; Constructor");
    // A peer that closes early must give an error code, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    Poco::Crypto::OpenSSLInitializer::initialize();
}

CQVHttp::~CQVHttp()
{
    QV_LOG(7, "CQVHttp::CQVHttp; Destructor");
    // The dispatcher is stopped before the waiting jobs are taken and answered, and OpenSSL is
    // released last because the sessions depend on it.
    m_dispatcher.stop();
    clearPendingJob();
    Poco::Crypto::OpenSSLInitializer::uninitialize();
}

void CQVHttp::Start() { m_dispatcher.start(); }
void CQVHttp::Pause() { m_dispatcher.pause(); }
void CQVHttp::Resume() { m_dispatcher.resume(); }
void CQVHttp::Stop() { m_dispatcher.stop(); }

void CQVHttp::clearPendingJob()
{
    std::vector<CQVHttpDispatcher::JobEntry> removed = m_dispatcher.TakePendingJobs();
    for (CQVHttpDispatcher::JobEntry& entry : removed)
    {
        if (entry.second.isNull())
            continue;
        const JobParamSet& set = entry.second->params();
        if (QVHttpOutputParam* out = dynamic_cast<QVHttpOutputParam*>(set.output().get()))
        {
            // The result is written before setDone below, since a waiter released by the tracker
            // may read the record at once.
            out->m_bSuccess = false;
            out->m_iResultCode = QVHTTP_RESULT_INTERRUPTED;
        }
        if (!set.tracker().isNull())
            set.tracker()->setDone();
    }
}

Poco::UInt64 CQVHttp::GetRequestID()
{
    return ++m_ui64RequestId;
}

void CQVHttp::SetHttpRedirectLimit(const int& n)
{
    QV_LOG(7, "Setting Redirect Limit[%i]", n);
    // A negative limit becomes 0, with which DownloadImpl fails at the first redirect instead of
    // following it.
    m_iRedirectLimit = n < 0 ? 0 : n;
}

JobOutput CQVHttp::Queue(const JobParamPtr& in, const JobParamPtr& outPtr, QVHttpOutputParam* out,
                         void (CQVHttp::*impl)(JobParamSet))
{
    // The job and the returned JobOutput share the tracker and the output record, which is how
    // progress and result reach the caller after this method has returned.
    JobTrackerPtr tracker = new JobTracker;
    JobParamSet set(tracker, outPtr, in);
    Poco::SharedPtr<JobQueueParam<CQVHttp>> job = new JobQueueParam<CQVHttp>(this, impl, set);
    if (m_dispatcher.addJob(job) <= 0)
    {
        // Never leave a waiter without an answer.
        out->m_iResultCode = QVHTTP_RESULT_OTHER;
        tracker->setDone();
    }
    return JobOutput(tracker, outPtr);
}

JobOutput CQVHttp::Send(const std::string& url, const QVFieldMap& fields, const QVHttpEventPtr& event)
{
    QV_LOG(6, "Add to queue : sUrl=%s", url.c_str());
    return Send(url, fields, event, QVHttpReqConfig(m_uiTimeout, m_uiRetryCount, false, "POST", QVFieldMap(), true, false),
                QVHttpProxySetting());
}

JobOutput CQVHttp::Send(const std::string& url, const QVFieldMap& fields, const QVHttpEventPtr& event,
                        const QVHttpReqConfig& settings, const QVHttpProxySetting& proxy)
{
    QVHttpInputParam* in = new QVHttpInputParam;
    // The smart pointer owns the record from here on; the plain pointer only gives typed access to
    // its fields.
    JobParamPtr inPtr(in);
    in->m_strUrl = url;
    in->m_mapFields = fields;
    in->m_spEvent = event;
    in->m_config = settings;
    in->m_proxy = proxy;
    in->m_eJobType = QVHTTP_JOB_SEND;
    QVHttpOutputParam* out = new QVHttpOutputParam;
    JobParamPtr outPtr(out);
    out->m_eJobType = QVHTTP_JOB_SEND;
    out->m_ui64RequestId = GetRequestID();
    QV_LOG(6, "sUrl=%s - %s Method - Add to queue", url.c_str(), settings.m_strMethod.c_str());
    return Queue(inPtr, outPtr, out, &CQVHttp::SendImpl);
}

JobOutput CQVHttp::Upload(const std::string& url, const QVByteArrayPtr& data, Poco::UInt64 size,
                          const std::string& fileName, const QVHttpUploadEventPtr& event, const std::string& partName)
{
    return Upload(url, data, size, fileName, event,
                  QVHttpReqConfig(m_uiTimeout, m_uiRetryCount, false, "POST", QVFieldMap(), true, false),
                  QVHttpProxySetting(), partName);
}

JobOutput CQVHttp::Upload(const std::string& url, const QVByteArrayPtr& data, Poco::UInt64 size,
                          const std::string& fileName, const QVHttpUploadEventPtr& event,
                          const QVHttpReqConfig& settings, const QVHttpProxySetting& proxy,
                          const std::string& partName)
{
    QVHttpUploadInputParam* in = new QVHttpUploadInputParam;
    JobParamPtr inPtr(in);
    in->m_strUrl = url;
    in->m_config = settings;
    in->m_proxy = proxy;
    in->m_spData = data;
    // The size must not exceed the array behind data: a plain char array carries no length of its
    // own, and this number is what MemoryPartSource is given.
    in->m_ui64Size = size;
    in->m_strFileName = fileName;
    in->m_strPartName = partName;
    in->m_spUploadEvent = event;
    QVHttpUploadOutputParam* out = new QVHttpUploadOutputParam;
    JobParamPtr outPtr(out);
    out->m_eJobType = QVHTTP_JOB_UPLOAD;
    out->m_ui64RequestId = GetRequestID();
    QV_LOG(6, "Add Job to Queue");
    return Queue(inPtr, outPtr, out, &CQVHttp::UploadImpl);
}

JobOutput CQVHttp::Download(const std::string& url, const QVFieldMap& fields, const QVHttpDownloadEventPtr& event)
{
    return Download(url, fields, event,
                    QVHttpReqConfig(m_uiTimeout, m_uiRetryCount, false, "POST", QVFieldMap(), true, false),
                    QVHttpProxySetting());
}

JobOutput CQVHttp::Download(const std::string& url, const QVFieldMap& fields, const QVHttpDownloadEventPtr& event,
                            const QVHttpReqConfig& settings, const QVHttpProxySetting& proxy)
{
    QVHttpDownloadInputParam* in = new QVHttpDownloadInputParam;
    JobParamPtr inPtr(in);
    in->m_strUrl = url;
    in->m_mapFields = fields;
    in->m_config = settings;
    in->m_proxy = proxy;
    in->m_spDownloadEvent = event;
    QVHttpDownloadOutputParam* out = new QVHttpDownloadOutputParam;
    JobParamPtr outPtr(out);
    out->m_ui64RequestId = GetRequestID();
    QV_LOG(6, "Add Job to Queue, ID = %d", static_cast<int>(out->m_ui64RequestId));
    return Queue(inPtr, outPtr, out, &CQVHttp::DownloadImpl);
}

// Encodes every byte except letters, digits and - _ . ~, so a slash becomes %2F and a two-byte
// UTF-8 character becomes two escapes. The unsigned loop variable keeps both HEX indexes between 0
// and 15.
std::string CQVHttp::URLEncode(const std::string& s)
{
    std::string out;
    out.reserve(s.size() * 3);
    for (unsigned char c : s)
    {
        if (IsUnreserved(c))
            out += static_cast<char>(c);
        else
        {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

std::string CQVHttp::URLDecode(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] != '%')
        {
            out += s[i];
            continue;
        }
        // A missing digit counts as a wrong one, so text ending in % or %4 throws. For a%2Fb the
        // digits are 2 and 15, giving 2 * 16 + 15 = 47, the slash, and the index then skips both
        // digits. A plus sign is kept as it is.
        int hi = i + 1 < s.size() ? HexValue(s[i + 1]) : -1;
        int lo = i + 2 < s.size() ? HexValue(s[i + 2]) : -1;
        if (hi < 0 || lo < 0)
            throw Poco::SyntaxException("URLDecode: % not followed by two hexadecimal digits");
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// Milder than URLEncode: a slash or colon stays readable, while characters that would split a name
// from its value or one field from the next are escaped. The text a&b=c d becomes a%26b%3Dc%20d.
std::string CQVHttp::EncodeQueryPart(const std::string& s)
{
    static const char* const reserved = "%<>{}|\\^`\"=&+;";
    std::string out;
    for (unsigned char c : s)
    {
        // A zero byte is caught by the first test; strchr alone would also match it, against the
        // end of the list.
        if (c <= 0x20 || c >= 0x7F || std::strchr(reserved, c))
        {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
        else
            out += static_cast<char>(c);
    }
    return out;
}

// Only DownloadImpl asks this; SendImpl and UploadImpl hand a 3xx reply back to the caller like
// any other status.
bool CQVHttp::NeedRedirect(int status)
{
    return (status >= 300 && status <= 305) || status == 307;
}

std::string CQVHttp::BuildBody(Poco::Net::HTMLForm& form)
{
    // The whole form is rendered in memory, file part included, because Content-Length has to be
    // known before the first byte is sent.
    std::ostringstream body;
    form.write(body, BOUNDARY);
    return body.str();
}

std::string CQVHttp::RequestTarget(const Poco::URI& uri, const std::string& method, const QVFieldMap& fields)
{
    // The path goes out encoded: a decoded one would put spaces or line breaks on the
    // request line. The URL's own query is not sent.
    std::string target;
    // Poco returns the path decoded, so ? and # are named as characters to escape. A path holding
    // %3F would otherwise come out with a bare ? and start a query.
    Poco::URI::encode(uri.getPath().empty() ? std::string("/") : uri.getPath(), "?#", target);
    if (method == Poco::Net::HTTPRequest::HTTP_POST || method == Poco::Net::HTTPRequest::HTTP_PUT)
        return target;
    // For methods other than POST and PUT the fields go into the query. Path /list with a=1 and
    // b=2 gives /list?a=1&b=2, and without fields /list? with the question mark kept.
    target += '?';
    bool first = true;
    for (const auto& f : OrderedFields(fields))
    {
        if (!first)
            target += '&';
        first = false;
        target += EncodeQueryPart(f->first) + "=" + EncodeQueryPart(f->second);
    }
    return target;
}

// The caller owns the returned session. The https flag, not the scheme of the URL, decides between
// TLS and plain text, so the caller has to keep the two in step, as DownloadImpl does on a
// redirect.
Poco::Net::HTTPClientSession* CQVHttp::CreateSession(bool https, const std::string& url, unsigned int timeout,
                                                     const QVHttpProxySetting& proxy, bool acceptGzip, bool gzipBody)
{
    Poco::URI uri(url);
    Poco::UInt16 port = uri.getPort();
    // Poco gives 0 when the URL names no port and its scheme has no well-known one.
    if (port == 0)
        port = https ? 443 : 80;
    // Held by a smart pointer until the end, so an exception while the proxy is applied does not
    // leak the session.
    std::unique_ptr<Poco::Net::HTTPClientSession> session;
    if (https)
        session.reset(new CQVHttpsClientSession(uri.getHost(), port, NewClientContext(uri.getHost()), acceptGzip, gzipBody));
    else
        session.reset(new CQVHttpClientSession(uri.getHost(), port, acceptGzip, gzipBody));
    session->setTimeout(Poco::Timespan(static_cast<long>(timeout), 0));
    if (proxy.m_iType != 0)
        ApplyProxySetting(*session, proxy);
    return session.release();
}

// Acts only on proxy type 1; other types leave the session as it was. It has to run before the
// session connects, because Poco refuses proxy changes on an open connection.
void CQVHttp::ApplyProxySetting(Poco::Net::HTTPClientSession& session, const QVHttpProxySetting& proxy)
{
    if (proxy.m_iType != 1)
        return;
    if (!proxy.m_strUser.empty())
    {
        session.setProxyCredentials(proxy.m_strUser, proxy.m_strPassword);
        QV_LOG(6, "Proxy user : %s", proxy.m_strUser.c_str());
    }
    else
        QV_LOG(6, "proxy empty username");
    // Port 0 means none was given: only the host is set and the session keeps its default proxy
    // port.
    if (proxy.m_uiPort == 0)
    {
        session.setProxyHost(proxy.m_strHost);
        QV_LOG(6, "Proxy host : %s ", proxy.m_strHost.c_str());
    }
    else
    {
        session.setProxy(proxy.m_strHost, proxy.m_uiPort);
        QV_LOG(6, "Proxy host : %s ; Proxy Port : %d ", proxy.m_strHost.c_str(), static_cast<int>(proxy.m_uiPort));
    }
}

// Fills an empty Prepared from the input record. The form has to be complete before BuildBody, and
// the body has to exist before its length is set. With logFields the field names are logged, not
// their values.
void CQVHttp::PrepareRequest(const QVHttpInputParam& in, const std::string& url, Prepared& p, bool logFields)
{
    p.uri = Poco::URI(url);
    // HTMLForm starts out url-encoded; without this the body would not match the multipart
    // Content-Type set below.
    p.form.setEncoding(Poco::Net::HTMLForm::ENCODING_MULTIPART);
    for (const auto& f : OrderedFields(in.m_mapFields))
    {
        p.form.add(f->first, f->second);
        if (logFields)
            QV_LOG(6, "field : %s", f->first.c_str());
    }
    // Only an upload record adds a file part. The form takes ownership of the part source.
    if (const QVHttpUploadInputParam* up = dynamic_cast<const QVHttpUploadInputParam*>(&in))
        p.form.addPart(up->m_strPartName, new MemoryPartSource(up->m_spData, up->m_ui64Size, up->m_strFileName));
    p.body = BuildBody(p.form);
    p.request.setMethod(in.m_config.m_strMethod);
    p.request.setVersion(Poco::Net::HTTPMessage::HTTP_1_1);
    p.request.setURI(RequestTarget(p.uri, in.m_config.m_strMethod, in.m_mapFields));
    p.request.setChunkedTransferEncoding(false);
    // This must equal the buffer size in UploadData. Sends and downloads write their body in one
    // piece, hence 0; a different split would change the gzip length and make the announced
    // Content-Length wrong.
    const std::size_t chunk = in.m_eJobType == QVHTTP_JOB_UPLOAD ? 1024 : 0;
    p.request.setContentLength64(
        static_cast<Poco::Int64>(in.m_config.m_bGzipBody ? GzipLength(p.body, chunk) : p.body.size()));
    for (const auto& h : in.m_config.m_mapHeaders)
        p.request.set(h.first, h.second);
    // Set after the caller's headers, so that a Content-Type among them cannot displace the one
    // that names the boundary.
    p.request.setContentType(std::string("multipart/form-data; boundary=\"") + BOUNDARY + "\"");
}

// Runs a job body and turns whatever it throws into a result code, so no exception reaches the
// code that runs the job. The body is called only when tracker, input and output are present and
// the output has the expected type.
template <class Body>
void CQVHttp::Guarded(const JobParamSet& set, const char* invalidInputText, Body body)
{
    QVHttpOutputParam* out = dynamic_cast<QVHttpOutputParam*>(set.output().get());
    // The output record may be the very thing that is missing, in which case the failure is only
    // logged.
    auto fail = [out](int code) {
        if (out)
        {
            out->m_bSuccess = false;
            out->m_iResultCode = code;
        }
    };
    try
    {
        if (set.tracker().isNull() || !out || set.input().isNull())
            throw InvalidJobParam();
        body(*set.tracker(), *out);
    }
    catch (InvalidJobParam&)
    {
        fail(QVHTTP_RESULT_INVALID_INPUT);
        QV_LOG(3, "%s", invalidInputText);
    }
    catch (Poco::TimeoutException& e)
    {
        // A Poco time-out is not an IOException, so without its own branch it would be reported as
        // OTHER.
        fail(QVHTTP_RESULT_TIMEOUT);
        QV_LOG(3, "END. exception = Time Out, %s", e.name());
    }
    catch (Poco::IOException& e) // socket, connection, host lookup, no response, TLS
    {
        fail(QVHTTP_RESULT_CONNECTION_BROKEN);
        QV_LOG(3, "END. exception = Connection Broken, %s", e.name());
    }
    catch (Poco::Exception& e)
    {
        fail(QVHTTP_RESULT_OTHER);
        QV_LOG(3, "END. exception = Unknown error, %s", e.name());
    }
    catch (...)
    {
        fail(QVHTTP_RESULT_OTHER);
        QV_LOG(3, "END. throw std::exception msg");
    }
}

namespace {

// Reads a send or upload response into the output record.
void ReadResponse(Poco::Net::HTTPClientSession& session, const Poco::Net::HTTPResponse& response, std::istream& rs,
                  IQVHttp::QVHttpOutputParam& out, const IQVHttp::QVHttpReqConfig& cfg)
{
    if (rs.bad())
    {
        out.m_bSuccess = false;
        out.m_iResultCode = IQVHttp::QVHTTP_RESULT_INVALID_OUTPUT;
        QV_LOG(3, "END. exception = Invaild Output Param");
        return;
    }
    out.m_iHttpStatus = response.getStatus();
    const Poco::UInt64 limit = cfg.m_ui64MaxReplySize;
    auto tooLarge = [&out, limit] {
        out.m_bSuccess = false;
        out.m_iResultCode = IQVHttp::QVHTTP_RESULT_INVALID_INPUT;
        QV_LOG(3, "END. exception = reply larger than the limit of %llu bytes", static_cast<unsigned long long>(limit));
    };
    // Refused before a byte of the body is read when its announced length is already too much.
    if (response.hasContentLength() && !response.getChunkedTransferEncoding() && response.getContentLength64() >= 0 &&
        static_cast<Poco::UInt64>(response.getContentLength64()) > limit)
        return tooLarge();
    // The limit applies to unpacked and compressed bytes alike and is tested before each append.
    // With a limit of 10000, a first block of 8192 is kept, and a second full one would make 16384
    // and ends the read.
    std::string body;
    char buf[8192];
    Poco::UInt64 compressed = 0;
    while (rs)
    {
        rs.read(buf, sizeof buf);
        const std::size_t n = static_cast<std::size_t>(rs.gcount());
        ResponseDecoded(session, compressed);
        if (body.size() + n > limit || compressed > limit)
            return tooLarge();
        body.append(buf, n);
    }
    // The loop also ends at the normal end of the stream; only the bad state means that reading
    // failed. A stored network failure is thrown on to Guarded, which picks the code for it.
    if (rs.bad())
    {
        RethrowNetworkFailure(session);
        out.m_bSuccess = false;
        out.m_iResultCode = IQVHttp::QVHTTP_RESULT_INVALID_OUTPUT;
        QV_LOG(3, "END. exception = Invaild Output Param");
        return;
    }
    // A body that ends before its announced length is a broken connection, tried again.
    const int status = response.getStatus();
    // Replies to HEAD and those with status 1xx, 204 or 304 carry no body even when they announce
    // a length, so they must not be taken for cut off.
    const bool hasBody = cfg.m_strMethod != Poco::Net::HTTPRequest::HTTP_HEAD && status != 204 && status != 304 && status >= 200;
    if (hasBody && response.hasContentLength() && !response.getChunkedTransferEncoding())
    {
        // Content-Length counts bytes as sent. If 300 bytes are announced and 200 arrive that
        // unpack to 1300, only the compressed count shows the loss.
        Poco::UInt64 got = ResponseDecoded(session, compressed) ? compressed : body.size();
        if (got < static_cast<Poco::UInt64>(response.getContentLength64()))
        {
            RethrowNetworkFailure(session);
            out.m_bSuccess = false;
            out.m_iResultCode = IQVHttp::QVHTTP_RESULT_CONNECTION_BROKEN;
            QV_LOG(3, "exception = Connect Broken");
            return;
        }
    }
    // The record gets the body only after all checks, so a failed reply leaves no partial text in
    // it.
    out.m_strBody.swap(body);
    // Success means that the reply arrived whole. A 404 with its full body ends here as well, so
    // callers have to look at m_iHttpStatus too.
    out.m_iResultCode = IQVHttp::QVHTTP_RESULT_SUCCESS;
    out.m_tEndTime = Poco::Timestamp().epochMicroseconds();
    QV_LOG(6, "HTTP Result code %d", out.m_iHttpStatus);
}

// Writes the body in a single piece, which is what GzipLength assumes for chunk 0.
void WriteBody(Poco::Net::HTTPClientSession& session, std::ostream& os, const std::string& body)
{
    os.write(body.data(), static_cast<std::streamsize>(body.size()));
    FinishRequestBody(session);
    os.flush();
    if (!os.good())
    {
        RethrowNetworkFailure(session);
        // NetException is an IOException, so Guarded reports a body that could not be sent as a
        // broken connection.
        throw Poco::Net::NetException("request body not sent");
    }
}

} // namespace

void CQVHttp::SendImpl(JobParamSet set)
{
    Guarded(set, "END. exception = Invalid Input Param", [&](JobTracker& tracker, QVHttpOutputParam& out) {
        QVHttpInputParam* in = dynamic_cast<QVHttpInputParam*>(set.input().get());
        if (!in)
            throw InvalidJobParam();
        out.m_tStartTime = Poco::Timestamp().epochMicroseconds();
        const QVHttpReqConfig& cfg = in->m_config;
        std::unique_ptr<Poco::Net::HTTPClientSession> session(
            CreateSession(cfg.m_bHttps, in->m_strUrl, cfg.m_uiTimeout, in->m_proxy, cfg.m_bAcceptGzip, cfg.m_bGzipBody));
        Prepared p;
        PrepareRequest(*in, in->m_strUrl, p, true);
        QV_LOG(6, "Send Http Request : %s", in->m_strUrl.c_str());
        // The last point at which a send can be interrupted; once the request goes out, the job
        // runs to its reply or failure.
        if (!tracker.state().isContinue())
        {
            out.m_bSuccess = false;
            out.m_iResultCode = QVHTTP_RESULT_INTERRUPTED;
            return;
        }
        WriteBody(*session, session->sendRequest(p.request), p.body);
        QV_LOG(6, "Receive Http Response : %s", in->m_strUrl.c_str());
        Poco::Net::HTTPResponse response;
        std::istream& rs = session->receiveResponse(response);
        ReadResponse(*session, response, rs, out, cfg);
    });
}

// Sends the body in pieces of 1024 bytes and checks for interruption and a failed connection
// before each one. Returns a result code and leaves the output record to the caller.
int CQVHttp::UploadData(JobTracker& tracker, Poco::Net::HTTPClientSession& session, std::istream& source,
                        Poco::UInt64 size, std::ostream& request)
{
    char buf[1024];
    Poco::UInt64 sent = 0;
    for (;;)
    {
        if (!tracker.state().isContinue())
            return QVHTTP_RESULT_INTERRUPTED;
        if (!request.good())
        {
            RethrowNetworkFailure(session);
            QV_LOG(3, "exception = Connect Broken");
            return QVHTTP_RESULT_CONNECTION_BROKEN;
        }
        std::memset(buf, 0, sizeof buf);
        source.read(buf, sizeof buf);
        std::streamsize n = source.gcount();
        request.write(buf, n);
        // The last piece is finished before it is flushed, the same order in which GzipLength
        // counted it.
        if (sent + static_cast<Poco::UInt64>(n) == size)
            FinishRequestBody(session);
        request.flush();
        sent += static_cast<Poco::UInt64>(n);
        // After 1024 of 2500 bytes this gives 40.96. An empty body counts as complete, which also
        // avoids dividing by zero.
        tracker.progress().set(size == 0 ? 100.0f : static_cast<float>(double(sent) / double(size) * 100.0));
        if (sent == size)
        {
            if (!request.good())
                continue; // reported as a broken connection above
            QV_LOG(6, "Upload Success");
            return QVHTTP_RESULT_SUCCESS;
        }
        if (sent > size)
        {
            QV_LOG(3, "Invalid Input Param");
            return QVHTTP_RESULT_INVALID_INPUT;
        }
        // The source ended before the promised size; without this test the loop would go on
        // writing nothing.
        if (n == 0)
        {
            QV_LOG(3, "Invalid Input Param");
            return QVHTTP_RESULT_INVALID_INPUT;
        }
    }
}

void CQVHttp::UploadImpl(JobParamSet set)
{
    Guarded(set, "END. exception = Invalid Input Param", [&](JobTracker& tracker, QVHttpOutputParam& out) {
        QVHttpUploadInputParam* in = dynamic_cast<QVHttpUploadInputParam*>(set.input().get());
        // Missing data is accepted only together with size 0, which uploads an empty file part.
        if (!in || (in->m_spData.isNull() && in->m_ui64Size != 0))
            throw InvalidJobParam();
        out.m_tStartTime = Poco::Timestamp().epochMicroseconds();
        const QVHttpReqConfig& cfg = in->m_config;
        std::unique_ptr<Poco::Net::HTTPClientSession> session(
            CreateSession(cfg.m_bHttps, in->m_strUrl, cfg.m_uiTimeout, in->m_proxy, cfg.m_bAcceptGzip, cfg.m_bGzipBody));
        Prepared p;
        PrepareRequest(*in, in->m_strUrl, p, true);
        QV_LOG(6, "%s sendRequst", in->m_strUrl.c_str());
        if (!tracker.state().isContinue())
        {
            out.m_bSuccess = false;
            out.m_iResultCode = QVHTTP_RESULT_INTERRUPTED;
            return;
        }
        std::ostream& os = session->sendRequest(p.request);
        // The stream reads the prepared text in place, so p has to live until UploadData returns.
        Poco::MemoryInputStream source(p.body.data(), static_cast<std::streamsize>(p.body.size()));
        int code = UploadData(tracker, *session, source, p.body.size(), os);
        if (code != QVHTTP_RESULT_SUCCESS)
        {
            out.m_bSuccess = false;
            out.m_iResultCode = code;
            return;
        }
        Poco::Net::HTTPResponse response;
        std::istream& rs = session->receiveResponse(response);
        ReadResponse(*session, response, rs, out, cfg);
        if (out.m_iResultCode == QVHTTP_RESULT_SUCCESS)
            QV_LOG(6, "END WITH SUCCESS");
    });
}

// Two counts run side by side: received covers this reply, m_ui64BytesReceived the whole file.
// With 1000 of 3000 bytes already there, contentLength is 2000 and bufferSize 3000; a first block
// of 1024 brings the counts to 1024 and 2024.
int CQVHttp::DownloadData(JobTracker& tracker, Poco::Net::HTTPClientSession& session, std::istream& body,
                          QVHttpDownloadInputParam& in, QVHttpDownloadOutputParam& out, Poco::UInt64 contentLength,
                          Poco::UInt64 bufferSize)
{
    char buf[1024];
    Poco::UInt64 received = 0;
    for (;;)
    {
        if (!tracker.state().isContinue())
            return QVHTTP_RESULT_INTERRUPTED;
        // Tested before the stream state, because the last short read may already have set the end
        // of the stream. An empty reply succeeds here without a read.
        if (received == contentLength)
            break;
        if (!body.good())
        {
            RethrowNetworkFailure(session);
            QV_LOG(3, "exception = Connect Broken");
            return QVHTTP_RESULT_CONNECTION_BROKEN;
        }
        body.read(buf, sizeof buf);
        Poco::UInt64 n = static_cast<Poco::UInt64>(body.gcount());
        received += n;
        // Only what fits the buffer is ever written to it.
        bool fits = received <= contentLength && in.m_ui64BytesReceived + n <= bufferSize;
        if (fits && n > 0)
            std::memcpy(out.m_spData.get() + in.m_ui64BytesReceived, buf, static_cast<std::size_t>(n));
        if (!fits)
        {
            QV_LOG(3, "exception = Invalid Input param");
            return QVHTTP_RESULT_INVALID_INPUT;
        }
        // Advanced only after the bytes are in the buffer, so this is the exact offset from which
        // a later run can resume, even after a broken connection.
        in.m_ui64BytesReceived += n;
        tracker.progress().set(bufferSize == 0 ? 100.0f
                                               : static_cast<float>(double(in.m_ui64BytesReceived) / double(bufferSize) * 100.0));
    }
    QV_LOG(6, "download SUCCESS");
    return QVHTTP_RESULT_SUCCESS;
}

void CQVHttp::DownloadImpl(JobParamSet set)
{
    Guarded(set, "END. exception = Invalid input param", [&](JobTracker& tracker, QVHttpOutputParam& outBase) {
        QVHttpDownloadInputParam* in = dynamic_cast<QVHttpDownloadInputParam*>(set.input().get());
        QVHttpDownloadOutputParam* out = dynamic_cast<QVHttpDownloadOutputParam*>(&outBase);
        if (!in || !out)
            throw InvalidJobParam();
        out->m_tStartTime = Poco::Timestamp().epochMicroseconds();
        const QVHttpReqConfig& cfg = in->m_config;
        auto failWith = [out](int code) {
            out->m_bSuccess = false;
            out->m_iResultCode = code;
        };

        // At most two rounds: a 206 that does not continue where this download stopped
        // (or no longer matches the buffer) is asked for again from byte 0.
        for (int round = 0; round < 2; ++round)
        {
            std::string url = in->m_strUrl;
            bool tls = cfg.m_bHttps;
            std::unique_ptr<Poco::Net::HTTPClientSession> session(
                CreateSession(tls, url, cfg.m_uiTimeout, in->m_proxy, cfg.m_bAcceptGzip, cfg.m_bGzipBody));
            std::unique_ptr<Prepared> p(new Prepared);
            PrepareRequest(*in, url, *p, false);
            // With 1000 bytes already stored the header reads bytes=1000-, which asks for
            // everything from the first missing byte on.
            if (in->m_ui64BytesReceived != 0)
                p->request.set("Range", "bytes=" + std::to_string(in->m_ui64BytesReceived) + "-");
            QV_LOG(6, "%s send request", url.c_str());
            if (!tracker.state().isContinue())
                return failWith(QVHTTP_RESULT_INTERRUPTED);
            WriteBody(*session, session->sendRequest(p->request), p->body);
            QV_LOG(6, "%s receive response", url.c_str());
            std::unique_ptr<Poco::Net::HTTPResponse> response(new Poco::Net::HTTPResponse);
            std::istream* rs = &session->receiveResponse(*response);
            if (rs->bad())
                return failWith(QVHTTP_RESULT_INVALID_OUTPUT);

            int redirects = 0;
            while (NeedRedirect(response->getStatus()))
            {
                out->m_iHttpStatus = response->getStatus();
                QV_LOG(7, "HTTP Response has Status[%d]", out->m_iHttpStatus);
                // With a limit of 5, five redirects are followed and the sixth ends the job. The
                // limit is read afresh at each hop, so a change takes effect during a running
                // download.
                if (redirects >= m_iRedirectLimit.load())
                {
                    QV_LOG(3, "END. Max Redirection Count Reached");
                    return failWith(QVHTTP_RESULT_INVALID_OUTPUT);
                }
                if (!response->has("Location"))
                {
                    QV_LOG(3, "END. exception = Poco Not Found Exception: %s", "Location");
                    return failWith(QVHTTP_RESULT_INVALID_OUTPUT);
                }
                // TLS follows the Location's scheme; leaving TLS for plain text is refused.
                Poco::URI next(Poco::URI(url), response->get("Location"));
                // A relative Location has been resolved against the URL of the current hop, so
                // this is a complete address.
                std::string location = next.toString();
                bool nextTls = Poco::icompare(next.getScheme(), "https") == 0;
                QV_LOG(7, "Redirecting to URL[%s]", location.c_str());
                if (tls && !nextTls)
                {
                    QV_LOG(3, "END. exception = redirect from https to http refused");
                    return failWith(QVHTTP_RESULT_INVALID_OUTPUT);
                }
                // This closes the old connection before the next is opened. It also ends the
                // stream rs points to, which must not be used until it is set again below.
                session.reset();
                session.reset(CreateSession(nextTls, location, cfg.m_uiTimeout, in->m_proxy, cfg.m_bAcceptGzip,
                                            cfg.m_bGzipBody));
                // A new record is needed because form.add appends; filling the old one again would
                // send each field twice.
                p.reset(new Prepared);
                PrepareRequest(*in, location, *p, false);
                // Still resuming: the new location is asked for the bytes still missing.
                if (in->m_ui64BytesReceived != 0)
                    p->request.set("Range", "bytes=" + std::to_string(in->m_ui64BytesReceived) + "-");
                if (!tracker.state().isContinue())
                    return failWith(QVHTTP_RESULT_INTERRUPTED);
                WriteBody(*session, session->sendRequest(p->request), p->body);
                response.reset(new Poco::Net::HTTPResponse);
                rs = &session->receiveResponse(*response);
                if (rs->bad())
                    return failWith(QVHTTP_RESULT_INVALID_OUTPUT);
                // The next hop starts from here: relative addresses resolve against this URL, and
                // once TLS is in use a later hop cannot leave it.
                url = location;
                tls = nextTls;
                ++redirects;
            }

            const int status = response->getStatus();
            out->m_iHttpStatus = status;
            QV_LOG(7, "Download File BEGIN");
            Poco::UInt64 contentLength = 0;
            Poco::UInt64 total = 0;
            try
            {
                // A missing, malformed or negative length throws and is caught below as
                // INVALID_OUTPUT; left to Guarded it would become OTHER.
                contentLength = static_cast<Poco::UInt64>(ContentLength(*response));
                if (status == 206)
                {
                    QV_LOG(7, "PARTIAL file will be downloaded");
                    // A total given as * does not match, so a partial reply of unknown full size
                    // is refused.
                    static const std::regex range("bytes ([0-9]+)-([0-9]+)/([0-9]+)", std::regex::icase);
                    std::smatch m;
                    const std::string& cr = response->get("Content-Range");
                    if (!std::regex_search(cr, m, range))
                        throw Poco::SyntaxException("Content-Range", cr);
                    Poco::UInt64 first = Poco::NumberParser::parseUnsigned64(m[1].str());
                    Poco::UInt64 last = Poco::NumberParser::parseUnsigned64(m[2].str());
                    total = Poco::NumberParser::parseUnsigned64(m[3].str());
                    // The part must start at the first missing byte, reach the end of the file and
                    // agree with Content-Length. With 1000 bytes stored, bytes 1000-2999/3000
                    // fits: 2999 + 1 = 3000 and the length is 2999 - 1000 + 1 = 2000.
                    bool continues = first == in->m_ui64BytesReceived && last + 1 == total && first <= last &&
                                     contentLength == last - first + 1 &&
                                     (out->m_spData.isNull() || out->m_ui64TotalSize == total);
                    if (!continues)
                    {
                        QV_LOG(3, "END. exception = Content-Range does not continue the download; from 0 again");
                        if (round == 0)
                        {
                            // With the count at 0 the second round sends no Range header, and
                            // without a buffer it allocates one for the size then reported.
                            in->m_ui64BytesReceived = 0;
                            out->m_spData.reset();
                            continue;
                        }
                        return failWith(QVHTTP_RESULT_INVALID_OUTPUT);
                    }
                }
                else
                {
                    QV_LOG(7, "FULL file will be downloaded");
                    total = contentLength;
                }
            }
            catch (Poco::NotFoundException& e)
            {
                QV_LOG(3, "END. exception = Poco Not Found Exception: %s", e.message().c_str());
                return failWith(QVHTTP_RESULT_INVALID_OUTPUT);
            }
            catch (Poco::SyntaxException& e)
            {
                QV_LOG(3, "END. exception = Syntax Exception: %s", e.message().c_str());
                return failWith(QVHTTP_RESULT_INVALID_OUTPUT);
            }
            catch (Poco::RangeException&)
            {
                QV_LOG(3, "END. exception = Range Exception (Content-Length)");
                return failWith(QVHTTP_RESULT_INVALID_OUTPUT);
            }
            out->m_ui64ContentLength = contentLength;

            // The caller's limit, not the server's length, bounds the memory taken.
            if (total > cfg.m_ui64MaxDownloadSize)
            {
                QV_LOG(3, "END. exception = download of %llu bytes exceeds the limit of %llu",
                       static_cast<unsigned long long>(total), static_cast<unsigned long long>(cfg.m_ui64MaxDownloadSize));
                return failWith(QVHTTP_RESULT_INVALID_INPUT);
            }
            // A buffer is made when there is none, or when nothing has been stored yet and the
            // size has changed. Otherwise the existing one is kept with the bytes already in it.
            if (out->m_spData.isNull() || (in->m_ui64BytesReceived == 0 && out->m_ui64TotalSize != total))
            {
                out->m_spData = QVByteArrayPtr(new char[total == 0 ? 1 : static_cast<std::size_t>(total)]);
                out->m_ui64TotalSize = total;
            }
            else if (out->m_ui64TotalSize != total)
            {
                // Bytes are already stored for a file of another size, so the new reply cannot be
                // joined to them.
                QV_LOG(3, "exception = Invalid Input param");
                return failWith(QVHTTP_RESULT_INVALID_INPUT);
            }

            int code = DownloadData(tracker, *session, *rs, *in, *out, contentLength, out->m_ui64TotalSize);
            if (code == QVHTTP_RESULT_SUCCESS)
            {
                out->m_iResultCode = QVHTTP_RESULT_SUCCESS;
                out->m_tEndTime = Poco::Timestamp().epochMicroseconds();
            }
            else
            {
                // The byte count and the buffer are left as they are, so a broken download can be
                // continued by running the same records again.
                failWith(code);
                QV_LOG(7, "Download File END with ERROR");
            }
            return;
        }
    });
}

} // namespace QVFramework
