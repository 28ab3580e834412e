#pragma once

#include "blackjack/task/CBJRetryFailedEventGLTask.h"
#include "blackjack/task/TBJActionMsgReceivedEventGLTask.h"
#include "blackjack/transaction/model/CBJPlayerTransaction.h"
#include "blackjack/transaction/CBJTransSchedulerHelper.h"
#include "blackjack/transaction/CBJTransactionClock.h"
#include "blackjack/transaction/CBJTransactionQueue.h"
#include "blackjack/transaction/IBJTransactionSchedulerBase.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>
#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace blackjack {
namespace transaction {

// Turns one numbered stream into an exactly ordered one: releases strictly in id order, waits for
// a missing id, asks the server again, and reports when the retries are used up.
//
// The loop runs on a thread of its own rather than on a task worker: it never ends while a table
// is open, and a task queued behind it would never run. Each start runs a new loop with a wake
// event of its own; a loop that is still leaving when the next one starts sees that it is no
// longer the current one and leaves without touching anything. The scheduler joins its loops.
//
// Player streams (T = CBJPlayerTransaction) never end the table: when their retries are used up
// the failure is logged and the stream starts again from the transactions it holds.
template <class T>
class TBJTransactionScheduler : public IBJTransactionSchedulerBase, public QVTemplate::task::CAbstractTask
{
public:
    typedef Poco::AutoPtr<T> TPtr;
    typedef std::vector<TPtr> TranList;
    typedef Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> IdentityPtr;

    static constexpr int kMissingTimeout = 10000;
    static constexpr int kNormalTimeout = 30000;
    static constexpr int kPausedNormalTimeout = 180000;
    static constexpr int kRetryLimit = 4;
    // How long the scheduler waits for its loops to leave before it joins them.
    static constexpr long kLoopLeaveTimeoutMs = 5000;

    TBJTransactionScheduler(CBJTransactionManager* manager, const Poco::SharedPtr<Poco::Mutex>& sharedMutex,
                            const Poco::SharedPtr<IBJMissingTransQuery>& query = Poco::SharedPtr<IBJMissingTransQuery>(),
                            const Poco::SharedPtr<CBJTransactionClock>& clock = CBJTransactionClock::System())
        : QVTemplate::task::CAbstractTask(QVTemplate::task::CAbstractTask::GenerateTaskId()),
          m_pManager(manager),
          m_pListener(nullptr),
          m_bDeliveryOn(true),
          m_bQueued(false),
          m_bListening(false),
          m_iPauseCount(0),
          m_iRetryCount(0),
          m_llCurrentCatId(0),
          m_llLastReleasedId(0),
          m_spSharedMutex(sharedMutex),
          m_spClock(clock.isNull() ? CBJTransactionClock::System() : clock),
          m_llStopwatchMs(0),
          m_spIdentity(new QVTemplate::storage::CInGameIdentity(0, 0, 0, 0, Poco::SharedPtr<QVTemplate::storage::CInGamePlayer>())),
          m_spTransHelper(new CBJTransSchedulerHelper(sharedMutex, query)),
          m_bMissingMode(false),
          m_bNormalMode(false),
          m_iCurrentTimeout(kMissingTimeout),
          m_bQueriesMissing(true),
          m_llOwedId(0),
          m_bShownFromStatus(false),
          m_uLoopRound(0),
          m_iLoopsRunning(0)
    {
        m_spWake = m_spClock->CreateWakeEvent();
    }

    ~TBJTransactionScheduler() override
    {
        if (m_bListening)
            StopListeningGameTranQueue();
        // Every loop holds a reference until it has left, so none runs now; the last one may be
        // the thread that is destroying the scheduler.
        std::vector<std::thread> loops;
        {
            std::lock_guard<std::mutex> lock(m_loopMutex);
            loops.swap(m_vLoops);
        }
        for (std::thread& t : loops)
        {
            if (t.get_id() == std::this_thread::get_id())
                t.detach();
            else if (t.joinable())
                t.join();
        }
    }

