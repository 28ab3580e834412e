/*
 * Runs a HTTPS exchange with optional gzip in both directions by wrapping the body streams of
 * Poco's session. sendRequest must come first and yields the stream to write the body to;
 * receiveResponse completes that body before it reads the answer. The wrappers refer to streams
 * the base session owns, which governs when they are dropped.
 */
#include "QVFramework/http/CQVHttpsClientSession.h"

#include "QVFramework/logging/QVLoggerUtil.h"

namespace QVFramework {

CQVHttpsClientSession::CQVHttpsClientSession() : m_bGzipBody(false), m_bAcceptGzip(true) {}

CQVHttpsClientSession::CQVHttpsClientSession(const std::string& host, Poco::UInt16 port, Poco::Net::Context::Ptr context, bool acceptGzip,
           bool gzipBody)
    : Poco::Net::HTTPSClientSession(host, port, context), m_bGzipBody(gzipBody), m_bAcceptGzip(acceptGzip)
{
}

CQVHttpsClientSession::CQVHttpsClientSession(const Poco::Net::SecureStreamSocket& socket, bool acceptGzip, bool gzipBody)
    : Poco::Net::HTTPSClientSession(socket), m_bGzipBody(gzipBody), m_bAcceptGzip(acceptGzip)
{
}

CQVHttpsClientSession::CQVHttpsClientSession(Poco::Net::Context::Ptr context, Poco::Net::Session::Ptr session, bool acceptGzip, bool gzipBody)
    : Poco::Net::HTTPSClientSession(context, session), m_bGzipBody(gzipBody), m_bAcceptGzip(acceptGzip)
{
}

CQVHttpsClientSession::~CQVHttpsClientSession()
{
    // The wrappers refer to the base session's streams: drop them first.
    m_spInflater.reset();
    m_spCounter.reset();
    m_spDeflater.reset();
}

std::ostream& CQVHttpsClientSession::sendRequest(Poco::Net::HTTPRequest& request)
{
    QV_LOG(7, "HTTPS BEGIN");
    // A decoder from an earlier response reads a stream that the base session replaces for the new
    // request.
    m_spInflater.reset();
    m_spCounter.reset();
    // The base call below writes the headers out, so they have to be complete by now.
    CQVHttpClientSessionHelper::AddRequestHeaders(request, m_bAcceptGzip, m_bGzipBody, "HTTPS");
    std::ostream& raw = Poco::Net::HTTPSClientSession::sendRequest(request);
    return CQVHttpClientSessionHelper::WrapRequestBody(raw, m_bGzipBody, m_spDeflater);
}

void CQVHttpsClientSession::finishRequestBody()
{
    // Null when the body goes out uncompressed or nothing was sent; then there is nothing to
    // complete.
    if (!m_spDeflater.isNull())
        m_spDeflater->close();
}

std::istream& CQVHttpsClientSession::receiveResponse(Poco::Net::HTTPResponse& response)
{
    // The server may wait for the end of the body before it answers, so the compressed rest has to
    // be out before the wait for the response.
    finishRequestBody();
    std::istream& raw = Poco::Net::HTTPSClientSession::receiveResponse(response);
    return CQVHttpClientSessionHelper::WrapResponseBody(raw, response, "HTTPS", m_spCounter, m_spInflater);
}

} // namespace QVFramework
