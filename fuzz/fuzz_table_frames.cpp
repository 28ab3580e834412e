// Table-server frames through the whole receiving path: the socket, the transaction manager, the
// game, player and table queues and their schedulers, whose loops release runs to the render
// thread. Each line of the input is one frame; a leading byte advances the stream's clock by up to
// a minute, so gaps are asked for and given up. The stream is reset every so often, so what
// earlier inputs left behind stays bounded.
#include "blackjack/transaction/CBJTransactionClock.h"
#include "blackjack/transaction/CBJTransactionManager.h"
#include "blackjack/transaction/IBJMissingTransQuery.h"
#include "blackjack/transaction/IBJTransactionListener.h"
#include "QVFramework/socket/CQVSocket.h"
#include "QVFramework/socket/IQVSocketImpl.h"
#include "QVFramework/socket/IQVSocketImplHandler.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "engine/base/Director.h"
#include "support/Lines.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace blackjack::transaction;

namespace {

// Handed to the manager's constructor as its own player's id; one fixed value keeps a saved input
// meaning the same in each run.
const long long kOwnPlayer = 77;

// The far end of the socket, with no network behind it. Outgoing calls do nothing, and the handler
// the socket registers is kept so that frames can be fed in by calling OnReceiveMessage on it
// directly.
class SilentBridge : public IQVSocketImpl
{
public:
    void connect(const std::string&) override {}
    void send(const std::string&) override {}
    void close() override {}
    void registerCallBack(QVFramework::IQVSocketImplHandler* h) override { handler = h; }
    std::atomic<QVFramework::IQVSocketImplHandler*> handler{nullptr};
};

// Swallows requests for missing transactions, so no answer to them ever fills a gap; only later
// frames or the passing of clock time can move a queue on.
class NoQuery : public IBJMissingTransQuery
{
public:
    void ListGameTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>&, const long long&) override {}
    void ListPlayerTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>&, const long long&) override {}
};

// Counts what is released; touches every transaction it is handed.
class CountingListener : public IBJTransactionListener
{
public:
    void OnTableActionMsgReceived(CBJTransactionManager*, const std::vector<Poco::AutoPtr<CBJTableTransaction>>& run,
                                  bool) override
    {
        for (const auto& t : run)
            ids += t->GetTranId();
    }
    void OnTableTransactionReceived(CBJTransactionManager*, const std::vector<Poco::AutoPtr<CBJTransactionBase>>&,
                                    bool) override
    {
    }
    void OnGameActionMsgReceived(CBJTransactionManager*, const std::vector<Poco::AutoPtr<CBJGameTransaction>>& run,
                                 bool) override
    {
        for (const auto& t : run)
            ids += t->GetTranId() + static_cast<long long>(t->GetSNMap().size());
    }
    void OnGameTransactionReceived(CBJTransactionManager*, const std::vector<Poco::AutoPtr<CBJTransactionBase>>&,
                                   bool) override
    {
    }
    void OnPlayerActionMsgReceived(CBJTransactionManager*, const std::vector<Poco::AutoPtr<CBJPlayerTransaction>>& run,
                                   bool) override
    {
        for (const auto& t : run)
            ids += t->GetTranId();
    }
    void OnTransactionConnectionFailed(CBJTransactionManager*, int) override {}
    void OnTransactionConnectionEstablised(CBJTransactionManager*) override {}
    void OnTransactionConnectionInitialized(CBJTransactionManager*) override {}
    void OnTransactionRetryFailed(CBJTransactionManager*) override {}
    // Unsigned, so the running total of arbitrary ids wraps round instead of overflowing.
    unsigned long long ids = 0;
};

