/*
 * Stores a decision with its think time and counts its own references, so that the object deletes
 * itself on the last release. Poco::AutoPtr drives duplicate and release.
 */
#include "blackjack/virtualPlayer/CBJVirtualPlayerDecision.h"

namespace blackjack {
namespace virtualPlayer {

// The count starts at 1 for the creator; an AutoPtr built from the raw pointer takes over that
// reference without calling duplicate.
CBJVirtualPlayerDecision::CBJVirtualPlayerDecision()
    : m_eDecision(storage::EBJDecisionType_None), m_eDecisionTime(storage::EBJDecisionTimeType_Short), m_iRefCount(1)
{
}

CBJVirtualPlayerDecision::~CBJVirtualPlayerDecision() {}

void CBJVirtualPlayerDecision::SetDecision(const storage::EBJDecisionType& decision) { m_eDecision = decision; }
const storage::EBJDecisionType& CBJVirtualPlayerDecision::GetDecision() const { return m_eDecision; }
storage::EBJDecisionType& CBJVirtualPlayerDecision::GetDecision() { return m_eDecision; }
void CBJVirtualPlayerDecision::SetDecisionTime(const storage::EBJDecisionTimeType& time) { m_eDecisionTime = time; }
const storage::EBJDecisionTimeType& CBJVirtualPlayerDecision::GetDecisionTime() const { return m_eDecisionTime; }
storage::EBJDecisionTimeType& CBJVirtualPlayerDecision::GetDecisionTime() { return m_eDecisionTime; }

void CBJVirtualPlayerDecision::duplicate()
{
    Poco::Mutex::ScopedLock lock(m_refMutex);
    ++m_iRefCount;
}

void CBJVirtualPlayerDecision::release()
{
    // The count is copied out so that the lock is gone before delete destroys the mutex it holds.
    int left;
    {
        Poco::Mutex::ScopedLock lock(m_refMutex);
        left = --m_iRefCount;
    }
    if (left == 0)
        delete this;
}

} // namespace virtualPlayer
} // namespace blackjack
