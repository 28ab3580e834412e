/*
 * Builds reply descriptions and sends nothing itself. The static functions fill in a fresh Reply,
 * and the modifiers change one in place and return it, so calls can be chained.
 */
#include "testserver/Reply.h"

namespace testserver {

Reply Reply::text(const std::string& body, int status)
{
    Reply r;
    r.status = status;
    r.body = body;
    return r;
}

Reply Reply::json(const std::string& body, int status)
{
    Reply r = text(body, status);
    r.contentType = "application/json";
    return r;
}

Reply Reply::bytes(const std::string& data, bool ranges)
{
    Reply r = text(data);
    r.contentType = "application/octet-stream";
    r.ranges = ranges;
    return r;
}

Reply Reply::redirect(const std::string& location, int status)
{
    Reply r = text("", status);
    r.headers.emplace_back("Location", location);
    return r;
}

Reply Reply::stalled()
{
    Reply r;
    r.stall = true;
    return r;
}

Reply& Reply::withHeader(const std::string& name, const std::string& value)
{
    headers.emplace_back(name, value);
    // Adds to the list without replacing an earlier header of the same name.
    return *this;
}

Reply& Reply::withDelay(const Poco::Timespan& d)
{
    delay = d;
    return *this;
}

Reply& Reply::cutAt(std::int64_t n)
{
    cutAfter = n;
    // The reference returned may point to a temporary, so copy or use it within the same
    // statement.
    return *this;
}

Reply& Reply::gzipped()
{
    gzip = true;
    return *this;
}

} // namespace testserver
