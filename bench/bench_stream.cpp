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
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "PairTiming.h"

namespace {

using namespace blackjack::transaction;

// Counts the game transactions that reach the listener, which is how Transactions::One knows its
// frame has come through. The other callbacks are empty because the interface requires them and
// the frames sent here are game transactions.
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
        // Adds the length of the run and not 1, since several transactions may be released
        // together: a run of 3 counts as 3.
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
    // A running total that is not reset, compared with the id of the last frame sent.
    long long released = 0;
};

// A connection that only hands its handler to the benchmark, which plays the socket's thread.
class HandBridge : public ::IQVSocketImpl
{
public:
    explicit HandBridge(QVFramework::IQVSocketImplHandler** slot) : m_slot(slot) {}
    // Does nothing, so the address given to StartListeningTransaction is not contacted through
    // this bridge.
    void connect(const std::string&) override {}
    void send(const std::string&) override {}
    void close() override {}
    // Stores the handler in the owner's pointer, through which the benchmark then feeds in
    // messages as a socket would.
    void registerCallBack(QVFramework::IQVSocketImplHandler* handler) override { *m_slot = handler; }

private:
    // Points into the Transactions object and is not owned, so that object has to outlive the
    // registration.
    QVFramework::IQVSocketImplHandler** m_slot;
};

// Ignores requests for missing transactions. A gap in the ids would therefore not be filled from
// here, which is one reason the frames are numbered without gaps.
class NoQuery : public IBJMissingTransQuery
{
public:
    void ListGameTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>&, const long long&) override {}
    void ListPlayerTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>&, const long long&) override {}
};

// Builds one "hit" for player 1001. The id also serves as the serial number of both sn_list
// entries: for id 7, player 1001 and pid 0 both get sn 7. The player and game ids have to agree
// with those the Transactions constructor uses.
std::string Frame(long long gtid)
{
    return "{\"msg_type\":\"send_game_txn\",\"gamble_id\":2,\"room_id\":3,\"table_id\":7001,\"game_id\":"
           "5000000001,\"game_txn\":[{\"gtid\":" +
           std::to_string(gtid) +
           ",\"pid\":1001,\"game_action\":{\"action\":\"hit\",\"hand\":0,\"cards\":[12]},"
           "\"sn_list\":[{\"pid\":1001,\"sn\":" +
           std::to_string(gtid) + "},{\"pid\":0,\"sn\":" + std::to_string(gtid) + "}]}]}";
}

// The transaction manager on a hand-driven socket; the caller's thread plays the socket's thread
// and the render thread.
class Transactions
{
public:
    Transactions() : m_messages(new QVTemplate::manager::CMessageManager())
    {
        CBJTransactionManager::Options options;
        options.messageManager = m_messages;
        options.query = new NoQuery();
        // The factory captures this and hands out the address of m_socketSide, which is declared
        // before m_manager and so exists before the manager and outlives the member's own
        // reference to it.
        options.socketFactory = [this] { return new QVFramework::CQVSocket(1, false, new HandBridge(&m_socketSide)); };
        m_manager = new CBJTransactionManager(1001, options);
        // Set before listening starts, so that no release can go uncounted.
        m_manager->SetTransactionListener(&m_listener);
        m_manager->StartListeningTransaction("127.0.0.1", 1);
        // The same game id as in Frame, so the frames belong to the game being played.
        m_manager->StartNextGame(5000000001LL);
    }
    ~Transactions()
    {
        // Listening is stopped and the listener detached before the queue is drained. The
        // dispatcher is shared by the process, so tasks left in it could otherwise run in a later
        // benchmark when this object is gone.
        m_manager->StopListeningTransaction();
        m_manager->Reset();
        m_manager->SetTransactionListener(nullptr);
        Drain();
    }
    Transactions(const Transactions&) = delete;
    Transactions& operator=(const Transactions&) = delete;

