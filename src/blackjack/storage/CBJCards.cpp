/*
 * Keeps a hand's cards and derives two totals from them, one with aces as 1 and one with an ace as
 * 11 where it fits. Methods that change the card list or flip a card end in CalculateNewValue, and
 * those that change the list call RefreshFirstAndSecond before it. The query methods read the
 * stored totals, so a card changed from outside the hand leaves them stale. Cards can also arrive
 * through the JSON bindings, which feed the same AddCard path.
 */
#include "blackjack/storage/CBJCards.h"

namespace blackjack {
namespace storage {

CBJCards::CBJCards()
    : m_iFirstCombinationValue(0)
    , m_iSecondCombinationValue(0)
    , m_bIsBlackJack(false)
    , m_llBet(0)
    , m_bIsSplited(false)
    , m_bIsDoubled(false)
{
    BindJson();
}

// The base is built afresh instead of copied, and BindJson then binds the setters to this object
// and not to the source.
CBJCards::CBJCards(const CBJCards& other)
    : DIDoruduzorOru::common::CJsonObject()
    , m_vCards(other.m_vCards)
    , m_iFirstCombinationValue(other.m_iFirstCombinationValue)
    , m_iSecondCombinationValue(other.m_iSecondCombinationValue)
    , m_bIsBlackJack(other.m_bIsBlackJack)
    , m_pFirstCard(other.m_pFirstCard)
    , m_pSecondCard(other.m_pSecondCard)
    , m_llBet(other.m_llBet)
    , m_bIsSplited(other.m_bIsSplited)
    , m_bIsDoubled(other.m_bIsDoubled)
{
    BindJson();
}

// Leaves the base untouched, so the bindings made at construction still point at this object. The
// card objects are shared with the source, as in the copy constructor.
CBJCards& CBJCards::operator=(const CBJCards& other)
{
    if (this != &other)
    {
        m_vCards = other.m_vCards;
        m_iFirstCombinationValue = other.m_iFirstCombinationValue;
        m_iSecondCombinationValue = other.m_iSecondCombinationValue;
        m_bIsBlackJack = other.m_bIsBlackJack;
        m_pFirstCard = other.m_pFirstCard;
        m_pSecondCard = other.m_pSecondCard;
        m_llBet = other.m_llBet;
        m_bIsSplited = other.m_bIsSplited;
        m_bIsDoubled = other.m_bIsDoubled;
    }
    return *this;
}

CBJCards::~CBJCards() = default;

// Ties the JSON keys to setters. AddCardCode appends and clears nothing, so a hand that is read
// into again needs Clear first if the old cards must go.
void CBJCards::BindJson()
{
    AddSimpleArrayAttribute<CBJCards, int>(this, "cards", &CBJCards::AddCardCode);
    AddAttribute<CBJCards, long long>(this, "bet", &CBJCards::SetBet);
    AddAttribute<CBJCards, bool>(this, "double", &CBJCards::SetIsDoubled);
}

// A single-signature wrapper: AddCard is overloaded, so its address alone would not say which
// version to bind.
void CBJCards::AddCardCode(const int& code) { AddCard(code); }

const int& CBJCards::GetFirstCombinationValue() const { return m_iFirstCombinationValue; }
int& CBJCards::GetFirstCombinationValue() { return m_iFirstCombinationValue; }
const int& CBJCards::GetSecondCombinationValue() const { return m_iSecondCombinationValue; }
int& CBJCards::GetSecondCombinationValue() { return m_iSecondCombinationValue; }
Poco::SharedPtr<CBJCard> CBJCards::GetFirstCard() const { return m_pFirstCard; }
Poco::SharedPtr<CBJCard> CBJCards::GetFirstCard() { return m_pFirstCard; }
Poco::SharedPtr<CBJCard> CBJCards::GetSecondCard() const { return m_pSecondCard; }
Poco::SharedPtr<CBJCard> CBJCards::GetSecondCard() { return m_pSecondCard; }
void CBJCards::SetIsBlackJack(const bool& isBlackJack) { m_bIsBlackJack = isBlackJack; }
const bool& CBJCards::GetIsBlackJack() const { return m_bIsBlackJack; }
bool& CBJCards::GetIsBlackJack() { return m_bIsBlackJack; }
void CBJCards::SetBet(const long long& bet) { m_llBet = bet; }
const long long& CBJCards::GetBet() const { return m_llBet; }
long long& CBJCards::GetBet() { return m_llBet; }
CBJCards::CardVector CBJCards::GetCards() const { return m_vCards; }
CBJCards::CardVector CBJCards::GetCards() { return m_vCards; }
void CBJCards::SetIsSplited(const bool& isSplited) { m_bIsSplited = isSplited; }
const bool& CBJCards::GetIsSplited() const { return m_bIsSplited; }
bool& CBJCards::GetIsSplited() { return m_bIsSplited; }
void CBJCards::SetIsDoubled(const bool& isDoubled) { m_bIsDoubled = isDoubled; }
const bool& CBJCards::GetIsDoubled() const { return m_bIsDoubled; }
bool& CBJCards::GetIsDoubled() { return m_bIsDoubled; }

// Must follow a change to the card list; a slot the hand does not have becomes null.
void CBJCards::RefreshFirstAndSecond()
{
    m_pFirstCard = m_vCards.empty() ? Poco::SharedPtr<CBJCard>() : m_vCards[0];
    m_pSecondCard = m_vCards.size() < 2 ? Poco::SharedPtr<CBJCard>() : m_vCards[1];
}

// A null card is skipped here, which lets the other methods dereference the stored cards without
// checking.
void CBJCards::AddCard(const Poco::SharedPtr<CBJCard>& card)
{
    if (card.isNull())
        return;
    m_vCards.push_back(card);
    RefreshFirstAndSecond();
    CalculateNewValue();
}

void CBJCards::AddCard(const int& code)
{
    AddCard(CBJCard::MakeCard(code));
}

// Adds the same card objects, not copies, and leaves the other hand's bet and flags behind.
void CBJCards::AddCards(const CBJCards& hand)
{
    // Copy first: the other hand may be this one.
    const CardVector cards = hand.m_vCards;
    for (const auto& card : cards)
        AddCard(card);
}

// An index outside the current cards appends. With two cards, index 1 inserts between them, while
// 2 or -1 puts the card last.
void CBJCards::InsertCard(const Poco::SharedPtr<CBJCard>& card, int index)
{
    if (card.isNull())
        return;
    if (index < 0 || static_cast<size_t>(index) >= m_vCards.size())
        m_vCards.push_back(card);
    else
        m_vCards.insert(m_vCards.begin() + index, card);
    RefreshFirstAndSecond();
    CalculateNewValue();
}

void CBJCards::RemoveLastCard()
{
    if (m_vCards.empty())
        return;
    m_vCards.pop_back();
    RefreshFirstAndSecond();
    CalculateNewValue();
}

// Changes the card object in place, so the first and second pointers need no refresh. Another hand
// sharing that card sees the new face but keeps its old totals.
void CBJCards::FlipTheFirstDownCard(EBJSuit suit, EBJCardValue value)
{
    for (auto& card : m_vCards)
    {
        if (card->GetIsFaceDown())
        {
            card->ShowCard(suit, value);
            break;
        }
    }
    CalculateNewValue();
}

// Unlike the suit and value overload, this also replaces the card's stored code. Code 0 would
// leave the card face down.
void CBJCards::FlipTheFirstDownCard(int code)
{
    for (auto& card : m_vCards)
    {
        if (card->GetIsFaceDown())
        {
            card->ShowCard(code);
            break;
        }
    }
    CalculateNewValue();
}

// Resets the bet and the split, double and blackjack flags along with the cards, so a caller that
// needs the bet must read it first.
void CBJCards::Clear()
{
    m_vCards.clear();
    m_iFirstCombinationValue = 0;
    m_iSecondCombinationValue = 0;
    m_bIsBlackJack = false;
    m_pFirstCard.reset();
    m_pSecondCard.reset();
    m_llBet = 0;
    m_bIsSplited = false;
    m_bIsDoubled = false;
}

int CBJCards::GetSizeOfDeck() const { return static_cast<int>(m_vCards.size()); }

Poco::SharedPtr<CBJCard> CBJCards::GetCard(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_vCards.size())
        return Poco::SharedPtr<CBJCard>();
    return m_vCards[index];
}

Poco::SharedPtr<CBJCard> CBJCards::GetLastCard() const
{
    return m_vCards.empty() ? Poco::SharedPtr<CBJCard>() : m_vCards.back();
}

// Iterators run over the live list, so adding or removing cards can invalidate them; GetCards
// returns a separate vector instead.
CBJCards::CardVector::const_iterator CBJCards::GetCardsIterBegin() const { return m_vCards.begin(); }
CBJCards::CardVector::const_iterator CBJCards::GetCardsIterEnd() const { return m_vCards.end(); }

// Sums the hand twice. Ace and 6 give hard 7 and soft 17; a king after them makes hard 17 and soft
// 27, and soft then falls back to 17.
void CBJCards::CalculateNewValue()
{
    int hard = 0;
    int soft = 0;
    for (const auto& card : m_vCards)
    {
        const int value = card->GetCardValue();
        if (value == EBJCardValue_Ace)
        {
            hard += 1;
            // An ace counts 11 only if the running total stays within 21. Two aces give 11 + 1 =
            // 12.
            soft += (soft <= 10) ? 11 : 1;
        }
        else if (value >= EBJCardValue_Jack)
        {
            hard += 10;
            soft += 10;
        }
        else
        {
            hard += value;
            soft += value;
        }
    }
    // After this, a soft total above 21 can only mean that the hard total is above 21 too.
    if (soft > 21)
        soft = hard;
    m_iFirstCombinationValue = hard;
    m_iSecondCombinationValue = soft;
}

// True while an ace still counts as 11, as with 7 and 17 for ace and 6.
bool CBJCards::HasTwoCombination() const
{
    return m_iSecondCombinationValue != m_iFirstCombinationValue;
}

bool CBJCards::IsBust() const
{
    return m_iFirstCombinationValue >= 22 && m_iSecondCombinationValue > 21;
}

// True for 21 on any number of cards, such as 7, 7, 7; IsNaturalBlackJack adds the two-card and
// not-split conditions.
bool CBJCards::IsBlackJack() const
{
    return m_iFirstCombinationValue == 21 || m_iSecondCombinationValue == 21;
}

bool CBJCards::IsNaturalBlackJack() const
{
    return !m_bIsSplited && m_vCards.size() == 2 && IsBlackJack();
}

// The ace has to be the second card: king then ace passes, ace then king does not.
bool CBJCards::IsDealerNaturalBlackJack() const
{
    if (m_vCards.size() < 2)
        return false;
    return m_vCards[1]->GetCardValue() == EBJCardValue_Ace && IsNaturalBlackJack();
}

// Ten-valued cards pair with one another, so a ten and a king qualify.
bool CBJCards::IsSplitable() const
{
    if (m_vCards.size() != 2)
        return false;
    const CBJCard& a = *m_vCards[0];
    const CBJCard& b = *m_vCards[1];
    return a.GetCardValue() == b.GetCardValue() || (a.IsValue10() && b.IsValue10());
}

int CBJCards::GetCount(const CBJCard& card) const
{
    int count = 0;
    for (const auto& c : m_vCards)
        if (c->IsEqual(card))
            ++count;
    return count;
}

// Searches from the newest card back for a face whose count differs between the hands. With 5, 5,
// 9 here and 5, 9 there, all of one suit, the 9 matches 1 to 1 and the 5 differs 2 to 1, so a 5 is
// returned. Cards found only in the other hand are not reported.
Poco::SharedPtr<CBJCard> CBJCards::FindExtra(const CBJCards& hand) const
{
    for (auto it = m_vCards.rbegin(); it != m_vCards.rend(); ++it)
    {
        if (GetCount(**it) != hand.GetCount(**it))
            return *it;
    }
    return Poco::SharedPtr<CBJCard>();
}

Poco::SharedPtr<CBJCards> CBJCards::Clone() const
{
    // The copy constructor shares the cards, so each slot is then replaced by its own clone, and
    // the first and second pointers are moved to the clones by comparing object identity.
    Poco::SharedPtr<CBJCards> copy(new CBJCards(*this));
    for (size_t i = 0; i < copy->m_vCards.size(); ++i)
    {
        const Poco::SharedPtr<CBJCard> source = m_vCards[i];
        Poco::SharedPtr<CBJCard> clone = source->Clone();
        copy->m_vCards[i] = clone;
        if (source == m_pFirstCard)
            copy->m_pFirstCard = clone;
        if (source == m_pSecondCard)
            copy->m_pSecondCard = clone;
    }
    return copy;
}

} // namespace storage
} // namespace blackjack
