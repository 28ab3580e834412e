#pragma once
#include <Poco/DeflatingStream.h>
#include <Poco/InflatingStream.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/SharedPtr.h>

#include <istream>
#include <streambuf>

namespace QVFramework {

// Reads another stream through a buffer and counts the bytes it took from it, so a
// decompressed response can still be checked against the compressed length announced.
class QVCountingInputStream : public std::istream
{
public:
    explicit QVCountingInputStream(std::istream& source);
    Poco::UInt64 count() const { return m_buf.count(); }

private:
    class Buf : public std::streambuf
    {
    public:
        explicit Buf(std::istream& source) : m_source(source), m_count(0) {}
        Poco::UInt64 count() const { return m_count; }

    protected:
        int_type underflow() override;

    private:
        std::istream& m_source;
        Poco::UInt64 m_count;
        char m_data[8192];
    };
    Buf m_buf;
};

// The gzip handling both client sessions share.
class CQVHttpClientSessionHelper
{
public:
    // Whether "Content-Encoding" lists "gzip" (entries split at ",", trimmed, empty ones dropped).
    static bool GZipEncoded(const Poco::Net::HTTPResponse& response);

    // Adds "Accept-Encoding" and "Content-Encoding" as the flags ask; tag is "HTTP" or "HTTPS".
    static void AddRequestHeaders(Poco::Net::HTTPRequest& request, bool acceptGzip, bool gzipBody, const char* tag);
    static std::ostream& WrapRequestBody(std::ostream& raw, bool gzipBody,
                                         Poco::SharedPtr<Poco::DeflatingOutputStream>& deflater);
    static std::istream& WrapResponseBody(std::istream& raw, const Poco::Net::HTTPResponse& response, const char* tag,
                                          Poco::SharedPtr<QVCountingInputStream>& counter,
                                          Poco::SharedPtr<Poco::InflatingInputStream>& inflater);
};

} // namespace QVFramework
