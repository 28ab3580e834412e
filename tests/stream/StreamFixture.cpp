/*
 * Shared support for the stream, task and timer tests. Before the first test a global environment
 * installs one quiet logger; each test then resets the engine, initializes the GL dispatcher and
 * clears the captured log. The listener and query doubles turn callbacks into plain values that a
 * test can compare, and the builder functions make the transactions that are fed in. Work queued
 * for the render thread runs when a test advances the engine, which Drain does until nothing is
 * pending.
 */
#include "StreamFixture.h"

#include "QVFramework/logging/CConsoleLogger.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "android/ConsoleLog.h"
#include "engine/base/Director.h"

#include <stdexcept>

namespace streamtest {

namespace {

// GoogleTest runs this SetUp before the first test, so every test shares the logger installed
// here. A test that needs debug lines raises the level for a while with ScopedDebugLog.
class LoggerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        auto* logger = new QVFramework::CConsoleLogger(false);
        logger->SetLevel(QVFramework::IQVLogger::LOG_LEVEL_ERROR);
        QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->SetQVLogger(logger);
        android::LogCapture::SetEcho(false);
        android::LogCapture::Enable(true);
    }
};

// The comma expression makes the registration run during static initialization, before the tests
// start, and yields true just to give the constant a value. GoogleTest takes ownership of the
// environment and deletes it.
const bool s_registered = (::testing::AddGlobalTestEnvironment(new LoggerEnvironment), true);

template <class T> Ids IdsOf(const std::vector<Poco::AutoPtr<T>>& run)
{
    Ids ids;
    for (const auto& t : run)
        ids.push_back(t->GetTranId());
    return ids;
}

} // namespace

void RecordingListener::OnTableActionMsgReceived(CBJTransactionManager* m,
                                                 const std::vector<Poco::AutoPtr<CBJTableTransaction>>& run, bool queued)
{
    // The manager is kept as a bare pointer, good for checking who made the call but not for
    // keeping it alive.
    runs.push_back(Run{"table", IdsOf(run), queued, m});
}

void RecordingListener::OnGameActionMsgReceived(CBJTransactionManager* m,
                                                const std::vector<Poco::AutoPtr<CBJGameTransaction>>& run, bool queued)
{
    runs.push_back(Run{"game", IdsOf(run), queued, m});
    // Copying the AutoPtrs shares ownership, so a test can still inspect the transactions after
    // the callback returns.
    gameTrans.insert(gameTrans.end(), run.begin(), run.end());
    if (onEvent)
        onEvent();
    // Throwing comes last, so a run that makes the listener fail is still recorded and onEvent has
    // already run.
    if (throwOnRun)
        throw std::runtime_error("listener failed");
}

void RecordingListener::OnPlayerActionMsgReceived(CBJTransactionManager* m,
                                                  const std::vector<Poco::AutoPtr<CBJPlayerTransaction>>& run,
                                                  bool queued)
{
    runs.push_back(Run{"player", IdsOf(run), queued, m});
    playerTrans.insert(playerTrans.end(), run.begin(), run.end());
    if (throwOnRun)
        throw std::runtime_error("listener failed");
}

void RecordingListener::OnTransactionConnectionFailed(CBJTransactionManager*, int error)
{
    events.push_back("failed " + std::to_string(error));
    if (throwOnRun)
        throw std::runtime_error("listener failed");
}

void RecordingListener::OnTransactionConnectionEstablised(CBJTransactionManager*)
{
    events.push_back("established");
    if (onEvent)
        onEvent();
}

void RecordingListener::OnTransactionConnectionInitialized(CBJTransactionManager*)
{
    events.push_back("initialized");
}

void RecordingListener::OnTransactionRetryFailed(CBJTransactionManager*)
{
    ++retryFailed;
    events.push_back("retry failed");
}

// Joins the runs of one kind and drops their boundaries: game {1, 2}, player {7}, game {3} gives
// {1, 2, 3} for "game". An unknown kind gives an empty list.
Ids RecordingListener::Released(const std::string& kind) const
{
    Ids all;
    for (const Run& r : runs)
        if (r.kind == kind)
            all.insert(all.end(), r.ids.begin(), r.ids.end());
    return all;
}

void RecordingQuery::ListGameTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity,
                                   const long long& currentId)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // A null identity is recorded as game id -1, which keeps it distinct from an identity whose
    // game id is 0.
    m_calls.push_back(Call{"list_game_txn", currentId, identity.isNull() ? -1 : identity->GetGameId()});
}

void RecordingQuery::ListPlayerTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity,
                                     const long long& ptid)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    m_calls.push_back(Call{"list_player_txn", ptid, identity.isNull() ? -1 : identity->GetGameId()});
}

std::vector<RecordingQuery::Call> RecordingQuery::Calls() const
{
    // The copy is made while the lock is held, so the caller can walk it while further queries
    // arrive.
    Poco::Mutex::ScopedLock lock(m_mutex);
    return m_calls;
}

Poco::AutoPtr<CBJGameTransaction> GameTran(long long id, long long pid, EBJTransactionType type, long long gameId)
{
    Poco::AutoPtr<CBJGameTransaction> t(new CBJGameTransaction());
    t->SetTranId(id);
    t->SetPlayerId(pid);
    t->SetGameId(gameId);
    Poco::AutoPtr<CBJGameAction> action(new CBJGameAction());
    action->SetTranType(type);
    // The true flag adds a reference. The local AutoPtr releases its own reference on return, so
    // without the flag both pointers would release the same one.
    t->SetAction(CBJTransactionBase::ActionPtr(action.get(), true));
    return t;
}

std::vector<Poco::AutoPtr<CBJGameTransaction>> GameTrans(const Ids& ids, long long pid)
{
    // Order and duplicates in ids are kept as given, so a test can build gaps, repeats or ids out
    // of order.
    std::vector<Poco::AutoPtr<CBJGameTransaction>> list;
    for (long long id : ids)
        list.push_back(GameTran(id, pid));
    return list;
}

std::vector<Poco::AutoPtr<CBJPlayerTransaction>> PlayerTrans(const Ids& ids, long long pid)
{
    std::vector<Poco::AutoPtr<CBJPlayerTransaction>> list;
    for (long long id : ids)
    {
        Poco::AutoPtr<CBJPlayerTransaction> t(new CBJPlayerTransaction());
        t->SetTranId(id);
        t->SetPlayerId(pid);
        list.push_back(t);
    }
    return list;
}

void StreamTest::SetUp()
{
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->setAnimationInterval(1.0 / 60.0);
    QVTemplate::task::GLDispatcher::sharedGLDispatcher()->Initialize();
    // Cleared last, so lines from earlier tests or from this setup do not enter CountLog.
    android::LogCapture::Clear();
}

void StreamTest::TearDown()
{
    // Queued tasks run before the engine is reset, so they do not carry over into the next test.
    Drain();
    engine::Director::getInstance()->reset();
}

void StreamTest::Drain()
{
    auto* dispatcher = QVTemplate::task::GLDispatcher::sharedGLDispatcher();
    // The cap stops a task that keeps queueing itself from hanging the test; after 10000 ticks the
    // loop ends quietly even if work is still pending.
    for (int guard = 0; guard < 10000 && dispatcher->GetPendingCount() > 0; ++guard)
        engine::Director::getInstance()->advance(QVTemplate::task::GLDispatcher::kTickInterval);
}

int StreamTest::CountLog(const std::string& text) const
{
    int n = 0;
    // Counts matching lines, not matches: a line holding the text twice adds one.
    for (const std::string& line : android::LogCapture::Lines())
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

} // namespace streamtest
