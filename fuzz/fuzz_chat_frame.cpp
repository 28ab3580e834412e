// Chat frames from the server: the parsers on their own, and the whole message path of a room
// (socket, then chat client, then handler) fed with the same bytes as consecutive frames. Any
// input must be parsed or refused without crashing, leaking or reading out of bounds.
#include "QVFramework/chat/CAPIManager.h"
#include "QVFramework/chat/CQVChatClient.h"
#include "QVFramework/socket/CQVSocket.h"
#include "support/Lines.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace QVFramework;

namespace {

const long long kRoom = 77;

// The socket's connection, played by the fuzzer: nothing leaves the process.
class SilentBridge : public IQVSocketImpl
{
public:
    void connect(const std::string&) override {}
    // The heartbeat timer and the client's dispatcher both send.
    void send(const std::string& text) override { sent += text.size(); }
    void close() override {}
    void registerCallBack(IQVSocketImplHandler* h) override { handler = h; }
    IQVSocketImplHandler* handler = nullptr;
    std::atomic<size_t> sent{0};
};

class CountingHandler : public IQVChatClientHandler
{
public:
    void OnReceiveMessage(MessageParam& m) override { bytes += m.message.size() + m.user.size(); }
    void OnFailWithError(EQVChatClientError, const long long&) override { ++failures; }
    void OnLoginComplete(const long long&) override { ++logins; }
    void OnLogoutComplete(const long long&) override {}
    void OnReconnecting(const long long&) override {}
    size_t bytes = 0;
    int failures = 0;
    int logins = 0;
};

std::atomic<SilentBridge*> g_bridge{nullptr};

CQVChatClient& Client()
{
    static CQVChatClient* client = [] {
        CQVChatClient* c = new CQVChatClient("http://127.0.0.1:1");
        c->SetSocketFactory([](const long long& rid) {
            SilentBridge* b = new SilentBridge();
            g_bridge = b;
            return new CQVSocket(rid, true, b);
        });
        return c;
    }();
    return *client;
}

void Feed(SilentBridge* bridge, const std::string& text)
{
    fuzzsupport::ForEachLine(text, [&](const std::string& line) { bridge->handler->OnReceiveMessage(line); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<CAPIManager::HistoryParam*> items;
    CAPIManager::DiassembleMessage(text, items);
    for (CAPIManager::HistoryParam* p : items)
    {
        p->DisplayTest();
        delete p;
    }
    bool isError = false;
    int code = 0;
    CAPIManager::GetMessageResultAndErrorCode(text, isError, code);
    CAPIManager::RoomInfoParam room;
    CAPIManager::DiassembleGetRoomInfo(text, room);

    // A room (fresh every so often, or when the last input ended it), then each line of the
    // input as one frame.
    static CountingHandler handler;
    static int uses = 0;
    SilentBridge* bridge = g_bridge.load();
    if (uses++ % 128 != 0 && bridge && bridge->handler && Client().HasRoom(kRoom))
    {
        Feed(bridge, text);
        return 0;
    }
    IQVChatClient::ChatroomInfoParam join;
    join.roomId = kRoom;
    join.name = "fuzz";
    join.uid = "u-fuzz";
    join.host = "127.0.0.1";
    join.port = 1;
    Client().JoinRoom(join, &handler);
    bridge = g_bridge.load();
    if (!bridge || !bridge->handler)
        return 0;
    bridge->handler->OnConnectDidOpen();
    Feed(bridge, text);
    return 0;
}
