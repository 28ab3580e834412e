#pragma once
#include "QVFramework/http/CQVHttpClientSessionHelper.h"

#include <Poco/Net/HTTPSClientSession.h>

namespace QVFramework {

// A HTTPS client session that can send its request body gzip-compressed and decodes gzip
// responses. One session serves one try of one job.
class CQVHttpsClientSession : public Poco::Net::HTTPSClientSession
{
public:
    CQVHttpsClientSession();
    CQVHttpsClientSession(const std::string& host, Poco::UInt16 port, Poco::Net::Context::Ptr context, bool acceptGzip,
         bool gzipBody);
    CQVHttpsClientSession(const Poco::Net::SecureStreamSocket& socket, bool acceptGzip, bool gzipBody);
    CQVHttpsClientSession(Poco::Net::Context::Ptr context, Poco::Net::Session::Ptr session, bool acceptGzip, bool gzipBody);
    ~CQVHttpsClientSession() override;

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
