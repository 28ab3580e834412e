// HTTP replies as a server might send them, through Send and Download. A listener on loopback
// answers the n-th connection with the n-th reply of the input (replies are separated by a line
// "====", so redirects and resumed downloads get their own); the first byte picks the call and
// its settings. Whatever the bytes, the job must end with a result code, within the caps.
#include "QVFramework/http/CQVHttp.h"

#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/NumberParser.h>
#include <Poco/String.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using QVFramework::CQVHttp;
using QVFramework::IQVHttp;

namespace {

const char* const kSeparator = "\r\n====\r\n";

// Redirects stay on this listener: every line that could be read as a Location header (and any
// line folded onto one) gets a path of this host, so no input ever sends the client elsewhere.
std::string KeepRedirectsHere(const std::string& reply)
{
    std::string out;
    bool afterLocation = false;
    for (size_t start = 0; start < reply.size();)
    {
        size_t end = reply.find('\n', start);
        end = end == std::string::npos ? reply.size() : end + 1;
        std::string line = reply.substr(start, end - start);
        start = end;
        const size_t colon = line.find(':');
        const bool folded = !line.empty() && (line[0] == ' ' || line[0] == '\t');
        if (colon != std::string::npos && Poco::icompare(Poco::trim(line.substr(0, colon)), "location") == 0)
        {
            // Never two slashes in a row: "//host" would name another host.
            std::string path = "/r";
            for (char c : line.substr(colon + 1))
                if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || (c == '/' && path.back() != '/'))
                    path += c;
            line = "Location: " + path + (line.back() == '\n' ? "\r\n" : "");
            afterLocation = true;
        }
        else if (folded && afterLocation)
            line = line.back() == '\n' ? " x\r\n" : " x";
        else
            afterLocation = false;
        out += line;
    }
    return out;
}

class Listener
{
public:
    Listener() : m_socket(Poco::Net::SocketAddress("127.0.0.1", 0))
    {
        std::thread([this] { Serve(); }).detach(); // lives for the process
    }
    Poco::UInt16 Port() const { return m_socket.address().port(); }
    void Load(const std::vector<std::string>& replies)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies.clear();
        for (const std::string& r : replies)
            m_replies.push_back(KeepRedirectsHere(r));
        m_next = 0;
    }

private:
    void Serve()
    {
        for (;;)
        {
            Poco::Net::StreamSocket s;
            try
            {
                s = m_socket.acceptConnection();
                s.setReceiveTimeout(Poco::Timespan(2, 0));
                ReadRequest(s);
                std::string reply;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    if (!m_replies.empty())
                        reply = m_replies[std::min(m_next++, m_replies.size() - 1)];
                }
                s.sendBytes(reply.data(), static_cast<int>(reply.size()));
                s.shutdownSend();
                s.close();
            }
            catch (const Poco::Exception&)
            {
            }
        }
    }
    // The head, then as many body bytes as it announces.
    static void ReadRequest(Poco::Net::StreamSocket& s)
    {
        std::string in;
        char buf[4096];
        size_t end;
        while ((end = in.find("\r\n\r\n")) == std::string::npos)
        {
            int n = s.receiveBytes(buf, sizeof buf);
            if (n <= 0)
                return;
            in.append(buf, static_cast<size_t>(n));
        }
        size_t length = 0;
        const std::string head = Poco::toLower(in.substr(0, end));
        const size_t at = head.find("content-length:");
        if (at != std::string::npos)
            length = static_cast<size_t>(Poco::NumberParser::parseUnsigned64(
                Poco::trim(head.substr(at + 15, head.find("\r\n", at) - at - 15))));
        size_t have = in.size() - end - 4;
        while (have < length)
        {
            int n = s.receiveBytes(buf, sizeof buf);
            if (n <= 0)
                return;
            have += static_cast<size_t>(n);
        }
    }

    Poco::Net::ServerSocket m_socket;
    std::mutex m_mutex;
    std::vector<std::string> m_replies;
    size_t m_next = 0;
};

Listener& TheListener()
{
    static Listener* l = new Listener();
    return *l;
}

CQVHttp& Client()
{
    static CQVHttp* http = [] {
        auto* h = new CQVHttp(2, 0);
        h->Start();
        return h;
    }();
    return *http;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> replies;
    for (size_t start = 0;;)
    {
        size_t end = text.find(kSeparator, start);
        replies.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + std::strlen(kSeparator);
    }
    TheListener().Load(replies);
    const std::string url = "http://127.0.0.1:" + std::to_string(TheListener().Port()) + "/api/x?y=1";
    const uint8_t mode = data[0];
    IQVHttp::QVHttpReqConfig cfg(2, mode & 8 ? 1 : 0, false, mode & 16 ? "GET" : "POST", IQVHttp::QVFieldMap(),
                                 (mode & 32) != 0, (mode & 64) != 0);
    cfg.m_ui64MaxDownloadSize = 1 << 20;
    cfg.m_ui64MaxReplySize = 1 << 20;
    Client().SetHttpRedirectLimit(mode & 128 ? 5 : 1);
    QVFramework::JobOutput job;
    if (mode % 4 == 0)
        job = Client().Download(url, {{"f", "v"}}, nullptr, cfg, IQVHttp::QVHttpProxySetting());
    else if (mode % 4 == 1)
    {
        IQVHttp::QVByteArrayPtr bytes(new char[3]{'a', 'b', 'c'});
        job = Client().Upload(url, bytes, 3, "f.bin", nullptr, cfg, IQVHttp::QVHttpProxySetting(), "file");
    }
    else
        job = Client().Send(url, {{"f", "v"}}, nullptr, cfg, IQVHttp::QVHttpProxySetting());
    job.wait();
    const auto* out = dynamic_cast<const IQVHttp::QVHttpOutputParam*>(job.data());
    if (!out || out->m_iResultCode < 0 || out->m_strBody.size() > cfg.m_ui64MaxReplySize)
        __builtin_trap();
    return 0;
}
