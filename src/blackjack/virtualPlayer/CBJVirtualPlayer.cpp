/*
 * Turns a table situation into one decision by drawing from fixed percentages. ThinkAction is the
 * entry: it picks the record of the asked hand, loads it with the current facts, clears the old
 * decision, lets the step for the game state decide and then adds a think time. The steps pass
 * their result through the decision object held by the record, not through return values. Each
 * draw uses up one number of the random source, so the order of draws shapes what a seeded run
 * plays.
 */
#include "blackjack/virtualPlayer/CBJVirtualPlayer.h"

namespace blackjack {
namespace virtualPlayer {

using namespace blackjack::storage;

// A source passed in is kept as a plain pointer and not deleted here, so it must outlive the
// player; null selects the shared lrand48 source.
CBJVirtualPlayer::CBJVirtualPlayer(IBJRandomSource* random)
    : m_pRandom(random ? random : CBJLrand48Source::Instance())
{
    m_pRandom->Seed(10);
}

CBJVirtualPlayer::~CBJVirtualPlayer() {}

void CBJVirtualPlayer::SetCards(const Poco::SharedPtr<CBJCards>& cards) { m_spCards = cards; }
Poco::SharedPtr<CBJCards> CBJVirtualPlayer::GetCards() const { return m_spCards; }
Poco::SharedPtr<CBJCards> CBJVirtualPlayer::GetCards() { return m_spCards; }

int CBJVirtualPlayer::GetRandomNumber(int n)
{
    // Guards the modulo against zero; no number is drawn in this case. Otherwise Next() = 250 with
    // n = 100 gives 50 + 1 = 51.
    if (n <= 0)
        return 1;
    return static_cast<int>(m_pRandom->Next() % n) + 1;
}

Poco::SharedPtr<CBJInformations> CBJVirtualPlayer::GetInformations(int handIndex) const
{
    // Records exist only up to the highest hand index ThinkAction has been asked about; other
    // indexes give a null pointer.
    if (handIndex < 0 || handIndex >= static_cast<int>(m_vInformations.size()))
        return Poco::SharedPtr<CBJInformations>();
    return m_vInformations[handIndex];
}

Poco::AutoPtr<CBJVirtualPlayerDecision> CBJVirtualPlayer::ThinkAction(const Poco::SharedPtr<CBJCards>& hand,
                                                                      const Poco::AutoPtr<CBJRoom>& room,
                                                                      EBJGamePlayState state, int hands,
                                                                      const long long& chips, const long long& bet,
                                                                      int handIndex)
{
    if (handIndex < 0)
        handIndex = 0;
    m_spCards = hand;
    // Fills up to the asked index: index 2 on an empty list creates records 0, 1 and 2.
    while (static_cast<int>(m_vInformations.size()) <= handIndex)
        m_vInformations.push_back(new CBJInformations());
    CBJInformations& info = *m_vInformations[handIndex];

    info.SetChipStock(chips);
    info.SetBet(bet);
    if (handIndex > 0)
        info.SetIsSplited(true);
    // DecidePlay tries its percentage rows only while the decision is None, so a leftover from the
    // last question would block them.
    info.GetDecision()->SetDecision(EBJDecisionType_None);
    info.SetGameState(state);
    info.SetCurrentRoom(room);
    info.SetCards(hand);
    info.SetDeckNum(hands);

    switch (state)
    {
    case EBJGamePlayState_Betting:
        DecideBet(info);
        break;
    case EBJGamePlayState_Insurance:
        DecideInsurance(info);
        break;
    case EBJGamePlayState_Playing:
    case EBJGamePlayState_PlayingNoSplit:
        // A move is asked about a hand; without one nothing can be decided.
        if (hand.isNull())
            break;
        DecidePlay(info, state);
        // After a split the round count stays, so the hand can still meet first-round rules; the
        // split mark keeps a later 21 from counting as blackjack.
        if (info.GetDecision()->GetDecision() == EBJDecisionType_Split)
            info.SetIsSplited(true);
        else
            info.UpdateToNextRound();
        break;
    default:
        break;
    }
    DecideThinkTime(info);
    return info.GetDecision();
}

void CBJVirtualPlayer::EndTheGame()
{
    // The records are reset but stay in the list, so the next game reuses them.
    for (Poco::SharedPtr<CBJInformations> info : m_vInformations)
        info->ResetInformation();
}

void CBJVirtualPlayer::DecideBet(CBJInformations& info)
{
    const int r = GetRandomNumber(100);
    info.GetDecision()->SetDecision(r <= 80 ? EBJDecisionType_BetMinimum : EBJDecisionType_BetFiveTimesMinimum);
}

void CBJVirtualPlayer::DecideInsurance(CBJInformations& info)
{
    const int r = GetRandomNumber(100);
    info.GetDecision()->SetDecision(r <= 20 ? EBJDecisionType_BuyInsurance : EBJDecisionType_DeclineInsurance);
}

void CBJVirtualPlayer::DecidePlay(CBJInformations& info, EBJGamePlayState state)
{
    Poco::SharedPtr<CBJCards> hand = info.GetCards();
    const int hard = hand->GetFirstCombinationValue();
    const int soft = hand->GetSecondCombinationValue();
    const bool round1 = info.GetRoundCount() == 1;
    Poco::AutoPtr<CBJVirtualPlayerDecision> decision = info.GetDecision();
    auto open = [&] { return decision->GetDecision() == EBJDecisionType_None; };

    if (soft == 21)
    {
        if (round1 && !info.GetIsSplited())
        {
            hand->SetIsBlackJack(true);
            decision->SetDecision(EBJDecisionType_BlackJack);
        }
        else
            decision->SetDecision(EBJDecisionType_Stand);
    }
    // A split needs chips for a second stake, so Draw does not cut down the 100 percent row below.
    // The test comes before the total of 10, so a pair making 10 is split.
    if (open() && state != EBJGamePlayState_PlayingNoSplit && info.GetChipStock() >= info.GetBet() && round1 &&
        info.GetDeckNum() <= 2 && hand->GetSizeOfDeck() >= 2)
    {
        Poco::SharedPtr<CBJCard> first = hand->GetFirstCard();
        Poco::SharedPtr<CBJCard> second = hand->GetSecondCard();
        if (first && second && first->GetCardValue() == second->GetCardValue())
            Draw(info, 100, 0, 0, 0);
    }
    // Must precede the next row, which also covers 10; in later rounds a 10 falls through to a
    // certain hit.
    if (open() && hard == 10 && round1)
        Draw(info, 0, 20, 80, 0);
    if (open() && hard <= 12)
        Draw(info, 0, 100, 0, 0);
    if (open() && hard >= 13 && hard <= 16)
    {
        if (round1)
            Draw(info, 0, 70, 10, 20);
        else
            Draw(info, 0, 80, 0, 20);
    }
    if (open() && (hard == 17 || hard == 18))
        Draw(info, 0, 20, 0, 80);
    if (open() && soft >= 19)
        Draw(info, 0, 0, 0, 100);
}

void CBJVirtualPlayer::Draw(CBJInformations& info, int split, int hit, int dbl, int stand)
{
    Poco::AutoPtr<CBJVirtualPlayerDecision> decision = info.GetDecision();
    if (split + hit + dbl + stand != 100)
        decision->SetDecision(EBJDecisionType_InvalidTable);
    // Short of chips, the first-round row of 70 hit, 10 double and 20 stand becomes 75 hit, and
    // stand gets the remaining 25.
    if (info.GetChipStock() < info.GetBet())
    {
        // Without chips for a second stake, split and double go, half of them to hitting.
        if (hit > 0)
            hit += (split + dbl) / 2;
        split = 0;
        dbl = 0;
    }
    const int r = GetRandomNumber(100);
    // The limits add up: with 0, 70, 10, 20 a draw of 1 to 70 hits, 71 to 80 doubles and 81 to 100
    // stands.
    if (r <= split)
        decision->SetDecision(EBJDecisionType_Split);
    else if (r <= split + hit)
        decision->SetDecision(EBJDecisionType_Hit);
    else if (r <= split + hit + dbl)
        decision->SetDecision(EBJDecisionType_Double);
    else
        decision->SetDecision(EBJDecisionType_Stand);
}

void CBJVirtualPlayer::DecideThinkTime(CBJInformations& info)
{
    Poco::AutoPtr<CBJVirtualPlayerDecision> decision = info.GetDecision();
    const EBJDecisionType d = decision->GetDecision();
    // This range test rests on the enum's order: moving or inserting values there changes which
    // decisions count as quick. They return before the draw and use up no random number.
    if (d >= EBJDecisionType_BuyInsurance && d <= EBJDecisionType_BetFiveTimesMinimum)
    {
        decision->SetDecisionTime(EBJDecisionTimeType_Short);
        return;
    }
    const int r = GetRandomNumber(100);
    if (r <= 30)
        decision->SetDecisionTime(EBJDecisionTimeType_Short);
    else if (r <= 80)
        decision->SetDecisionTime(EBJDecisionTimeType_Medium);
    else
        decision->SetDecisionTime(EBJDecisionTimeType_Long);
}

} // namespace virtualPlayer
} // namespace blackjack
