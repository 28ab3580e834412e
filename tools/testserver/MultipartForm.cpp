/*
 * Parses a multipart form strictly, turning a recorded request into named parts or an error text.
 * parse() checks the content type, boundary and length, then hands the body to parseBody(), which
 * walks it from delimiter to delimiter. The first deviation ends the work with ok false, so
 * callers test ok before relying on the parts.
 */
#include "testserver/MultipartForm.h"

#include <Poco/String.h>

namespace testserver {

const char* const kClientBoundary = "10by845915t6211231selt8ewk5f94dsz4bfy779ads1fcp15ij3o9hy79";

namespace {

// Takes the form by value and returns it, so parts read before the failure remain available.
MultipartForm failed(MultipartForm f, const std::string& why)
{
    f.ok = false;
    f.error = why;
    return f;
}

// Reads key="value" out of a header parameter list such as: form-data; name="a"; filename="b".
bool param(const std::string& header, const std::string& key, std::string& out)
{
    std::string needle = key + "=\"";
    std::size_t pos = 0;
    while ((pos = header.find(needle, pos)) != std::string::npos)
    {
        // The needle for name also occurs inside filename="b", where the character before it is an
        // "e". Requiring a space, a semicolon or the start rejects that hit and the search goes
        // on.
        bool atStart = pos == 0 || header[pos - 1] == ' ' || header[pos - 1] == ';';
        if (atStart)
        {
            std::size_t begin = pos + needle.size();
            std::size_t end = header.find('"', begin);
            if (end == std::string::npos)
                return false;
            out = header.substr(begin, end - begin);
            return true;
        }
        pos += needle.size();
    }
    return false;
}

} // namespace

const FormPart* MultipartForm::find(const std::string& name) const
{
    // With duplicate names the first part wins. The pointer goes into parts and is valid until
    // that vector changes.
    for (const FormPart& p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

std::string MultipartForm::value(const std::string& name, const std::string& dflt) const
{
    const FormPart* p = find(name);
    // The default stands for an absent part; a part that is present but empty returns an empty
    // text.
    return p ? p->value : dflt;
}

std::vector<std::string> MultipartForm::names() const
{
    std::vector<std::string> out;
    for (const FormPart& p : parts)
        out.push_back(p.name);
    return out;
}

MultipartForm MultipartForm::parseBody(const std::string& body, const std::string& boundary)
{
    MultipartForm f;
    f.boundary = boundary;
    const std::string dash = "--" + boundary;
    const std::string closing = "\r\n" + dash + "--\r\n";
    // A form without parts is just the closing delimiter, with its leading line break.
    if (body == closing)
    {
        f.ok = true;
        return f;
    }
    if (body.compare(0, dash.size() + 2, dash + "\r\n") != 0)
        return failed(f, "body does not start with the delimiter");
    std::size_t pos = dash.size() + 2;
    for (;;)
    {
        FormPart part;
        // Header lines up to the empty line.
        for (;;)
        {
            std::size_t eol = body.find("\r\n", pos);
            if (eol == std::string::npos)
                return failed(f, "part headers do not end");
            // An empty line ends the headers; pos then stands on the first byte of the value.
            if (eol == pos)
            {
                pos += 2;
                break;
            }
            std::string line = body.substr(pos, eol - pos);
            std::size_t colon = line.find(": ");
            if (colon == std::string::npos)
                return failed(f, "malformed part header: " + line);
            part.headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
            pos = eol + 2;
        }
        bool haveDisposition = false;
        for (const auto& h : part.headers)
        {
            if (Poco::icompare(h.first, "Content-Disposition") == 0)
            {
                if (h.second.compare(0, 10, "form-data;") != 0)
                    return failed(f, "Content-Disposition is not form-data");
                if (!param(h.second, "name", part.name))
                    return failed(f, "part without a name");
                // The file name is optional, and the flag tells an empty one from none.
                part.hasFileName = param(h.second, "filename", part.fileName);
                haveDisposition = true;
            }
            else if (Poco::icompare(h.first, "Content-Type") == 0)
                part.contentType = h.second;
        }
        if (!haveDisposition)
            return failed(f, "part without Content-Disposition");
        // The line break before the delimiter belongs to the delimiter, not the value. For an
        // empty value it is found right at pos. A value may hold line breaks, but not one followed
        // by the delimiter.
        std::size_t end = body.find("\r\n" + dash, pos);
        if (end == std::string::npos)
            return failed(f, "part \"" + part.name + "\" is not closed");
        part.value = body.substr(pos, end - pos);
        f.parts.push_back(part);
        // Skips the line break and the delimiter: with boundary "XY" and a value ending at 60, pos
        // becomes 60 + 2 + 4 = 66.
        pos = end + 2 + dash.size();
        if (body.compare(pos, 4, "--\r\n") == 0)
        {
            if (pos + 4 != body.size())
                return failed(f, "bytes after the closing delimiter");
            break;
        }
        if (body.compare(pos, 2, "\r\n") != 0)
            return failed(f, "delimiter not followed by CRLF");
        pos += 2;
    }
    f.ok = true;
    return f;
}

MultipartForm MultipartForm::parse(const RecordedRequest& request, const std::string& expectedBoundary, bool requireOrder)
{
    MultipartForm f;
    std::string type = request.header("Content-Type");
    const std::string prefix = "multipart/form-data; boundary=";
    if (type.compare(0, prefix.size(), prefix) != 0)
        return failed(f, "Content-Type is not multipart/form-data with a boundary: " + type);
    std::string boundary = type.substr(prefix.size());
    // The size test keeps a lone quote from being taken as both ends of a pair.
    if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"')
    {
        boundary = boundary.substr(1, boundary.size() - 2);
        f.boundaryQuoted = true;
    }
    f.boundary = boundary;
    if (boundary != expectedBoundary)
        return failed(f, "unexpected boundary " + boundary);
    if (request.chunked)
        return failed(f, "chunked transfer encoding");
    if (!request.hasContentLength)
        return failed(f, "no Content-Length");
    // The length is checked against rawBody, whereas the parts are read from body.
    if (request.contentLength != static_cast<std::int64_t>(request.rawBody.size()))
        return failed(f, "Content-Length " + std::to_string(request.contentLength) + " but " +
                             std::to_string(request.rawBody.size()) + " bytes arrived");
    MultipartForm body = parseBody(request.body, boundary);
    // parseBody() starts a new form and knows nothing of the quotes, so the flag is carried over,
    // for failed forms too.
    body.boundaryQuoted = f.boundaryQuoted;
    if (!body.ok)
        return body;
    if (requireOrder)
    {
        // Neighbours are compared without regard to case, and equal names may follow each other:
        // a, B, c passes, while b, A fails.
        for (std::size_t i = 1; i < body.parts.size(); ++i)
            if (Poco::icompare(body.parts[i - 1].name, body.parts[i].name) > 0)
                return failed(body, "part \"" + body.parts[i].name + "\" comes after \"" + body.parts[i - 1].name + "\"");
    }
    return body;
}

} // namespace testserver
