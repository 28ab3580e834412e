// What a listener on the loopback receives, byte for byte, for each kind of request the app
// sends, directly and through the main job's forwarder: every kind asks for compressed answers,
// and the forwarder hands the app's headers on in the app's order.
#include "RoadFixture.h"

#include "QVFramework/chat/CQVChatClient.h"
#include "QVFramework/http/CQVHttp.h"
#include "QVFramework/notification/CQVNotificationServerApiUtils.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "QVApp/XSEngine/XSEngineHelper.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/task/CDownloadImageTask.h"
#include "app/Config.h"
#include "demo/DemoTap.h"

#include <Poco/DeflatingStream.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/String.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

using namespace roadtest;

namespace {

// A plain socket listener: keeps the head of every request as it arrived and answers each with
// one fixed reply (a gzip-compressed JSON object, announced as such).
class RawListener
{
public:
    // Port 0 lets the system pick a free port; hostPort reads the real one back from the bound
    // socket. The thread starts in the body and not in the initialiser list, because Serve uses
    // the mutex, condition and head list, which are declared after m_thread and would not exist
    // yet.
    RawListener() : m_socket(Poco::Net::SocketAddress("127.0.0.1", 0))
    {
        std::ostringstream packed;
        {
            Poco::DeflatingOutputStream z(packed, Poco::DeflatingStreamBuf::STREAM_GZIP);
            z << "{\"suc\":1}";
            // Closing writes the last compressed bytes and the gzip trailer into packed; reading
            // packed before that would give a cut-off stream.
            z.close();
        }
        m_body = packed.str();
        m_thread = std::thread([this] { Serve(); });
    }
    ~RawListener()
    {
        // The serving thread polls the socket: it leaves within one poll, then the socket closes.
        m_stop = true;
        m_thread.join();
        m_socket.close();
    }
    std::string hostPort() const { return "127.0.0.1:" + std::to_string(m_socket.address().port()); }

