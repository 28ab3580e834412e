#pragma once
// A client of the test server's game API scripted by a test: one request framed exactly as the
// app frames it (multipart fields in case-blind name order, the "cs" checksum), sent over HTTP.
#include "testserver/GameApi.h"
#include "testserver/MultipartForm.h"

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/String.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace support
{

// The reply's body; status gets the HTTP status. The fields carry the token where one is needed.
inline std::string PostGameApi(int port, std::map<std::string, std::string> fields, int& status)
{
    fields["cs"] = testserver::GameApi::checksum(fields);
    std::vector<std::string> names;
    for (const auto& f : fields)
        names.push_back(f.first);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return Poco::icompare(a, b) < 0; });
    const std::string boundary = testserver::kClientBoundary;
    std::string body;
    for (const std::string& name : names)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
                fields[name] + "\r\n";
    body += "--" + boundary + "--\r\n";
    Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(port));
    Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_POST, testserver::GameApi::kPath,
                                   Poco::Net::HTTPMessage::HTTP_1_1);
    request.setContentType("multipart/form-data; boundary=" + boundary);
    request.setContentLength(static_cast<std::streamsize>(body.size()));
    session.sendRequest(request) << body;
    Poco::Net::HTTPResponse response;
    std::istream& in = session.receiveResponse(response);
    status = response.getStatus();
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace support