    // IBJTransactionSchedulerBase
    IBJTransactionListener* GetListener() const override
    {
        Poco::Mutex::ScopedLock lock(const_cast<Poco::Mutex&>(*m_spSharedMutex));
        return m_pListener;
    }
    CBJTransactionManager* GetTranManager() const override { return m_pManager; }
    void release() override { QVTemplate::task::CAbstractTask::release(); }
    void duplicate() override { QVTemplate::task::CAbstractTask::duplicate(); }
    void SetIsTransactionQueued(const bool& queued) override
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        m_bQueued = queued;
    }

    virtual long long GetCurrentTranCatId() const
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        return m_llCurrentCatId;
    }
    virtual bool GetIsListeningGameTranQueue() const
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        return m_bListening;
    }

    // CAbstractTask: the loop.
    int Run() override
    {
        unsigned round = 0;
        Poco::SharedPtr<IBJWakeEvent> wake;
        {
            Poco::Mutex::ScopedLock lock(m_mutex);
            round = m_uLoopRound;
            wake = m_spWake;
        }
        return RunRound(round, wake);
    }
    void TaskCompeleted(int) override {}

    void SetListener(IBJTransactionListener* listener)
    {
        Poco::Mutex::ScopedLock lock(const_cast<Poco::Mutex&>(*m_spSharedMutex));
        m_pListener = listener;
    }
    void SetTranManager(CBJTransactionManager* manager) { m_pManager = manager; }

    void AddTransaction(const long long& categoryId, const TranList& list)
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        Poco::SharedPtr<CBJTransactionQueue> queue = GetTranQueue(categoryId);
        CBJTransactionQueue::TranList base;
        base.reserve(list.size());
        for (const TPtr& t : list)
        {
            if (t.isNull())
                continue;
            // A transaction of a gap the stream gave up on is released on its own when it comes;
            // taking it out of the skipped ids means a second copy is never released again.
            if (categoryId == m_llCurrentCatId && t->GetTranId() <= m_llLastReleasedId &&
                queue->FindTransaction(t->GetTranId()).isNull() && TakeSkipped(t->GetTranId()))
                m_lateRun.push_back(t);
            base.push_back(CBJTransactionBasePtr(const_cast<T*>(t.get()), true));
        }
        queue->AddTransactionList(base);
        m_iRetryCount = 0;
        if (!m_bDeliveryOn)
            m_bQueued = true;
        m_spWake->Set();
    }

    void StartListeningGameTranQueue()
    {
        JoinLeftLoops();
        unsigned round = 0;
        Poco::SharedPtr<IBJWakeEvent> wake;
        {
            Poco::Mutex::ScopedLock lock(m_mutex);
            if (m_bListening)
                return;
            // A new round with a fresh wake event: a loop of an earlier round that has not left
            // yet wakes on its own event, sees the round moved on and leaves.
            ++m_uLoopRound;
            m_spWake = m_spClock->CreateWakeEvent();
            m_bListening = true;
            // What was filed while stopped is released by the new loop at once.
            if (GetTranQueue(m_llCurrentCatId)->GetSize(m_llLastReleasedId + 1) > 0)
                m_spWake->Set();
            round = m_uLoopRound;
            wake = m_spWake;
        }
        duplicate();
        std::lock_guard<std::mutex> lock(m_loopMutex);
        ++m_iLoopsRunning;
        try
        {
            m_vLoops.emplace_back(&TBJTransactionScheduler::LoopThread, this, round, wake);
        }
        catch (std::exception& e)
        {
            QV_LOG_ERROR("TBJTransactionScheduler could not start its loop: %s", e.what());
            {
                Poco::Mutex::ScopedLock stateLock(m_mutex);
                m_bListening = false;
            }
            --m_iLoopsRunning;
            m_loopLeft.notify_all();
            release();
        }
    }

    void StopListeningGameTranQueue()
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        m_bListening = false;
        m_iPauseCount = 0;
        m_spWake->Set();
    }

    // True once no loop runs; waits at most `realTimeoutMs`.
    bool WaitLoopLeft(long realTimeoutMs)
    {
        std::unique_lock<std::mutex> lock(m_loopMutex);
        return m_loopLeft.wait_for(lock, std::chrono::milliseconds(realTimeoutMs), [this] { return m_iLoopsRunning == 0; });
    }

    // After a stop: waits for the loops to leave and joins their threads. False, with the
    // threads left to finish on their own, when a loop has not left within the time-out.
    bool JoinLoops(long realTimeoutMs = kLoopLeaveTimeoutMs)
    {
        if (!WaitLoopLeft(realTimeoutMs))
        {
            QV_LOG_ERROR("TBJTransactionScheduler loop did not leave within %ld ms", realTimeoutMs);
            return false;
        }
        JoinLeftLoops();
        return true;
    }

    int GetPauseCount() const
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        return m_iPauseCount;
    }
    bool GetIsDeliveryOn() const
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        return m_bDeliveryOn;
    }
    // A stream made while the others are paused starts paused as deep as they are.
    void SetPauseState(int pauseCount, bool deliveryOn)
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        m_iPauseCount = pauseCount;
        m_bDeliveryOn = deliveryOn;
    }

    void PauseFiringTransactionEvent()
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        ++m_iPauseCount;
        m_bDeliveryOn = false;
    }

    void ResumeFiringTransactionEvent()
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        --m_iPauseCount;
        if (m_iPauseCount <= 0)
        {
            m_bDeliveryOn = true;
            if (m_bListening && (GetTranQueue(m_llCurrentCatId)->GetSize(m_llLastReleasedId) > 0 || !m_lateRun.empty() ||
                                 m_llOwedId > m_llLastReleasedId))
                m_spWake->Set();
        }
    }

    void Reset()
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        QV_LOG_DEBUG("TBJTransactionScheduler Reset");
        m_bQueued = false;
        m_bMissingMode = false;
        m_bNormalMode = false;
        m_llLastReleasedId = 0;
        Poco::SharedPtr<CBJTransactionQueue> queue = GetTranQueue(m_llCurrentCatId);
        queue->Clear();
        // Player transaction ids never restart, so after a reset the next run starts at the
        // lowest id that arrives instead of waiting for id 1.
        if (IsPlayerStream())
            queue->RearmFirstRelease();
        m_llCurrentCatId = 0;
        m_iRetryCount = 0;
        m_mapSkipped.clear();
        m_lateRun.clear();
        m_llOwedId = 0;
        m_bShownFromStatus = false;
        m_spIdentity->SetGameId(0);
    }

    void SetCurrentTranCatId(const long long& id)
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        QV_LOG_DEBUG("SetCurrentTranCatId: %lld", id);
        if (id != m_llCurrentCatId)
        {
            m_llOwedId = 0;
            m_bShownFromStatus = false;
        }
        m_llCurrentCatId = id;
        m_spIdentity->SetGameId(id);
    }

    void SetInGameIdentity(int gambleId, int roomId, const long long& tableId)
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        m_spIdentity->SetGambleId(gambleId);
        m_spIdentity->SetRoomId(roomId);
        m_spIdentity->SetTableId(tableId);
    }

    void SetNormalMode(bool on)
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        m_bNormalMode = on;
    }

    // Off for a stream the server cannot be asked about (another player's).
    void SetQueriesMissing(bool on)
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        m_bQueriesMissing = on;
    }

    // Asks the server now for what follows the last released id: a refused request waits for a
    // transaction that has not come. The loop's own waits and retries go on as they were.
    void QueryMissingNow()
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        Query();
    }

    // The socket was down and is back: what it missed shows no gap until something later comes,
    // so the server is asked once for what follows the last released id. A player stream that has
    // released nothing yet has no place to ask from: its ids never restart, and from 0 the server
    // would send its whole history again. True when a query went out.
    bool QueryMissedWhileDown()
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        if (!m_bListening || !m_bQueriesMissing || (IsPlayerStream() && m_llLastReleasedId == 0) || HasNoPlace())
            return false;
        Query();
        return true;
    }

    // The table of game `categoryId` was shown from a game status asked apart from the stream: it
    // holds what the stream has brought of the game so far, but not at which id. Until the stream
    // releases something it has no place to ask from: from 0 the server would send the hand again.
    void SetShownFromStatus(const long long& categoryId)
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        if (categoryId == m_llCurrentCatId && m_llLastReleasedId == 0)
            m_bShownFromStatus = true;
    }

    // The stream owes transaction `id` of `categoryId`: a reply named it as the record of a move, or
    // the server has gone on to a later game. Until it is released the stream waits for it as for a
    // gap (asks after the missing wait, and so on), instead of counting on the frames that would show
    // the gap, which may never come.
    void ExpectTransaction(const long long& categoryId, const long long& id)
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        if (categoryId != m_llCurrentCatId || id <= m_llLastReleasedId || id <= m_llOwedId || HasNoPlace())
            return;
        m_llOwedId = id;
        // The loop takes it up at once and starts a full missing wait; while delivery is held the
        // next wake-up after the resume does.
        if (m_bDeliveryOn && !m_bMissingMode)
            m_spWake->Set();
    }

    bool GetTransaction(std::vector<Poco::AutoPtr<CBJGameTransaction>>& out, const long long& categoryId,
                        const long long& playerId, const long long& fromId, const long long& toId)
    {
        Poco::SharedPtr<CBJTransactionQueue> queue;
        {
            Poco::Mutex::ScopedLock lock(m_mutex);
            queue = GetTranQueue(categoryId);
        }
        CBJTransactionQueue::TranList range;
        if (!queue->FindTransaction(range, fromId, toId))
            return false;
        for (const CBJTransactionBasePtr& t : range)
        {
            if (t.isNull() || t->GetPlayerId() != playerId)
                continue;
            CBJGameTransaction* game = dynamic_cast<CBJGameTransaction*>(const_cast<CBJTransactionBase*>(t.get()));
            if (game)
                out.push_back(Poco::AutoPtr<CBJGameTransaction>(game, true));
        }
        return true;
    }

    Poco::SharedPtr<CBJTransactionQueue> GetTranQueue(const long long& categoryId)
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        Poco::SharedPtr<CBJTransactionQueue>& queue = m_mapQueues[categoryId];
        if (queue.isNull())
            queue = new CBJTransactionQueue();
        return queue;
    }

    // Read-only views for diagnostics and tests.
    long long GetLastReleasedId() const
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        return m_llLastReleasedId;
    }
    long long GetOwedId() const
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        return m_llOwedId;
    }
    int GetRetryCount() const
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        return m_iRetryCount;
    }
    bool GetIsMissingMode() const
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        return m_bMissingMode;
    }
    bool GetIsNormalMode() const
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        return m_bNormalMode;
    }
    bool GetIsQueued() const
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        return m_bQueued;
    }
    int GetCurrentTimeout() const
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        return m_iCurrentTimeout;
    }
    IdentityPtr GetInGameIdentity() const
    {
        Poco::Mutex::ScopedLock lock(m_mutex);
        return m_spIdentity;
    }
    Poco::SharedPtr<CBJTransSchedulerHelper> GetTransHelper() const { return m_spTransHelper; }

