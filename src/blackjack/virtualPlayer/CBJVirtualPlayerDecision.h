/*
 * Declares a reference-counted answer object that Poco::AutoPtr can hold, so the code that decides
 * and the code that reads the answer can share one instance.
 */
#pragma once

#include "blackjack/storage/EBJDecisionType.h"

#include <Poco/Mutex.h>

namespace blackjack {
namespace virtualPlayer {

// The virtual player's answer to one question, with the think-time class before it is shown.
class CBJVirtualPlayerDecision
{
public:
    CBJVirtualPlayerDecision();
    virtual ~CBJVirtualPlayerDecision();
    // A copy would duplicate the reference count along with the values, so copying is ruled out.
    CBJVirtualPlayerDecision(const CBJVirtualPlayerDecision&) = delete;
    CBJVirtualPlayerDecision& operator=(const CBJVirtualPlayerDecision&) = delete;

    virtual void SetDecision(const storage::EBJDecisionType& decision);
    virtual const storage::EBJDecisionType& GetDecision() const;
    virtual storage::EBJDecisionType& GetDecision();
    virtual void SetDecisionTime(const storage::EBJDecisionTimeType& time);
    virtual const storage::EBJDecisionTimeType& GetDecisionTime() const;
    virtual storage::EBJDecisionTimeType& GetDecisionTime();

    void duplicate();
    // May delete the object; the caller must not touch it afterwards.
    void release();

private:
    storage::EBJDecisionType m_eDecision;
    storage::EBJDecisionTimeType m_eDecisionTime;
    int m_iRefCount;
    Poco::Mutex m_refMutex;
};

} // namespace virtualPlayer
} // namespace blackjack
