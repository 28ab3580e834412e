/*
 * Declares a hand that caches its totals and its first two cards beside the card list, and that
 * can be filled from JSON. Add, insert, remove and flip keep those cached values in step with the
 * list. The bet and the three flags are independent state that callers set, and Clear resets them
 * with the rest.
 */
#pragma once
#include "blackjack/storage/CBJCard.h"
#include "DIDoruduzorOru/common/CJsonObject.h"

#include <Poco/SharedPtr.h>
#include <vector>

namespace blackjack {
namespace storage {

// One hand: its cards in the order dealt, its bet and its hard and soft totals.
class CBJCards : public DIDoruduzorOru::common::CJsonObject
{
public:
    typedef std::vector<Poco::SharedPtr<CBJCard>> CardVector;

    CBJCards();
    // Shares the card objects with the source.
    CBJCards(const CBJCards& other);
    CBJCards& operator=(const CBJCards& other);
    virtual ~CBJCards();

    virtual const int& GetFirstCombinationValue() const;
    // Writing through this reference bypasses the calculation, and the next card change overwrites
    // it.
    virtual int& GetFirstCombinationValue();
    virtual const int& GetSecondCombinationValue() const;
    virtual int& GetSecondCombinationValue();
    virtual Poco::SharedPtr<CBJCard> GetFirstCard() const;
    virtual Poco::SharedPtr<CBJCard> GetFirstCard();
    virtual Poco::SharedPtr<CBJCard> GetSecondCard() const;
    virtual Poco::SharedPtr<CBJCard> GetSecondCard();
    virtual void SetIsBlackJack(const bool& isBlackJack);
    virtual const bool& GetIsBlackJack() const;
    virtual bool& GetIsBlackJack();
    // Bets stay 64-bit: chip balances exceed 32 bits.
    virtual void SetBet(const long long& bet);
    virtual const long long& GetBet() const;
    virtual long long& GetBet();
    // Returns a new vector, so adding to it does not change the hand, but its elements are the
    // hand's own card objects.
    virtual CardVector GetCards() const;
    virtual CardVector GetCards();
    virtual void SetIsSplited(const bool& isSplited);
    virtual const bool& GetIsSplited() const;
    virtual bool& GetIsSplited();
    virtual void SetIsDoubled(const bool& isDoubled);
    virtual const bool& GetIsDoubled() const;
    virtual bool& GetIsDoubled();

    void AddCard(const Poco::SharedPtr<CBJCard>& card);
    void AddCard(const int& code);
    void AddCards(const CBJCards& hand);
    void InsertCard(const Poco::SharedPtr<CBJCard>& card, int index);
    void RemoveLastCard();
    void FlipTheFirstDownCard(EBJSuit suit, EBJCardValue value);
    void FlipTheFirstDownCard(int code);
    void Clear();

    int GetSizeOfDeck() const;
    // Gives null for an index outside the hand.
    Poco::SharedPtr<CBJCard> GetCard(int index) const;
    Poco::SharedPtr<CBJCard> GetLastCard() const;
    CardVector::const_iterator GetCardsIterBegin() const;
    CardVector::const_iterator GetCardsIterEnd() const;

    bool HasTwoCombination() const;
    bool IsBust() const;
    // Computed from the totals, whereas GetIsBlackJack returns the flag last set by a caller.
    bool IsBlackJack() const;
    bool IsNaturalBlackJack() const;
    bool IsDealerNaturalBlackJack() const;
    bool IsSplitable() const;

    int GetCount(const CBJCard& card) const;
    Poco::SharedPtr<CBJCard> FindExtra(const CBJCards& hand) const;

    // A copy with its own card objects.
    Poco::SharedPtr<CBJCards> Clone() const;

private:
    void BindJson();
    void AddCardCode(const int& code);
    void RefreshFirstAndSecond();
    void CalculateNewValue();

    CardVector m_vCards;
    // Hard total: aces count 1.
    int m_iFirstCombinationValue;
    // Soft total: one ace counts 11 if that fits, otherwise equal to the hard total.
    int m_iSecondCombinationValue;
    // CalculateNewValue does not touch this flag.
    bool m_bIsBlackJack;
    // Same object as m_vCards[0], or null for an empty hand.
    Poco::SharedPtr<CBJCard> m_pFirstCard;
    Poco::SharedPtr<CBJCard> m_pSecondCard;
    long long m_llBet;
    // While set, a two-card 21 is not a natural.
    bool m_bIsSplited;
    bool m_bIsDoubled;
};

typedef Poco::SharedPtr<CBJCards> CBJCardsPtr;

} // namespace storage
} // namespace blackjack