private:
    static bool IsPlayerStream() { return std::is_same<T, CBJPlayerTransaction>::value; }

    // The loop of one round, on its own wake event.
    int RunRound(unsigned round, Poco::SharedPtr<IBJWakeEvent> wake)
    {
        for (;;)
        {
            long timeout = -1;
            {
                Poco::Mutex::ScopedLock lock(m_mutex);
                if (!m_bListening || round != m_uLoopRound)
                    break;
                if (m_bMissingMode)
                {
                    m_llStopwatchMs = m_spClock->NowMs();
                    timeout = m_iCurrentTimeout;
                }
                else if (m_bNormalMode)
                    timeout = m_bDeliveryOn ? kNormalTimeout : kPausedNormalTimeout;
            }
            const bool signalled = wake->Wait(timeout);
            Poco::Mutex::ScopedLock lock(m_mutex);
            if (!m_bListening || round != m_uLoopRound)
                break;
            if (!signalled)
                OnTimeout();
            else if (!m_bDeliveryOn)
                m_bQueued = true;
            else
                CollectRun();
        }
        return 0;
    }

    void LoopThread(unsigned round, Poco::SharedPtr<IBJWakeEvent> wake)
    {
        try
        {
            RunRound(round, wake);
        }
        catch (Poco::Exception& e)
        {
            QV_LOG_ERROR("TBJTransactionScheduler loop failed: %s", e.displayText().c_str());
        }
        catch (std::exception& e)
        {
            QV_LOG_ERROR("TBJTransactionScheduler loop failed: %s", e.what());
        }
        catch (...)
        {
            QV_LOG_ERROR("TBJTransactionScheduler loop failed");
        }
        LoopLeft();
        release();
    }

    void LoopLeft()
    {
        std::lock_guard<std::mutex> lock(m_loopMutex);
        m_vLeft.push_back(std::this_thread::get_id());
        --m_iLoopsRunning;
        m_loopLeft.notify_all();
    }

    // Joins the threads of the loops that have left (they only give back their reference).
    void JoinLeftLoops()
    {
        std::vector<std::thread> left;
        {
            std::lock_guard<std::mutex> lock(m_loopMutex);
            for (auto it = m_vLoops.begin(); it != m_vLoops.end();)
            {
                if (std::find(m_vLeft.begin(), m_vLeft.end(), it->get_id()) != m_vLeft.end() &&
                    it->get_id() != std::this_thread::get_id())
                {
                    m_vLeft.erase(std::find(m_vLeft.begin(), m_vLeft.end(), it->get_id()));
                    left.push_back(std::move(*it));
                    it = m_vLoops.erase(it);
                }
                else
                    ++it;
            }
        }
        for (std::thread& t : left)
            t.join();
    }

    // Own mutex held.
    void OnTimeout()
    {
        if (!m_bMissingMode && !m_bNormalMode)
            return;
        QV_LOG_ERROR("TBJTransactionScheduler try wait failed: %s%sretry count: %d",
                     m_bMissingMode ? "missing transaction " : "", m_bNormalMode ? "normal timeout " : "",
                     m_iRetryCount);
        ++m_iRetryCount;
        if (m_iRetryCount > kRetryLimit)
        {
            if (IsPlayerStream())
            {
                RestartPlayerStream();
                return;
            }
            duplicate();
            QVTemplate::task::GLDispatcher::sharedGLDispatcher()->AddTask(
                new task::CBJRetryFailedEventGLTask(m_spTransHelper, this));
        }
        else
            Query();
    }

    // Own mutex held. Shown from a game status and nothing released since: the first frame that
    // comes starts the stream; there is no id to ask after.
    bool HasNoPlace() const { return m_bShownFromStatus && m_llLastReleasedId == 0; }

    void Query()
    {
        if (m_bQueriesMissing && !HasNoPlace())
            m_spTransHelper->QueryMissingTrans(m_llLastReleasedId, TPtr(), m_spIdentity);
    }

    // A player stream whose gap did not fill: give up on the gap, not on the table.
    void RestartPlayerStream()
    {
        Poco::SharedPtr<CBJTransactionQueue> queue = GetTranQueue(m_llCurrentCatId);
        CBJTransactionQueue::TranList held;
        queue->GetTransactionListWithLargerId(held, m_llLastReleasedId);
        QV_LOG_ERROR("TBJTransactionScheduler player stream gave up waiting after id %lld; %d held, restarting",
                     m_llLastReleasedId, static_cast<int>(held.size()));
        m_iRetryCount = 0;
        m_bMissingMode = false;
        m_iCurrentTimeout = kMissingTimeout;
        if (!held.empty())
        {
            const long long skippedTo = held.front()->GetTranId() - 1;
            if (skippedTo > m_llLastReleasedId)
                m_mapSkipped[m_llLastReleasedId + 1] = skippedTo;
            m_llLastReleasedId = skippedTo;
            m_spWake->Set();
        }
    }

    // Own mutex held. True when `id` lies in a gap the stream gave up on; the id leaves it.
    bool TakeSkipped(long long id)
    {
        auto it = m_mapSkipped.upper_bound(id);
        if (it == m_mapSkipped.begin())
            return false;
        --it;
        const long long from = it->first;
        const long long to = it->second;
        if (id > to)
            return false;
        m_mapSkipped.erase(it);
        if (from < id)
            m_mapSkipped[from] = id - 1;
        if (id < to)
            m_mapSkipped[id + 1] = to;
        return true;
    }

    // Own mutex held, delivery on.
    void CollectRun()
    {
        const bool lateReleased = ReleaseLateRun();
        Poco::SharedPtr<CBJTransactionQueue> queue = GetTranQueue(m_llCurrentCatId);
        long long next = m_llLastReleasedId;
        TranList run;
        for (CBJTransactionBasePtr t = queue->GetNextTransaction(next); !t.isNull(); t = queue->GetNextTransaction(next))
        {
            T* typed = dynamic_cast<T*>(const_cast<CBJTransactionBase*>(t.get()));
            if (!typed)
                break;
            run.push_back(TPtr(typed, true));
            next = t->GetTranId();
        }
        if (!run.empty())
        {
            m_llLastReleasedId = run.back()->GetTranId();
            const bool queued = m_bQueued;
            m_bQueued = false;
            duplicate();
            QVTemplate::task::GLDispatcher::sharedGLDispatcher()->AddTask(
                new task::TBJActionMsgReceivedEventGLTask<T>(m_spTransHelper, this, run, queued));
            if (Owes(*queue))
            {
                m_bMissingMode = true;
                m_iCurrentTimeout = kMissingTimeout;
            }
            else
                m_bMissingMode = false;
        }
        else if (Owes(*queue))
            UpdateTimeout();
        else
            m_bMissingMode = false;
        if (lateReleased && run.empty())
            m_bQueued = false;
    }

    // Own mutex held. Something above the last released id is filed, or was named as owed.
    bool Owes(const CBJTransactionQueue& queue) const
    {
        return queue.GetSize(m_llLastReleasedId + 1) > 0 || m_llOwedId > m_llLastReleasedId;
    }

    // Own mutex held, delivery on. The late transactions of skipped gaps, as one run in id order.
    bool ReleaseLateRun()
    {
        if (m_lateRun.empty())
            return false;
        TranList late;
        late.swap(m_lateRun);
        std::sort(late.begin(), late.end(), [](const TPtr& a, const TPtr& b) { return a->GetTranId() < b->GetTranId(); });
        duplicate();
        QVTemplate::task::GLDispatcher::sharedGLDispatcher()->AddTask(
            new task::TBJActionMsgReceivedEventGLTask<T>(m_spTransHelper, this, late, m_bQueued));
        return true;
    }

    void UpdateTimeout()
    {
        if (!m_bMissingMode)
        {
            m_bMissingMode = true;
            m_iCurrentTimeout = kMissingTimeout;
            return;
        }
        const long long elapsed = m_spClock->NowMs() - m_llStopwatchMs;
        if (elapsed < kMissingTimeout)
            m_iCurrentTimeout = static_cast<int>(static_cast<double>(kMissingTimeout) - static_cast<double>(elapsed));
        else
        {
            Query();
            m_iCurrentTimeout = kMissingTimeout;
        }
    }

    CBJTransactionManager* m_pManager;
    IBJTransactionListener* m_pListener;
    std::map<long long, Poco::SharedPtr<CBJTransactionQueue>> m_mapQueues;
    bool m_bDeliveryOn;
    bool m_bQueued;
    bool m_bListening;
    int m_iPauseCount;
    int m_iRetryCount;
    long long m_llCurrentCatId;
    long long m_llLastReleasedId;
    mutable Poco::SharedPtr<Poco::Mutex> m_spSharedMutex;
    mutable Poco::Mutex m_mutex;
    Poco::SharedPtr<CBJTransactionClock> m_spClock;
    Poco::SharedPtr<IBJWakeEvent> m_spWake;
    long long m_llStopwatchMs;
    IdentityPtr m_spIdentity;
    Poco::SharedPtr<CBJTransSchedulerHelper> m_spTransHelper;
    bool m_bMissingMode;
    bool m_bNormalMode;
    int m_iCurrentTimeout;
    bool m_bQueriesMissing;
    // The highest id the stream was told it owes (0: none).
    long long m_llOwedId;
    // The current game was shown from a game status before the stream released anything of it.
    bool m_bShownFromStatus;
    // Gaps a player stream gave up on (first id -> last id), and what came of them since.
    std::map<long long, long long> m_mapSkipped;
    TranList m_lateRun;

    // The round of the current loop; a loop of an older round leaves.
    unsigned m_uLoopRound;

    std::mutex m_loopMutex; // guards the loop threads and the count below
    std::condition_variable m_loopLeft;
    int m_iLoopsRunning;
    std::vector<std::thread> m_vLoops;
    std::vector<std::thread::id> m_vLeft;
};

} // namespace transaction
} // namespace blackjack
