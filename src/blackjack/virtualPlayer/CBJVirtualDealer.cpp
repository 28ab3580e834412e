/*
 * Chooses the dealer's action for a hand. ThinkAction clears the last decision and tries its rules
 * in order: 21, then 15 or less, then 17 or more, the later ones only while m_pInfo has no
 * conclusion. Draw turns percentages into a decision, and the result travels through m_pInfo,
 * which EndTheGame resets.
 */
#include "blackjack/virtualPlayer/CBJVirtualDealer.h"

#include <cstdlib>

namespace blackjack {
namespace virtualPlayer {

using storage::EBJDecisionType;

CBJVirtualDealer::CBJVirtualDealer() : m_pInfo(new CBJVirtualDealerInfo()) {}
CBJVirtualDealer::~CBJVirtualDealer() = default;

void CBJVirtualDealer::SetCards(const Poco::SharedPtr<storage::CBJCards>& cards) { m_pCards = cards; }
Poco::SharedPtr<storage::CBJCards> CBJVirtualDealer::GetCards() const { return m_pCards; }
Poco::SharedPtr<storage::CBJCards> CBJVirtualDealer::GetCards() { return m_pCards; }

int CBJVirtualDealer::GetRandomNumber(int n)
{
    // A range of zero or less gives 1 and avoids a division by zero; otherwise the result runs
    // from 1 to n, both included.
    if (n <= 0)
        return 1;
    return static_cast<int>(lrand48() % n) + 1;
}

void CBJVirtualDealer::Draw(int hitPercent, int standPercent)
{
    if (hitPercent + standPercent != 100)
        m_pInfo->SetDecision(storage::EBJDecisionType_InvalidTable);
    const int r = GetRandomNumber(100);
    // With r from 1 to 100, a hitPercent of 100 always hits and 0 never does; 30 would hit on 1 to
    // 30.
    m_pInfo->SetDecision(r <= hitPercent ? storage::EBJDecisionType_Hit : storage::EBJDecisionType_Stand);
}

EBJDecisionType CBJVirtualDealer::ThinkAction(const Poco::SharedPtr<storage::CBJCards>& handIn)
{
    Poco::SharedPtr<storage::CBJCards> hand = handIn;
    m_pCards = hand;
    // Cleared before the null test, so a null hand returns None and not the previous answer.
    m_pInfo->SetDecision(storage::EBJDecisionType_None);
    m_pInfo->SetCards(hand);
    if (hand.isNull())
        return m_pInfo->GetDecision();

    const int soft = hand->GetSecondCombinationValue();
    if (soft == 21)
    {
        Poco::SharedPtr<storage::CBJCard> first = hand->GetFirstCard();
        const bool firstIsAce = first && first->GetCardValue() == storage::EBJCardValue_Ace;
        if (!firstIsAce && hand->GetSizeOfDeck() <= 2)
        {
            // The hand is shared with the caller, so the mark appears on the caller's cards too.
            hand->SetIsBlackJack(true);
            m_pInfo->SetDecision(storage::EBJDecisionType_BlackJack);
        }
        else
        {
            m_pInfo->SetDecision(storage::EBJDecisionType_Stand);
        }
    }
    if (!m_pInfo->HasConclusion() && soft <= 15)
        Draw(100, 0);
    if (!m_pInfo->HasConclusion() && soft >= 17)
        Draw(0, 100);
    // A soft 16 matches no rule and stays undecided.
    return m_pInfo->GetDecision();
}

void CBJVirtualDealer::EndTheGame()
{
    m_pInfo->ResetInformation();
}

} // namespace virtualPlayer
} // namespace blackjack
