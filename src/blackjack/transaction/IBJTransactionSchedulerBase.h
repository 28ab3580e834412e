#pragma once

namespace blackjack {
namespace transaction {

class CBJTransactionManager;
class IBJTransactionListener;

// What the render-thread delivery tasks see of any scheduler.
class IBJTransactionSchedulerBase
{
public:
    virtual ~IBJTransactionSchedulerBase() {}
    virtual IBJTransactionListener* GetListener() const = 0;
    virtual CBJTransactionManager* GetTranManager() const = 0;
    virtual void release() = 0;
    virtual void SetIsTransactionQueued(const bool& queued) = 0;
};

} // namespace transaction
} // namespace blackjack
