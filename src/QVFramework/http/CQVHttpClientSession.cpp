/*
 * Adds optional gzip to a plain Poco HTTP session by wrapping its request and response streams.
 * Call sendRequest, write the body to the stream it returns, then call receiveResponse, which
 * finishes the body before reading the reply. The wrappers live in members, so a returned response
 * stream is valid only until the next sendRequest or the session's end.
 */
#include "QVFramework/http/CQVHttpClientSession.h"

#include "QVFramework/logging/QVLoggerUtil.h"

namespace QVFramework {

CQVHttpClientSession::CQVHttpClientSession() : m_bGzipBody(false), m_bAcceptGzip(true) {}

CQVHttpClientSession::CQVHttpClientSession(const std::string& host, Poco::UInt16 port, bool acceptGzip, bool gzipBody)
    : Poco::Net::HTTPClientSession(host, port), m_bGzipBody(gzipBody), m_bAcceptGzip(acceptGzip)
{
}

CQVHttpClientSession::CQVHttpClientSession(const Poco::Net::SocketAddress& address, bool acceptGzip, bool gzipBody)
    : Poco::Net::HTTPClientSession(address), m_bGzipBody(gzipBody), m_bAcceptGzip(acceptGzip)
{
}

CQVHttpClientSession::CQVHttpClientSession(const Poco::Net::StreamSocket& socket, bool acceptGzip, bool gzipBody)
    : Poco::Net::HTTPClientSession(socket), m_bGzipBody(gzipBody), m_bAcceptGzip(acceptGzip)
{
}

CQVHttpClientSession::~CQVHttpClientSession()
{
    // The wrappers refer to the base session's streams: drop them first.
    m_spInflater.reset();
    m_spCounter.reset();
    m_spDeflater.reset();
}

std::ostream& CQVHttpClientSession::sendRequest(Poco::Net::HTTPRequest& request)
{
    QV_LOG(7, "HTTP BEGIN");
    m_spInflater.reset();
    m_spCounter.reset();
    // Headers must be added first, because the base call writes them out.
    CQVHttpClientSessionHelper::AddRequestHeaders(request, m_bAcceptGzip, m_bGzipBody, "HTTP");
    std::ostream& raw = Poco::Net::HTTPClientSession::sendRequest(request);
    return CQVHttpClientSessionHelper::WrapRequestBody(raw, m_bGzipBody, m_spDeflater);
}

void CQVHttpClientSession::finishRequestBody()
{
    // Closing writes the end of the compressed data; without it the body would be cut short. A
    // null deflater leaves nothing to finish.
    if (!m_spDeflater.isNull())
        m_spDeflater->close();
}

std::istream& CQVHttpClientSession::receiveResponse(Poco::Net::HTTPResponse& response)
{
    finishRequestBody();
    std::istream& raw = Poco::Net::HTTPClientSession::receiveResponse(response);
    return CQVHttpClientSessionHelper::WrapResponseBody(raw, response, "HTTP", m_spCounter, m_spInflater);
}

} // namespace QVFramework
