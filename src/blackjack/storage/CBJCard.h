#pragma once
#include "blackjack/storage/EBJCardTypes.h"

#include <Poco/SharedPtr.h>

namespace blackjack {
namespace storage {

// One playing card as the table server names it: code 0 is face down, 1..52 face up.
class CBJCard
{
public:
    CBJCard();
    CBJCard(const CBJCard& other);
    CBJCard& operator=(const CBJCard& other);
    virtual ~CBJCard();

    virtual const EBJSuit& GetSuit() const;
    virtual EBJSuit& GetSuit();
    virtual const EBJCardValue& GetCardValue() const;
    virtual EBJCardValue& GetCardValue();
    virtual const int& GetCardActualValue() const;
    virtual int& GetCardActualValue();
    virtual const bool& GetIsFaceDown() const;
    virtual bool& GetIsFaceDown();
    virtual void SetSuit(const EBJSuit& suit);
    virtual void SetCardValue(const EBJCardValue& value);
    virtual void SetIsFaceDown(const bool& faceDown);

    // Decodes a card code; returns the suit.
    int SetCard(int code);
    int ShowCard(int code);
    // Turns the card face up with this face; the code it was made from stays.
    void ShowCard(EBJSuit suit, EBJCardValue value);

    static Poco::SharedPtr<CBJCard> MakeCard(int code);
    Poco::SharedPtr<CBJCard> Clone() const;

    bool IsFaceCard() const;
    bool IsValue10() const;
    bool IsEqual(const CBJCard& card) const;

private:
    EBJSuit m_eSuit;
    EBJCardValue m_eCardValue;
    bool m_bIsFaceDown;
    int m_iCardActualValue;
};

typedef Poco::SharedPtr<CBJCard> CBJCardPtr;

} // namespace storage
} // namespace blackjack
