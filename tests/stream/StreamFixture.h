/*
 * Declares the fixture and the recording doubles used by the tests in this directory. A test hands
 * the listener or query to the code under test, drives engine time through StreamTest, then
 * compares the recorded lists. The doubles hold plain values and shared references, so results can
 * be read after the callbacks have ended. Fixtures that derive from StreamTest have to call its
 * SetUp before their own work and its TearDown after it.
 */
#pragma once

#include "blackjack/transaction/model/CBJGameAction.h"
#include "blackjack/transaction/model/CBJGameTransaction.h"
#include "blackjack/transaction/model/CBJPlayerTransaction.h"
#include "blackjack/transaction/CBJTransactionClock.h"
#include "blackjack/transaction/IBJMissingTransQuery.h"
#include "blackjack/transaction/IBJTransactionListener.h"

#include "QVFramework/logging/QVLoggerUtil.h"

#include <gtest/gtest.h>

#include <Poco/Mutex.h>

#include <functional>
#include <string>
#include <vector>

namespace streamtest {

using namespace blackjack::transaction;

typedef std::vector<long long> Ids;

// One callback delivery. Keeping the boundaries lets a test tell one run of three ids from three
// runs of one.
struct Run
{
    std::string kind; // "game", "player", "table"
    Ids ids;
    bool queued;
    // Not owned; compare it, but do not rely on the manager still being alive.
    CBJTransactionManager* manager;
};

// Records what the stream tells the table, in the order the render thread hears it.
class RecordingListener : public IBJTransactionListener
{
public:
    void OnTableActionMsgReceived(CBJTransactionManager* m, const std::vector<Poco::AutoPtr<CBJTableTransaction>>& run,
                                  bool queued) override;
    // Deliberately empty, like its game counterpart below: transactions delivered through these
    // two callbacks do not show up in runs.
    void OnTableTransactionReceived(CBJTransactionManager*, const std::vector<Poco::AutoPtr<CBJTransactionBase>>&,
                                    bool) override
    {
    }
    void OnGameActionMsgReceived(CBJTransactionManager* m, const std::vector<Poco::AutoPtr<CBJGameTransaction>>& run,
                                 bool queued) override;
    void OnGameTransactionReceived(CBJTransactionManager*, const std::vector<Poco::AutoPtr<CBJTransactionBase>>&,
                                   bool) override
    {
    }
    void OnPlayerActionMsgReceived(CBJTransactionManager* m,
                                   const std::vector<Poco::AutoPtr<CBJPlayerTransaction>>& run, bool queued) override;
    void OnTransactionConnectionFailed(CBJTransactionManager*, int error) override;
    void OnTransactionConnectionEstablised(CBJTransactionManager*) override;
    void OnTransactionConnectionInitialized(CBJTransactionManager*) override;
    void OnTransactionRetryFailed(CBJTransactionManager*) override;

    std::vector<Run> runs;
    // Connection callbacks in arrival order, as text: "established", "initialized", "retry
    // failed", or "failed 5" for error 5.
    std::vector<std::string> events;
    int retryFailed = 0;
    // Affects game runs, player runs and the connection-failed callback; table runs and the other
    // connection callbacks do not throw.
    bool throwOnRun = false;
    // Optional hook, called after a game run or an established event has been recorded, so a test
    // can act from inside the callback.
    std::function<void()> onEvent;
    std::vector<Poco::AutoPtr<CBJGameTransaction>> gameTrans;
    std::vector<Poco::AutoPtr<CBJPlayerTransaction>> playerTrans;

    // Every released id of a kind, in delivery order.
    Ids Released(const std::string& kind) const;
};

// Stands in for the missing-transaction query: it notes what was asked for and sends nothing, so a
// test supplies any answer itself.
class RecordingQuery : public IBJMissingTransQuery
{
public:
    struct Call
    {
        std::string what;
        // The current id for a game query, the ptid for a player query.
        long long id;
        // Game id of the identity passed in, or -1 when that was null.
        long long gameId;
    };
    void ListGameTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity,
                       const long long& currentId) override;
    void ListPlayerTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity,
                         const long long& ptid) override;
    std::vector<Call> Calls() const;

private:
    // Mutable so that the const Calls() can lock it too.
    mutable Poco::Mutex m_mutex;
    std::vector<Call> m_calls;
};

// With the defaults the action has the Null type and the game id is 0, enough for tests that look
// only at ids and order.
Poco::AutoPtr<CBJGameTransaction> GameTran(long long id, long long pid = 0, EBJTransactionType type = EBJTransactionType_Null,
                                           long long gameId = 0);
std::vector<Poco::AutoPtr<CBJGameTransaction>> GameTrans(const Ids& ids, long long pid = 0);
std::vector<Poco::AutoPtr<CBJPlayerTransaction>> PlayerTrans(const Ids& ids, long long pid);

// Debug lines reach the log (and its capture) while it lives.
class ScopedDebugLog
{
public:
    ScopedDebugLog()
    {
        // SetLevel hands back the level it replaced. Restoring that value, not a fixed one, lets
        // nested scopes unwind correctly.
        m_previous = Logger()->SetLevel(QVFramework::IQVLogger::LOG_LEVEL_DEBUG);
    }
    ~ScopedDebugLog() { Logger()->SetLevel(m_previous); }

private:
    static QVFramework::IQVLogger* Logger()
    {
        return QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->GetQVLogger();
    }
    QVFramework::IQVLogger::ELogLevel m_previous;
};

// Engine frame loop and GL dispatcher for each test; the logger at error level with capture on.
class StreamTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs render-thread ticks until the GL queue is empty.
    void Drain();
    // Counts captured lines containing the text since SetUp cleared the log.
    int CountLog(const std::string& text) const;
};

} // namespace streamtest