    // Waits (bounded) for the n-th head.
    bool Await(size_t n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Counts the heads since the last Clear. The predicate is tested before sleeping, so a
        // head that came in before the call is not missed; after 15 seconds without enough heads
        // the result is false.
        return m_cv.wait_for(lock, std::chrono::seconds(15), [&] { return m_heads.size() >= n; });
    }
    std::vector<std::string> Heads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_heads;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heads.clear();
    }

private:
    void Serve()
    {
        while (!m_stop)
        {
            Poco::Net::StreamSocket peer;
            try
            {
                // Waits 50000 microseconds, 50 ms, at a time, so that m_stop is looked at again
                // even when nobody connects. A plain accept would block and the destructor's join
                // would hang.
                if (!m_socket.poll(Poco::Timespan(0, 50000), Poco::Net::Socket::SELECT_READ))
                    continue;
                peer = m_socket.acceptConnection();
            }
            catch (const std::exception&)
            {
                return;
            }
            Answer(peer);
        }
    }
    void Answer(Poco::Net::StreamSocket& peer)
    {
        try
        {
            peer.setReceiveTimeout(Poco::Timespan(5, 0));
            std::string data;
            char buf[4096];
            size_t end = std::string::npos;
            // One receive may bring part of a head, or a head with some of its body. Data is
            // collected until the blank line shows up, and what came after it stays in data for
            // the body loop.
            while ((end = data.find("\r\n\r\n")) == std::string::npos)
            {
                const int n = peer.receiveBytes(buf, sizeof buf);
                if (n <= 0)
                    return;
                data.append(buf, static_cast<size_t>(n));
            }
            // Keeps the line break after the last header but not the blank line. For "GET /
            // HTTP/1.1\r\nHost: a\r\n\r\n" end is 23, the head is the first 25 characters and a
            // body would start at 27. The kept break lets AsksForCompression match a header that
            // comes last.
            const std::string head = data.substr(0, end + 2);
            size_t length = 0;
            std::istringstream lines(head);
            // The name is matched in any letter case; 15 is the length of "Content-Length:", and
            // stoul skips the space before the number and stops at the carriage return. Without
            // the header the length stays 0 and no body is awaited.
            for (std::string line; std::getline(lines, line);)
                if (Poco::icompare(line, 0, 15, "Content-Length:") == 0)
                    length = std::stoul(line.substr(15));
            // Reads the whole body before answering: closing a socket with unread data can reset
            // the connection and cost the client its reply. With end 23 and a length of 10 it
            // reads until data holds 37 bytes.
            while (data.size() < end + 4 + length)
            {
                const int n = peer.receiveBytes(buf, sizeof buf);
                if (n <= 0)
                    break;
                data.append(buf, static_cast<size_t>(n));
            }
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n"
                                      "Content-Length: " +
                                      std::to_string(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body;
            peer.sendBytes(reply.data(), static_cast<int>(reply.size()));
            {
                // The head is stored only after the reply has gone out, so a client may be done
                // with its request while the list is still empty. Tests therefore call Await
                // before Heads.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_heads.push_back(head);
            }
            m_cv.notify_all();
            peer.shutdownSend();
        }
        catch (const std::exception&)
        {
        }
    }

    Poco::Net::ServerSocket m_socket;
    std::string m_body;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<std::string> m_heads;
};

// The header names of a head, in their order (the request line left out).
std::vector<std::string> Names(const std::string& head)
{
    // Only the first colon splits a line, so "Host: a:80" gives "Host". Letter case and repeated
    // names are kept, which makes a comparison of two results strict about order, spelling and
    // count.
    std::vector<std::string> names;
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
    {
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            names.push_back(line.substr(0, colon));
    }
    return names;
}

bool AsksForCompression(const std::string& head)
{
    // The leading line break ties the match to the start of a header line and the trailing one to
    // the end of its value, so "gzip" alone or "gzip, deflate" with a space does not pass.
    return head.find("\r\nAccept-Encoding: gzip,deflate\r\n") != std::string::npos;
}

// A game request as the app sends it: the user agent from the device, the form, the checksum.
bool PostGameRequest(const std::string& hostPort)
{
    // The API host is one static setting for the whole process, so the old value is put back once
    // Post returns; otherwise later requests would go to a listener that is gone.
    const std::string saved = Config::s_strApiHost;
    Config::s_strApiHost = hostPort;
    QVTemplate::server::CUserAPI api;
    QVTemplate::server::CQVServerCommunicatorPtr request = api.Register(0, false);
    request->SetRetryCount(0);
    request->Post();
    Config::s_strApiHost = saved;
    QVTemplate::server::CQVServerDataPtr data = request->GetServerData();
    return !data.isNull() && data->GetSuc();
}

// A room's socket that never connects: the test reports its failure the way a socket does once its
// own reconnects are used up, which starts the room lookup.
class DeadSocket : public QVFramework::IQVSocket
{
public:
    void OpenSocketChannel(const std::string&) override {}
    void Send(const std::string&) override {}
    void CloseSocketChannel() override {}
    void RegisterSocketHandler(QVFramework::IQVSocketHandler*) override {}
    void SetHeartBeatInterval(const long&) override {}
    void SetRetryMax(const unsigned short&) override {}
    void SetRetryInterval(const unsigned int&) override {}
};

class RoomEnd : public QVFramework::IQVChatClientHandler
{
public:
    void OnReceiveMessage(MessageParam&) override {}
    // The lock and the signal let this be called from another thread than the one waiting in
    // Await. Zero means no end yet, so only a non-zero error ends the wait early.
    void OnFailWithError(EQVChatClientError error, const long long&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_error = error;
        m_cv.notify_all();
    }
    void OnLoginComplete(const long long&) override {}
    void OnLogoutComplete(const long long&) override {}
    void OnReconnecting(const long long&) override {}
    // The room's end, waited for (bounded); 0 when it did not come.
    int Await()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait_for(lock, std::chrono::seconds(30), [this] { return m_error != 0; });
        return m_error;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_error = 0;
};

// The chat client's lookup of a joined room's server, through the app's shared HTTP client. The
// listener's answer names no room, so the client looks again and then ends the room.
void LookUpChatRoom(const std::string& hostPort)
{
    const long long room = 6000000001LL;
    // Declared outside the block so that it outlives the client, which is given its address in
    // JoinRoom.
    RoomEnd end;
    {
        QVFramework::CQVChatClient client("http://" + hostPort);
        client.SetSocketFactory([](const long long&) { return new DeadSocket(); });
        QVFramework::IQVChatClient::ChatroomInfoParam join;
        join.roomId = room;
        join.token = "tok";
        join.name = "Ann";
        join.uid = "7";
        join.host = "127.0.0.1";
        join.port = 1;
        client.JoinRoom(join, &end);
        client.OnFailWithError(QVFramework::IQVSocketHandler::eRetryExhausted, room);
        // Waiting inside the block keeps the client alive until the room has ended.
        EXPECT_EQ(end.Await(), QVFramework::IQVChatClientHandler::eRoomLookupFailed);
    }
}

class WireHeaders : public RoadTest
{
};

TEST_F(WireHeaders, EveryKindOfRequestAsksForCompressedAnswers)
{
    RawListener listener;
    const std::string at = listener.hostPort();
    struct Case
    {
        const char* name;
        std::function<void()> send;
        bool userAgent;
    } cases[] = {
        {"game", [&] { EXPECT_TRUE(PostGameRequest(at)) << "the compressed answer reads"; }, true},
        {"shop",
         [&] {
             const std::string saved = QVFramework::CQVShopServerApiUtils::GetServerApiHost();
             QVFramework::CQVShopServerApiUtils::SetServerApiHost(at);
             QVFramework::CQVShopServerApiUtils().ListProduct();
             QVFramework::CQVShopServerApiUtils::SetServerApiHost(saved);
         },
         true},
        {"notification",
         [&] {
             const std::string saved = QVFramework::CQVNotificationServerApiUtils::GetServerApiHost();
             QVFramework::CQVNotificationServerApiUtils::SetServerApiHost(at);
             QVFramework::CQVNotificationServerApiUtils* notices = new QVFramework::CQVNotificationServerApiUtils();
             notices->UploadDeviceTokenToGameServer();
             // The upload goes on after the call returns, so the listener must have the request
             // before the host is put back. The result is not checked here because the loop awaits
             // the same head again.
             listener.Await(1);
             QVFramework::CQVNotificationServerApiUtils::SetServerApiHost(saved);
             QVFramework::CQVNotificationServerApiUtils::WaitForReleased(10000);
             (void)notices; // releases itself once answered
         },
         false},
        {"cross-sell",
         [&] {
             QVFramework::XSEngineHelper helper;
             helper.sendRequestToServerWithType(-1, "http://" + at + "/xs/r/connect.php", "{}", nullptr);
             EXPECT_TRUE(helper.waitForLastRequest(10000));
         },
         true},
        {"picture",
         [&] {
             Poco::AutoPtr<QVTemplate::task::CDownloadImageTask> task(new QVTemplate::task::CDownloadImageTask(
                 QVTemplate::task::CAbstractTask::GenerateTaskId(), s_core->GetCoreManagerGroup(), nullptr,
                 "http://" + at + "/pictures/1.png"));
             task->Run();
         },
         false},
        {"chat lookup", [&] { LookUpChatRoom(at); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        listener.Clear();
        c.send();
        ASSERT_TRUE(listener.Await(1));
        const std::string head = listener.Heads().front();
        if (std::string(c.name) == "chat lookup")
        {
            EXPECT_EQ(head.rfind("POST /get_room_info.php ", 0), 0u) << head;
        }
        EXPECT_TRUE(AsksForCompression(head)) << head;
        EXPECT_EQ(head.find("\r\nUser-Agent: ") != std::string::npos, c.userAgent) << head;
    }
}

TEST_F(WireHeaders, TheForwarderHandsTheAppsHeadersOnInTheirOrder)
{
    RawListener listener;
    ASSERT_TRUE(PostGameRequest(listener.hostPort()));
    ASSERT_TRUE(listener.Await(1));
    // The direct request serves as the reference, so the test needs no fixed header list and
    // follows the app when its headers change.
    const std::string direct = listener.Heads().front();
    // Without this the first head below would still be the direct one, and the comparison would
    // set it against itself.
    listener.Clear();

    demo::DemoTap tap("http://" + listener.hostPort());
    EXPECT_TRUE(PostGameRequest(tap.hostPort())) << "the compressed answer reaches the app as it was sent";
    ASSERT_TRUE(listener.Await(1));
    const std::string forwarded = listener.Heads().front();
    EXPECT_TRUE(AsksForCompression(forwarded)) << forwarded;
    EXPECT_EQ(Names(forwarded), Names(direct)) << forwarded << "\n--- sent by the app:\n" << direct;
}

} // namespace
