#pragma once
#include "testserver/RecordedRequest.h"

#include <string>
#include <vector>

namespace testserver {

// The boundary every request of the client carries.
extern const char* const kClientBoundary;

struct FormPart
{
    std::string name;
    bool hasFileName = false;
    std::string fileName;
    std::string contentType;                                 // empty when the part has none
    std::vector<std::pair<std::string, std::string>> headers; // in the order they came
    std::string value;
};

// A multipart/form-data body read strictly: exactly the layout the client writes, nothing
// before the first delimiter or after the closing one.
struct MultipartForm
{
    bool ok = false;
    std::string error; // first problem found, empty when ok
    std::string boundary;
    bool boundaryQuoted = false;
    std::vector<FormPart> parts;

    const FormPart* find(const std::string& name) const;
    std::string value(const std::string& name, const std::string& dflt = "") const;
    std::vector<std::string> names() const;

    // Checks the request the way the game peers expect it: Content-Type multipart/form-data
    // with expectedBoundary, a Content-Length equal to the bytes received and no chunked
    // transfer, parts in ascending case-blind name order (when requireOrder), exact framing.
    static MultipartForm parse(const RecordedRequest& request, const std::string& expectedBoundary = kClientBoundary,
                               bool requireOrder = true);
    // Only the framing of a body with the given boundary.
    static MultipartForm parseBody(const std::string& body, const std::string& boundary);
};

} // namespace testserver
