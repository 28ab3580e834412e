/*
 * Puts gzip coding around the raw body streams of a HTTP or HTTPS session. On the way out the
 * request headers are added first, then the stream the base session gives is wrapped in a
 * deflater; on the way in the response headers decide whether the raw stream is read through a
 * byte counter and an inflater. The wrappers are handed back in the caller's shared pointers, so
 * the returned reference is good only as long as those pointers hold them.
 */
#include "QVFramework/http/CQVHttpClientSessionHelper.h"

#include "QVFramework/logging/QVLoggerUtil.h"

#include <Poco/String.h>
#include <Poco/StringTokenizer.h>

namespace QVFramework {

QVCountingInputStream::QVCountingInputStream(std::istream& source) : std::istream(nullptr), m_buf(source)
{
    // The istream base is built before m_buf, so it starts without a buffer and gets one here;
    // this also clears the bad state that a null buffer sets.
    rdbuf(&m_buf);
}

QVCountingInputStream::Buf::int_type QVCountingInputStream::Buf::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (!m_source.good())
        return traits_type::eof();
    // readsome would return nothing from a socket stream that has not buffered yet; read one
    // byte (blocking), then whatever else is already buffered.
    std::streamsize n = 0;
    int c = m_source.get();
    if (c == std::char_traits<char>::eof())
        return traits_type::eof();
    m_data[0] = static_cast<char>(c);
    // One byte is already in place, so at most 8191 more fit. With 499 bytes buffered behind the
    // first, n is 500 and m_count grows by 500; with none buffered, n is 1.
    n = 1 + m_source.readsome(m_data + 1, sizeof(m_data) - 1);
    m_count += static_cast<Poco::UInt64>(n);
    setg(m_data, m_data, m_data + n);
    return traits_type::to_int_type(*gptr());
}

bool CQVHttpClientSessionHelper::GZipEncoded(const Poco::Net::HTTPResponse& response)
{
    if (!response.has("Content-Encoding"))
        return false;
    Poco::StringTokenizer entries(response.get("Content-Encoding"), ",",
                                  Poco::StringTokenizer::TOK_TRIM | Poco::StringTokenizer::TOK_IGNORE_EMPTY);
    for (const std::string& e : entries)
        if (e == "gzip")
            return true;
    return false;
}

void CQVHttpClientSessionHelper::AddRequestHeaders(Poco::Net::HTTPRequest& request, bool acceptGzip, bool gzipBody,
                                                   const char* tag)
{
    if (acceptGzip)
    {
        request.add("Accept-Encoding", "gzip,deflate");
        QV_LOG(8, "%s Added Request with flag[%s:%s]", tag, "Accept-Encoding", "gzip,deflate");
    }
    if (gzipBody)
    {
        request.add("Content-Encoding", "gzip");
        QV_LOG(8, "%s Added Request with flag[%s:%s]", tag, "Content-Encoding", "gzip");
    }
}

std::ostream& CQVHttpClientSessionHelper::WrapRequestBody(std::ostream& raw, bool gzipBody,
                                                          Poco::SharedPtr<Poco::DeflatingOutputStream>& deflater)
{
    deflater.reset();
    if (!gzipBody)
        return raw;
    // The deflater holds data back, and the gzip trailer is written only when it is closed, so the
    // body is incomplete until then.
    deflater = new Poco::DeflatingOutputStream(raw, Poco::DeflatingStreamBuf::STREAM_GZIP);
    return *deflater;
}

std::istream& CQVHttpClientSessionHelper::WrapResponseBody(std::istream& raw, const Poco::Net::HTTPResponse& response,
                                                           const char* tag,
                                                           Poco::SharedPtr<QVCountingInputStream>& counter,
                                                           Poco::SharedPtr<Poco::InflatingInputStream>& inflater)
{
    // The inflater reads from the counter and so goes first. After a plain response both stay
    // null, which is how a session tells that nothing was decoded.
    inflater.reset();
    counter.reset();
    if (!GZipEncoded(response))
    {
        QV_LOG(8, "%s Receving Normal Response", tag);
        return raw;
    }
    QV_LOG(8, "%s Receving GZIP-encoded Response", tag);
    counter = new QVCountingInputStream(raw);
    inflater = new Poco::InflatingInputStream(*counter, Poco::InflatingStreamBuf::STREAM_GZIP);
    return *inflater;
}

} // namespace QVFramework
