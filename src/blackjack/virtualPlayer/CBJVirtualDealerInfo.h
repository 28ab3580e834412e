/*
 * Declares the working state behind one dealer decision: EBJDecisionType_None means still open,
 * and ResetInformation brings a used object back to that state.
 */
#pragma once
#include "blackjack/storage/CBJCards.h"
#include "blackjack/storage/EBJDecisionType.h"

#include <Poco/SharedPtr.h>

namespace blackjack {
namespace virtualPlayer {

// What the virtual dealer works on: the hand and the decision reached.
class CBJVirtualDealerInfo
{
public:
    CBJVirtualDealerInfo();
    virtual ~CBJVirtualDealerInfo();

    virtual void SetCards(const Poco::SharedPtr<storage::CBJCards>& cards);
    virtual Poco::SharedPtr<storage::CBJCards> GetCards() const;
    virtual Poco::SharedPtr<storage::CBJCards> GetCards();
    virtual void SetDecision(const storage::EBJDecisionType& decision);
    virtual const storage::EBJDecisionType& GetDecision() const;
    // Gives write access to the stored decision, so a caller can change it without SetDecision.
    virtual storage::EBJDecisionType& GetDecision();

    void ResetInformation();
    bool HasConclusion() const;

private:
    // Shared with whoever passed the hand in; may be null.
    Poco::SharedPtr<storage::CBJCards> m_pCards;
    storage::EBJDecisionType m_eDecision;
};

} // namespace virtualPlayer
} // namespace blackjack