    // One frame in, until its transaction is released to the listener.
    bool One()
    {
        // Stays null until a bridge has registered its handler, and without it there is nowhere to
        // deliver the frame.
        if (!m_socketSide)
            return false;
        // Ids start at 1 and rise by one per call, so the total released equals m_gtid once
        // everything sent has arrived.
        const std::string text = Frame(++m_gtid);
        m_socketSide->OnReceiveMessage(text);
        auto* gl = QVTemplate::task::GLDispatcher::sharedGLDispatcher();
        // On the third call m_gtid is 3 and the loop runs until the third transaction is counted.
        // There is no time limit: the loop relies on each frame leading to one release.
        while (m_listener.released < m_gtid)
        {
            // Delivery is a task in this queue, so the waiting thread has to run it itself. With
            // nothing queued it yields, to let the scheduler's thread get on with the release.
            if (gl->GetPendingCount() > 0)
                gl->DispatchATask(0.0f);
            else
                std::this_thread::yield();
        }
        return true;
    }

private:
    static void Drain()
    {
        auto* gl = QVTemplate::task::GLDispatcher::sharedGLDispatcher();
        // The count is read again after each task, so tasks queued by other tasks are run as well.
        while (gl->GetPendingCount() > 0)
            gl->DispatchATask(0.0f);
    }

    QVFramework::IQVSocketImplHandler* m_socketSide = nullptr;
    Poco::SharedPtr<QVTemplate::manager::CMessageManager> m_messages;
    CountingListener m_listener;
    // Declared after the listener and the message manager, so this reference is dropped before
    // they are destroyed.
    Poco::AutoPtr<CBJTransactionManager> m_manager;
    long long m_gtid = 0;
};

// The floor: the same frame handed to a worker thread through a locked queue and handed back
// through a second one that the caller polls the same way, with no parsing or filing.
class BareHandOff
{
public:
    BareHandOff() : m_worker([this] { Work(); }) {}
    ~BareHandOff()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set under the lock so that the worker cannot miss it between testing its condition
            // and going to sleep. The join then ensures that the thread has left before the
            // members go.
            m_stop = true;
        }
        m_wake.notify_one();
        m_worker.join();
    }
    BareHandOff(const BareHandOff&) = delete;
    BareHandOff& operator=(const BareHandOff&) = delete;

    bool One()
    {
        // The frame is built here as well, so both sides of the pair carry the cost of formatting
        // it.
        std::string text = Frame(++m_gtid);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_in.push_back(std::move(text));
        }
        // Called after the lock is released, so the woken worker does not run straight into a held
        // mutex.
        m_wake.notify_one();
        for (;;)
        {
            {
                // The way back has its own mutex, so this polling does not compete for the one the
                // worker sleeps on.
                std::lock_guard<std::mutex> lock(m_outMutex);
                if (!m_out.empty())
                {
                    const bool ok = !m_out.front().empty();
                    m_out.pop_front();
                    return ok;
                }
            }
            std::this_thread::yield();
        }
    }

private:
    void Work()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;)
        {
            // The condition guards against spurious wake-ups and against a frame queued before the
            // wait began. Stopping takes precedence, so text still queued at that moment is
            // dropped.
            m_wake.wait(lock, [this] { return m_stop || !m_in.empty(); });
            if (m_stop)
                return;
            std::string text = std::move(m_in.front());
            m_in.pop_front();
            // Released before m_outMutex is taken, so the worker does not hold both locks at once.
            lock.unlock();
            {
                std::lock_guard<std::mutex> out(m_outMutex);
                m_out.push_back(std::move(text));
            }
            lock.lock();
        }
    }

    std::mutex m_mutex, m_outMutex;
    std::condition_variable m_wake;
    std::deque<std::string> m_in, m_out;
    bool m_stop = false;
    long long m_gtid = 0;
    // Declared last because the thread starts in the constructor and uses the mutexes, queues and
    // flag at once.
    std::thread m_worker;
};

void BM_SocketMessageToReleasedTransaction(benchmark::State& state)
{
    Transactions path;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        if (!path.One())
        {
            state.SkipWithError("no socket");
            break;
        }
        // Only the passage of the frame is timed. Building the Transactions object comes before
        // the loop and is left out.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SocketMessageToReleasedTransaction)->UseManualTime();

void BM_PairSocketMessageVsBareHandOff(benchmark::State& state)
{
    Transactions path;
    BareHandOff floor;
    benchpair::Run(
        state, [&] { return path.One(); }, [&] { return floor.One(); });
}
BENCHMARK(BM_PairSocketMessageVsBareHandOff)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