// Everything one table stream needs, kept together. The socket factory captures this, so the
// Stream must stay at one address for as long as the manager may ask for a socket.
struct Stream
{
    Stream()
    {
        QVTemplate::task::GLDispatcher::sharedGLDispatcher()->Initialize();
        // Time moves only when Advance is called, so waits depend on the input and not on how fast
        // the machine runs.
        clock = new CBJManualTransactionClock(0);
        CBJTransactionManager::Options options;
        options.messageManager = new QVTemplate::manager::CMessageManager();
        options.clock = clock;
        options.query = new NoQuery();
        options.socketFactory = [this] {
            // Remembered before the socket gets it, so bridge names the newest one whenever the
            // manager asks for another socket.
            bridge = new SilentBridge();
            return new QVFramework::CQVSocket(1, false, bridge);
        };
        manager = new CBJTransactionManager(kOwnPlayer, options);
        // Set before Open, so nothing can be released before there is a listener to take it.
        manager->SetTransactionListener(&listener);
        Open();
    }
    void Open()
    {
        manager->StartListeningTransaction("127.0.0.1", 9);
        // SilentBridge::connect does nothing and so never reports success; the open event is
        // raised by hand here, ahead of InitializeWS.
        if (bridge && bridge.load()->handler)
            bridge.load()->handler.load()->OnConnectDidOpen();
        manager->InitializeWS("token", 2, 3, 9);
        manager->StartNextGame(1);
    }
    // Plays the render thread on the calling thread, one tick at a time, until no task is pending.
    // The guard ends the loop after 1000 ticks if tasks keep queuing others.
    void Drain()
    {
        auto* dispatcher = QVTemplate::task::GLDispatcher::sharedGLDispatcher();
        for (int guard = 0; guard < 1000 && dispatcher->GetPendingCount() > 0; ++guard)
            engine::Director::getInstance()->advance(QVTemplate::task::GLDispatcher::kTickInterval);
    }

    Poco::SharedPtr<CBJManualTransactionClock> clock;
    Poco::AutoPtr<CBJTransactionManager> manager;
    std::atomic<SilentBridge*> bridge{nullptr};
    CountingListener listener;
    int uses = 0;
};

Stream* g_stream = nullptr;

// The schedulers' loops end before the process tears down what they use.
void StopStream()
{
    // Both stops come before the waits, as a loop that was never told to stop would use up its
    // whole 5000.
    g_stream->manager->StopListeningTransaction();
    g_stream->manager->StopListeningGameTranQueue();
    g_stream->manager->GetGameScheduler()->WaitLoopLeft(5000);
    g_stream->manager->GetOwnPlayerScheduler()->WaitLoopLeft(5000);
    g_stream->manager->GetTableScheduler()->WaitLoopLeft(5000);
}

Stream& TheStream()
{
    if (!g_stream)
    {
        g_stream = new Stream(); // lives for the process, as the table's stream would
        // Registered after the Stream is built: exit runs handlers and static destructors in
        // reverse order, so function-local statics completed by the constructor still exist when
        // StopStream runs.
        std::atexit(StopStream);
    }
    return *g_stream;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Stream& s = TheStream();
    // Calls 64, 128 and so on start afresh; the inputs between them build on each other's state.
    if (++s.uses % 64 == 0)
    {
        s.manager->StopListeningTransaction();
        s.manager->Reset();
        // Runs what the old stream had queued before the new one opens, so the two don't mix.
        s.Drain();
        s.Open();
    }
    // Read after a possible Open, which may have put a new bridge in place.
    SilentBridge* bridge = s.bridge.load();
    QVFramework::IQVSocketImplHandler* handler = bridge ? bridge->handler.load() : nullptr;
    if (!handler)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A one-byte input still delivers one empty frame, because ForEachLine calls back once for
    // empty text.
    fuzzsupport::ForEachLine(text, [&](const std::string& line) { handler->OnReceiveMessage(line); });
    s.clock->AwaitIdle(3, 1000);
    // Idle is awaited on both sides: first so the frames are taken in before time moves, then so
    // the loops can act on the new time. A byte of 4 advances the clock by 1000, 255 by 63750, and
    // 0 leaves it where it is.
    s.clock->Advance(static_cast<long long>(data[0]) * 250);
    s.clock->AwaitIdle(3, 1000);
    s.Drain();
    return 0;
}
