#pragma once
#include <Poco/Net/NameValueCollection.h>

#include <cstdint>
#include <string>

namespace testserver {

// What one request looked like when it arrived, body read in full.
struct RecordedRequest
{
    std::string method;
    std::string target;  // as on the request line
    std::string path;    // decoded path of the target
    std::string query;   // raw query of the target, without "?"
    bool hasQueryMark = false; // the target carried a "?" (even with nothing after it)
    std::string version;
    Poco::Net::NameValueCollection headers;
    std::string rawBody; // bytes as they came
    std::string body;    // rawBody, decompressed when it was sent with "Content-Encoding: gzip"
    bool bodyDecodeFailed = false;
    bool chunked = false;
    bool hasContentLength = false;
    std::int64_t contentLength = -1;
    bool secure = false; // arrived on a TLS listener
    std::uint16_t listenerPort = 0;

    std::string header(const std::string& name) const { return headers.get(name, ""); }
    bool hasHeader(const std::string& name) const { return headers.has(name); }
};

} // namespace testserver
