// Socket messages from the test server's web socket, through the Java bridge and the socket
// proxy, to a JSON handler on the render thread, with the dispatcher's tick advanced as fast as
// the loop can go (our overhead, not the 0.3 s pacing).
#include "QVFramework/socket/CQVSocket.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CQVSocketHandler.h"
#include "QVTemplate/server/CQVSocketHandlerProxy.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "engine/base/Director.h"
#include "jvmharness/JvmHarness.h"
#include "testserver/WebSocketServer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace QVTemplate;

// Counts JSON members, not messages: size() of an object is its number of members, so one
// benchmark frame adds five. The benchmark waits on this total to know when its batch has arrived.
class CountingJsonHandler : public server::CQVSocketHandler
{
public:
    void OnReceiveMessage(Json::Value& message) override { received += message.size(); }
    void OnReceiveInvalidMessage(const std::string&) override {}
    void OnFailWithError(ESocketError, const long long&) override {}
    void OnConnectDidOpen(const long long&) override { opened = true; }
    size_t received = 0;
    bool opened = false;
};

// Holds both ends of the connection. The proxy is given the handler's address and the socket the
// proxy's, so the three must live equally long.
struct Rig
{
    testserver::WebSocketServer server;
    Poco::SharedPtr<manager::CMessageManager> messages{new manager::CMessageManager};
    CountingJsonHandler handler;
    std::unique_ptr<server::CQVSocketHandlerProxy> proxy;
    std::unique_ptr<QVFramework::CQVSocket> socket;
    bool ready = false;
};

// Moves the engine clock on by one dispatcher interval without sleeping, so queued work becomes
// due at once.
void Tick() { engine::Director::getInstance()->advance(task::GLDispatcher::kTickInterval); }

// Runs once and keeps the rig for the life of the process. If the JVM does not boot, the rig comes
// back with ready still false, and later calls return that same rig without another attempt.
Rig* Setup()
{
    static Rig* rig = [] {
        Rig* r = new Rig();
        std::string error;
        if (!jvmharness::Boot(error))
            return r;
        engine::Director::getInstance()->reset();
        task::GLDispatcher::sharedGLDispatcher()->Initialize();
        r->server.start();
        // The handler chain is complete before the channel is opened, so the open event has
        // somewhere to go.
        r->proxy.reset(new server::CQVSocketHandlerProxy(&r->handler, r->messages));
        r->socket.reset(new QVFramework::CQVSocket(1, false));
        r->socket->RegisterSocketHandler(r->proxy.get());
        r->socket->OpenSocketChannel(r->server.wsUrl());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The loop has to tick while it waits, since it is the ticks that deliver queued callbacks
        // such as the open event. It gives up after 10 seconds.
        while (!r->handler.opened && std::chrono::steady_clock::now() < deadline)
        {
            Tick();
            std::this_thread::yield();
        }
        // Both ends must agree: the client has seen the open event and the server lists a
        // connection, which the benchmark then takes with front().
        r->ready = r->handler.opened && !r->server.connections().empty();
        return r;
    }();
    return rig;
}

void BM_SocketMessagesToRenderThread(benchmark::State& state)
{
    Rig* rig = Setup();
    if (!rig->ready)
    {
        state.SkipWithError("no JVM or no web socket");
        return;
    }
    const int batch = static_cast<int>(state.range(0));
    const int connection = rig->server.connections().front();
    // Has five members: typ, txid, time, usr and msg. Adding or removing one means changing the
    // factor in target as well.
    const std::string frame = "{\"typ\":202,\"txid\":1,\"time\":1,\"usr\":\"bench\",\"msg\":\"hello there\"}";
    size_t total = 0;
    for (auto _ : state)
    {
        // The handler's count carries on across iterations, so the target is relative: with 1000
        // messages and 5000 members already counted, it is 10000.
        const size_t target = rig->handler.received + static_cast<size_t>(batch) * 5; // five members each
        // Sending on its own thread lets delivery overlap with it, as this thread must keep
        // ticking.
        std::thread sender([&] {
            for (int i = 0; i < batch; ++i)
                rig->server.send(connection, frame);
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The deadline ends the wait if some messages do not arrive.
        while (rig->handler.received < target && std::chrono::steady_clock::now() < deadline)
            Tick();
        // Joined before the iteration ends, because the lambda refers to locals of this function
        // and a joinable std::thread must not be destroyed.
        sender.join();
        total += static_cast<size_t>(batch);
    }
    state.SetItemsProcessed(static_cast<int64_t>(total));
}
BENCHMARK(BM_SocketMessagesToRenderThread)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
