#pragma once
#include <Poco/Timespan.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testserver {

// One scripted answer. The defaults give "200 OK" with the body and an exact Content-Length;
// the other members script the misbehaviours tests need.
struct Reply
{
    int status = 200;
    std::string reason;                                       // empty: the standard phrase
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers; // added as given
    std::string body;

    bool gzip = false;              // compress the body, "Content-Encoding: gzip"
    bool ranges = false;            // answer "Range: bytes=N-" with 206 and Content-Range
    std::int64_t rangeStartShift = 0; // a 206 whose Content-Range starts this far off
    bool chunked = false;           // chunked transfer instead of Content-Length
    bool omitContentLength = false; // neither Content-Length nor chunked; close after the body
    std::int64_t declaredLength = -1; // Content-Length to announce (-1: the real length)
    std::int64_t cutAfter = -1;     // close the connection after this many body bytes
    bool holdAfterCut = false;      // instead of closing after cutAfter bytes, go silent until the server stops
    Poco::Timespan delay;           // wait this long before answering (a server stop ends it)
    bool stall = false;             // never answer; hold the connection until the server stops

    static Reply text(const std::string& body, int status = 200);
    static Reply json(const std::string& body, int status = 200);
    static Reply bytes(const std::string& data, bool ranges);
    // A redirect; Location may be absolute or a path on the listener that got the request.
    static Reply redirect(const std::string& location, int status = 302);
    static Reply stalled();

    Reply& withHeader(const std::string& name, const std::string& value);
    Reply& withDelay(const Poco::Timespan& d);
    Reply& cutAt(std::int64_t bytes);
    Reply& gzipped();
};

} // namespace testserver
