#pragma once
#include "QVFramework/http/CQVHttpClientSessionHelper.h"

#include <Poco/Net/HTTPClientSession.h>

namespace QVFramework {

// A HTTP client session that can send its request body gzip-compressed and decodes gzip
// responses. One session serves one try of one job.
class CQVHttpClientSession : public Poco::Net::HTTPClientSession
{
public:
    CQVHttpClientSession();
    CQVHttpClientSession(const std::string& host, Poco::UInt16 port, bool acceptGzip, bool gzipBody);
    CQVHttpClientSession(const Poco::Net::SocketAddress& address, bool acceptGzip, bool gzipBody);
    CQVHttpClientSession(const Poco::Net::StreamSocket& socket, bool acceptGzip, bool gzipBody);
    ~CQVHttpClientSession() override;

    std::ostream& sendRequest(Poco::Net::HTTPRequest& request) override;
    std::istream& receiveResponse(Poco::Net::HTTPResponse& response) override;

    // Completes a compressed request body (gzip trailer included); call before the response.
    void finishRequestBody();
    // Whether the current response is gzip-decoded, and how many compressed bytes it took.
    bool isResponseDecoded() const { return !m_spInflater.isNull(); }
    Poco::UInt64 compressedBytesRead() const { return m_spCounter.isNull() ? 0 : m_spCounter->count(); }

private:
    Poco::SharedPtr<Poco::DeflatingOutputStream> m_spDeflater;
    Poco::SharedPtr<Poco::InflatingInputStream> m_spInflater;
    bool m_bGzipBody;
    bool m_bAcceptGzip;
    Poco::SharedPtr<QVCountingInputStream> m_spCounter;
};

} // namespace QVFramework
