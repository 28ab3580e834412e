/*
 * Defines the callbacks through which a table's transaction streams and its connection report to
 * their user. Transactions arrive as runs of shared pointers, and `queued` marks those held back
 * while delivery was paused. Each callback also names the manager it concerns.
 */
#pragma once

#include "blackjack/transaction/model/CBJGameTransaction.h"
#include "blackjack/transaction/model/CBJPlayerTransaction.h"
#include "blackjack/transaction/model/CBJTableTransaction.h"
#include "blackjack/transaction/model/CBJTransactionBase.h"

#include <Poco/AutoPtr.h>

#include <vector>

namespace blackjack {
namespace transaction {

class CBJTransactionManager;

// Receives every event of the table's transaction stream, always on the render thread.
class IBJTransactionListener
{
public:
    virtual ~IBJTransactionListener() {}
    virtual void OnTableActionMsgReceived(CBJTransactionManager* manager,
                                          const std::vector<Poco::AutoPtr<CBJTableTransaction>>& run, bool queued) = 0;
    virtual void OnTableTransactionReceived(CBJTransactionManager* manager,
                                            const std::vector<Poco::AutoPtr<CBJTransactionBase>>& list, bool queued) = 0;
    virtual void OnGameActionMsgReceived(CBJTransactionManager* manager,
                                         const std::vector<Poco::AutoPtr<CBJGameTransaction>>& run, bool queued) = 0;
    virtual void OnGameTransactionReceived(CBJTransactionManager* manager,
                                           const std::vector<Poco::AutoPtr<CBJTransactionBase>>& list, bool queued) = 0;
    // Ids can step back between runs: a player stream that gave up on the gap 5 to 7 and went on
    // from 8 still delivers 6 if it comes later.
    virtual void OnPlayerActionMsgReceived(CBJTransactionManager* manager,
                                           const std::vector<Poco::AutoPtr<CBJPlayerTransaction>>& run, bool queued) = 0;
    virtual void OnTransactionConnectionFailed(CBJTransactionManager* manager, int error) = 0;
    virtual void OnTransactionConnectionEstablised(CBJTransactionManager* manager) = 0;
    virtual void OnTransactionConnectionInitialized(CBJTransactionManager* manager) = 0;
    // Concerns game and table streams, whose scheduler gives up at the fifth time-out with nothing
    // filed in between; a player stream restarts instead.
    virtual void OnTransactionRetryFailed(CBJTransactionManager* manager) = 0;
};

} // namespace transaction
} // namespace blackjack
