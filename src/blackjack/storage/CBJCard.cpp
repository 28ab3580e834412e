/*
 * Holds a card's suit, value, face-down flag and the code it came from, and decodes that code into
 * the rest. MakeCard builds a card and runs SetCard on it, while ShowCard(int) applies the same
 * decoding to an existing card. The plain setters and the non-const getters change one field and
 * leave the others as they were.
 */
#include "blackjack/storage/CBJCard.h"

#include <cstdio>

namespace blackjack {
namespace storage {

// A default card has no face but is not face down, unlike one decoded from code 0.
CBJCard::CBJCard() : m_eSuit(EBJSuit_None), m_eCardValue(EBJCardValue_None), m_bIsFaceDown(false), m_iCardActualValue(0)
{
}

CBJCard::CBJCard(const CBJCard& other) = default;
CBJCard& CBJCard::operator=(const CBJCard& other) = default;
CBJCard::~CBJCard() = default;

const EBJSuit& CBJCard::GetSuit() const { return m_eSuit; }
EBJSuit& CBJCard::GetSuit() { return m_eSuit; }
const EBJCardValue& CBJCard::GetCardValue() const { return m_eCardValue; }
EBJCardValue& CBJCard::GetCardValue() { return m_eCardValue; }
// This is the card code, such as 27, and not a blackjack point value.
const int& CBJCard::GetCardActualValue() const { return m_iCardActualValue; }
int& CBJCard::GetCardActualValue() { return m_iCardActualValue; }
const bool& CBJCard::GetIsFaceDown() const { return m_bIsFaceDown; }
bool& CBJCard::GetIsFaceDown() { return m_bIsFaceDown; }
void CBJCard::SetSuit(const EBJSuit& suit) { m_eSuit = suit; }
void CBJCard::SetCardValue(const EBJCardValue& value) { m_eCardValue = value; }
void CBJCard::SetIsFaceDown(const bool& faceDown) { m_bIsFaceDown = faceDown; }

int CBJCard::SetCard(int code)
{
    m_iCardActualValue = code;
    m_bIsFaceDown = (code == 0);
    if (code == 0)
    {
        m_eSuit = EBJSuit_None;
        m_eCardValue = EBJCardValue_None;
        return m_eSuit;
    }
    // Checked before the arithmetic: C++ division would turn some negative codes into suit 1.
    if (code < 0 || code > 52)
    {
        std::printf("Error\n");
        m_eSuit = EBJSuit_None;
        m_eCardValue = EBJCardValue_None;
        return m_eSuit;
    }
    // The last value of a suit leaves remainder 0 and is mapped to 13: code 13 gives 13, code 14
    // gives 1, code 52 gives 13.
    int value = code % 13;
    if (value == 0)
        value = 13;
    // Subtracting 1 keeps the 13th card in its own suit: code 13 gives 12 / 13 + 1 = 1, and code
    // 14 gives 13 / 13 + 1 = 2.
    const int suit = (code - 1) / 13 + 1;
    m_eSuit = static_cast<EBJSuit>(suit);
    m_eCardValue = static_cast<EBJCardValue>(value);
    return m_eSuit;
}

int CBJCard::ShowCard(int code)
{
    return SetCard(code);
}

void CBJCard::ShowCard(EBJSuit suit, EBJCardValue value)
{
    m_eSuit = suit;
    m_eCardValue = value;
    m_bIsFaceDown = false;
}

Poco::SharedPtr<CBJCard> CBJCard::MakeCard(int code)
{
    Poco::SharedPtr<CBJCard> card(new CBJCard());
    card->SetCard(code);
    return card;
}

Poco::SharedPtr<CBJCard> CBJCard::Clone() const
{
    return Poco::SharedPtr<CBJCard>(new CBJCard(*this));
}

bool CBJCard::IsFaceCard() const
{
    return m_eCardValue >= EBJCardValue_Jack && m_eCardValue <= EBJCardValue_King;
}

bool CBJCard::IsValue10() const
{
    return m_eCardValue == EBJCardValue_Ten || IsFaceCard();
}

// Compares suit and value alone, so the face-down flag and the stored code play no part.
bool CBJCard::IsEqual(const CBJCard& card) const
{
    return m_eSuit == card.m_eSuit && m_eCardValue == card.m_eCardValue;
}

} // namespace storage
} // namespace blackjack
