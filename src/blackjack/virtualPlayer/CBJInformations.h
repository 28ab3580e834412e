/*
 * Declares a record that is filled through setters, read through getters and reused from hand to
 * hand by resetting it. Plain values come back as references into the record, while cards, room
 * and decision come back as counted pointers.
 */
#pragma once

#include "blackjack/storage/CBJCards.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/storage/EBJGamePlayState.h"
#include "blackjack/virtualPlayer/CBJVirtualPlayerDecision.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

namespace blackjack {
namespace virtualPlayer {

// What the virtual player remembers about one of its hands.
class CBJInformations
{
public:
    CBJInformations();
    virtual ~CBJInformations();

    virtual void SetCards(const Poco::SharedPtr<storage::CBJCards>& cards);
    virtual Poco::SharedPtr<storage::CBJCards> GetCards() const;
    // Returns a copy of the pointer even here: assigning to the result does not replace the
    // member, which takes SetCards.
    virtual Poco::SharedPtr<storage::CBJCards> GetCards();
    virtual void SetCurrentRoom(const Poco::AutoPtr<storage::CBJRoom>& room);
    virtual Poco::AutoPtr<storage::CBJRoom> GetCurrentRoom() const;
    virtual Poco::AutoPtr<storage::CBJRoom> GetCurrentRoom();
    virtual void SetGameState(const storage::EBJGamePlayState& state);
    virtual const storage::EBJGamePlayState& GetGameState() const;
    // Writing through this reference changes the field without passing through SetGameState, so an
    // override of the setter would not notice. It is valid only as long as the record lives.
    virtual storage::EBJGamePlayState& GetGameState();
    virtual Poco::AutoPtr<CBJVirtualPlayerDecision> GetDecision() const;
    virtual Poco::AutoPtr<CBJVirtualPlayerDecision> GetDecision();
    virtual const int& GetRoundCount() const;
    virtual int& GetRoundCount();
    virtual void SetDeckNum(const int& n);
    virtual const int& GetDeckNum() const;
    virtual int& GetDeckNum();
    virtual void SetIsSplited(const bool& splited);
    virtual const bool& GetIsSplited() const;
    virtual bool& GetIsSplited();
    virtual void SetChipStock(const long long& chips);
    virtual const long long& GetChipStock() const;
    virtual long long& GetChipStock();
    virtual void SetBet(const long long& bet);
    virtual const long long& GetBet() const;
    virtual long long& GetBet();

    void ResetInformation();
    void UpdateToNextRound();
    bool HasConclusion() const;

private:
    // Replaced as a whole, by SetCards or a reset; it can be null if a caller sets it so.
    Poco::SharedPtr<storage::CBJCards> m_spCards;
    Poco::AutoPtr<storage::CBJRoom> m_spCurrentRoom;
    storage::EBJGamePlayState m_eGameState;
    // Created once in the constructor and kept for life. It must not be null, since
    // ResetInformation and HasConclusion use it unchecked.
    Poco::AutoPtr<CBJVirtualPlayerDecision> m_spDecision;
    int m_iDeckNum;
    // Starts at 1 and grows by one with each UpdateToNextRound.
    int m_iRoundCount;
    bool m_bIsSplited;
    long long m_llChipStock;
    long long m_llBet;
};

} // namespace virtualPlayer
} // namespace blackjack
