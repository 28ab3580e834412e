// A table-socket message to the released transaction on the render thread: the carrier through the
// message manager, parsing and filing, the scheduler's release on its own thread and the delivery
// task. The render thread's queue is run directly, so the 0.3 s tick pacing is left out.
#include "blackjack/transaction/CBJTransactionManager.h"
#include "blackjack/transaction/IBJTransactionListener.h"
#include "QVFramework/socket/CQVSocket.h"
#include "QVFramework/socket/IQVSocketImpl.h"
#include "QVFramework/socket/IQVSocketImplHandler.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace blackjack::transaction;

class CountingListener : public IBJTransactionListener
{
public:
    void OnTableActionMsgReceived(CBJTransactionManager*, const std::vector<Poco::AutoPtr<CBJTableTransaction>>&,
                                  bool) override
    {
    }
    void OnTableTransactionReceived(CBJTransactionManager*, const std::vector<Poco::AutoPtr<CBJTransactionBase>>&,
                                    bool) override
    {
    }
    void OnGameActionMsgReceived(CBJTransactionManager*, const std::vector<Poco::AutoPtr<CBJGameTransaction>>& run,
                                 bool) override
    {
        released += static_cast<long long>(run.size());
    }
    void OnGameTransactionReceived(CBJTransactionManager*, const std::vector<Poco::AutoPtr<CBJTransactionBase>>&,
                                   bool) override
    {
    }
    void OnPlayerActionMsgReceived(CBJTransactionManager*, const std::vector<Poco::AutoPtr<CBJPlayerTransaction>>&,
                                   bool) override
    {
    }
    void OnTransactionConnectionFailed(CBJTransactionManager*, int) override {}
    void OnTransactionConnectionEstablised(CBJTransactionManager*) override {}
    void OnTransactionConnectionInitialized(CBJTransactionManager*) override {}
    void OnTransactionRetryFailed(CBJTransactionManager*) override {}
    long long released = 0;
};

// A connection that only hands its handler to the benchmark, which plays the socket's thread.
class HandBridge : public ::IQVSocketImpl
{
public:
    explicit HandBridge(QVFramework::IQVSocketImplHandler** slot) : m_slot(slot) {}
    void connect(const std::string&) override {}
    void send(const std::string&) override {}
    void close() override {}
    void registerCallBack(QVFramework::IQVSocketImplHandler* handler) override { *m_slot = handler; }

private:
    QVFramework::IQVSocketImplHandler** m_slot;
};

class NoQuery : public IBJMissingTransQuery
{
public:
    void ListGameTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>&, const long long&) override {}
    void ListPlayerTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>&, const long long&) override {}
};

std::string Frame(long long gtid)
{
    return "{\"msg_type\":\"send_game_txn\",\"gamble_id\":2,\"room_id\":3,\"table_id\":7001,\"game_id\":"
           "5000000001,\"game_txn\":[{\"gtid\":" +
           std::to_string(gtid) +
           ",\"pid\":1001,\"game_action\":{\"action\":\"hit\",\"hand\":0,\"cards\":[12]},"
           "\"sn_list\":[{\"pid\":1001,\"sn\":" +
           std::to_string(gtid) + "},{\"pid\":0,\"sn\":" + std::to_string(gtid) + "}]}]}";
}

void BM_SocketMessageToReleasedTransaction(benchmark::State& state)
{
    QVFramework::IQVSocketImplHandler* socketSide = nullptr;
    Poco::SharedPtr<QVTemplate::manager::CMessageManager> messages(new QVTemplate::manager::CMessageManager());
    CBJTransactionManager::Options options;
    options.messageManager = messages;
    options.query = new NoQuery();
    options.socketFactory = [&socketSide] { return new QVFramework::CQVSocket(1, false, new HandBridge(&socketSide)); };
    Poco::AutoPtr<CBJTransactionManager> manager(new CBJTransactionManager(1001, options));
    CountingListener listener;
    manager->SetTransactionListener(&listener);
    manager->StartListeningTransaction("127.0.0.1", 1);
    manager->StartNextGame(5000000001LL);
    auto* gl = QVTemplate::task::GLDispatcher::sharedGLDispatcher();

    long long gtid = 0;
    for (auto _ : state)
    {
        const std::string text = Frame(++gtid);
        const auto start = std::chrono::steady_clock::now();
        socketSide->OnReceiveMessage(text);
        while (listener.released < gtid)
        {
            if (gl->GetPendingCount() > 0)
                gl->DispatchATask(0.0f);
            else
                std::this_thread::yield();
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetItemsProcessed(state.iterations());
    manager->StopListeningTransaction();
    manager->Reset();
    manager->SetTransactionListener(nullptr);
    while (gl->GetPendingCount() > 0)
        gl->DispatchATask(0.0f);
}
BENCHMARK(BM_SocketMessageToReleasedTransaction)->UseManualTime();

} // namespace
