/*
 * Keeps the working state of a hand and the decision reached for it. Cards, room and decision are
 * shared through counted pointers, so a caller holding one sees later changes to the same object.
 * The decision has no setter: callers change it through the object GetDecision returns, and
 * HasConclusion reads that object.
 */
#include "blackjack/virtualPlayer/CBJInformations.h"

namespace blackjack {
namespace virtualPlayer {

// Cards, room and decision start as real objects, so their getters give no null unless a setter
// has stored one. Each AutoPtr takes over the first reference of its new object.
CBJInformations::CBJInformations()
    : m_spCards(new storage::CBJCards()),
      m_spCurrentRoom(new storage::CBJRoom()),
      m_eGameState(storage::EBJGamePlayState_Betting),
      m_spDecision(new CBJVirtualPlayerDecision()),
      m_iDeckNum(0),
      m_iRoundCount(1),
      m_bIsSplited(false),
      m_llChipStock(0),
      m_llBet(0)
{
}

CBJInformations::~CBJInformations() {}

// Shares the caller's cards instead of copying them, so a change by either holder is seen by both.
void CBJInformations::SetCards(const Poco::SharedPtr<storage::CBJCards>& cards) { m_spCards = cards; }
Poco::SharedPtr<storage::CBJCards> CBJInformations::GetCards() const { return m_spCards; }
Poco::SharedPtr<storage::CBJCards> CBJInformations::GetCards() { return m_spCards; }
void CBJInformations::SetCurrentRoom(const Poco::AutoPtr<storage::CBJRoom>& room) { m_spCurrentRoom = room; }
Poco::AutoPtr<storage::CBJRoom> CBJInformations::GetCurrentRoom() const { return m_spCurrentRoom; }
Poco::AutoPtr<storage::CBJRoom> CBJInformations::GetCurrentRoom() { return m_spCurrentRoom; }
void CBJInformations::SetGameState(const storage::EBJGamePlayState& state) { m_eGameState = state; }
const storage::EBJGamePlayState& CBJInformations::GetGameState() const { return m_eGameState; }
storage::EBJGamePlayState& CBJInformations::GetGameState() { return m_eGameState; }
Poco::AutoPtr<CBJVirtualPlayerDecision> CBJInformations::GetDecision() const { return m_spDecision; }
Poco::AutoPtr<CBJVirtualPlayerDecision> CBJInformations::GetDecision() { return m_spDecision; }
const int& CBJInformations::GetRoundCount() const { return m_iRoundCount; }
// There is no setter for the count, but this reference lets a caller write it directly.
int& CBJInformations::GetRoundCount() { return m_iRoundCount; }
void CBJInformations::SetDeckNum(const int& n) { m_iDeckNum = n; }
const int& CBJInformations::GetDeckNum() const { return m_iDeckNum; }
int& CBJInformations::GetDeckNum() { return m_iDeckNum; }
void CBJInformations::SetIsSplited(const bool& splited) { m_bIsSplited = splited; }
const bool& CBJInformations::GetIsSplited() const { return m_bIsSplited; }
bool& CBJInformations::GetIsSplited() { return m_bIsSplited; }
void CBJInformations::SetChipStock(const long long& chips) { m_llChipStock = chips; }
const long long& CBJInformations::GetChipStock() const { return m_llChipStock; }
long long& CBJInformations::GetChipStock() { return m_llChipStock; }
void CBJInformations::SetBet(const long long& bet) { m_llBet = bet; }
const long long& CBJInformations::GetBet() const { return m_llBet; }
long long& CBJInformations::GetBet() { return m_llBet; }

// Clears what belongs to the finished hand. Room, game state, deck number, chip stock and bet keep
// their values.
void CBJInformations::ResetInformation()
{
    m_iRoundCount = 1;
    // A new object replaces the old cards, so anyone still holding those keeps them unchanged.
    m_spCards = new storage::CBJCards();
    m_bIsSplited = false;
    // The decision object is reused, so pointers handed out earlier see the reset as well.
    m_spDecision->SetDecision(storage::EBJDecisionType_None);
    m_spDecision->SetDecisionTime(storage::EBJDecisionTimeType_Short);
}

void CBJInformations::UpdateToNextRound() { ++m_iRoundCount; }

// Anything but None counts as a conclusion, InvalidTable included.
bool CBJInformations::HasConclusion() const { return m_spDecision->GetDecision() != storage::EBJDecisionType_None; }

} // namespace virtualPlayer
} // namespace blackjack
