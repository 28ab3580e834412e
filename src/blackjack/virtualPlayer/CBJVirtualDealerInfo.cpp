/*
 * Holds a shared hand and the decision reached on it, and tells from the decision alone whether
 * one was reached. SetCards only swaps the pointer, so the hand stays shared with the caller.
 */
#include "blackjack/virtualPlayer/CBJVirtualDealerInfo.h"

namespace blackjack {
namespace virtualPlayer {

CBJVirtualDealerInfo::CBJVirtualDealerInfo()
    : m_pCards(new storage::CBJCards()), m_eDecision(storage::EBJDecisionType_None)
{
}

CBJVirtualDealerInfo::~CBJVirtualDealerInfo() = default;

void CBJVirtualDealerInfo::SetCards(const Poco::SharedPtr<storage::CBJCards>& cards) { m_pCards = cards; }
Poco::SharedPtr<storage::CBJCards> CBJVirtualDealerInfo::GetCards() const { return m_pCards; }
Poco::SharedPtr<storage::CBJCards> CBJVirtualDealerInfo::GetCards() { return m_pCards; }
void CBJVirtualDealerInfo::SetDecision(const storage::EBJDecisionType& decision) { m_eDecision = decision; }
const storage::EBJDecisionType& CBJVirtualDealerInfo::GetDecision() const { return m_eDecision; }
storage::EBJDecisionType& CBJVirtualDealerInfo::GetDecision() { return m_eDecision; }

void CBJVirtualDealerInfo::ResetInformation()
{
    // SetCards may have stored null, hence the test. Clear empties the shared hand in place, so
    // other holders of the pointer lose the cards too.
    if (m_pCards)
        m_pCards->Clear();
    m_eDecision = storage::EBJDecisionType_None;
}

bool CBJVirtualDealerInfo::HasConclusion() const
{
    return m_eDecision != storage::EBJDecisionType_None;
}

} // namespace virtualPlayer
} // namespace blackjack
