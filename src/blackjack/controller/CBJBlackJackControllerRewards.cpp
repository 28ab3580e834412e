// The table controller: settling each hand against the dealer's and claiming
// the chips and experience it earned.
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/controller/CBJBlackJackControllerPrivate.h"

#include "QVTemplate/utils/ChipsUtil.h"

#include <algorithm>

namespace blackjack
{
namespace controller
{

using storage::CBJCards;
using namespace manager;

// Amounts beyond what a balance holds are paid as the most it holds instead of wrapping around.
using QVTemplate::utils::ChipsUtil;

// ---------------------------------------------------------------------------------------------
// Rewards

bool CBJBlackJackController::CalculateReward(long long& chips, int& exp, bool& win, bool& push, bool& natural,
                                             const Poco::SharedPtr<CBJCards>& dealerHand,
                                             const Poco::SharedPtr<CBJCards>& playerHand, const long long& bet)
{
    // The outputs are set before the first return, so a caller that gets false still reads defined
    // values: no chips, 1 experience and all flags false, which is how a loss is reported.
    chips = 0;
    exp = 1;
    win = push = natural = false;
    // A bust player hand loses before the dealer's hand is looked at, so when both are bust the
    // player still loses.
    if (dealerHand.isNull() || playerHand.isNull() || playerHand->IsBust())
        return false;
    const bool playerNatural = playerHand->IsNaturalBlackJack();
    bool naturalWin = false;
    if (dealerHand->IsBust())
    {
        // Against a bust dealer the totals are not compared: a player hand that is not bust wins,
        // and only a natural raises what it pays.
        naturalWin = playerNatural;
    }
    else
    {
        const int dealerTotal = dealerHand->GetSecondCombinationValue();
        const int playerTotal = playerHand->GetSecondCombinationValue();
        if (dealerTotal > playerTotal)
            return false;
        if (dealerTotal == playerTotal)
        {
            // Equal totals return the stake, except when the player's natural meets a dealer total
            // made without one. With a bet of 100 a push gives 100 chips and still returns false,
            // because win stays false.
            if (!playerNatural || dealerHand->IsDealerNaturalBlackJack())
            {
                exp = 2;
                chips = bet;
                push = true;
                return false;
            }
            naturalWin = true;
        }
        else
        {
            naturalWin = playerNatural;
        }
    }
    win = true;
    if (naturalWin)
    {
        exp = 5;
        // The payout includes the stake: a bet of 100 gives 250 here, and 200 in the ordinary win
        // below.
        chips = ChipsUtil::Of(static_cast<double>(bet) * 2.5);
        natural = true;
    }
    else
    {
        exp = 3;
        chips = ChipsUtil::Times(bet, 2);
    }
    return true;
}

namespace {

struct HandOutcome
{
    long long chips = 0;
    int exp = 0;
    bool win = false, push = false, natural = false;
};

// The hand must not be null, since its bet is read before CalculateReward gets to its own null
// check; ForEachSettledHand passes on only hands that exist.
HandOutcome Settle(const Poco::SharedPtr<CBJCards>& dealerHand, const Poco::SharedPtr<CBJCards>& hand)
{
    HandOutcome o;
    CBJBlackJackController::CalculateReward(o.chips, o.exp, o.win, o.push, o.natural, dealerHand, hand,
                                            hand->GetBet());
    return o;
}

// Each hand the player holds, settled against the dealer's hand, in hand order.
template <class F>
void ForEachSettledHand(const CBJBlackJackController::PlayerPtr& player, const Poco::SharedPtr<CBJCards>& dealerHand,
                        F&& f)
{
    // No player counts as no hands. An empty slot is skipped without renumbering, so the index
    // passed to f is the hand's own index.
    const int hands = player ? player->GetNumOfHands() : 0;
    for (int i = 0; i < hands; ++i)
        if (Poco::SharedPtr<CBJCards> hand = player->GetCards(i))
            f(i, hand, Settle(dealerHand, hand));
}

} // namespace

// Settles the hands again to gather counts and flags, then turns them into codes in a fixed order.
// Several codes can apply at once: three hands with two wins, one of them a natural, give at least
// 2002, 2004 and 2001, in that order.
std::vector<int> CBJBlackJackController::CalculateWinPattern(const PlayerPtr& player,
                                                             const Poco::SharedPtr<storage::CBJDealer>& dealer)
{
    std::vector<int> patterns;
    Poco::SharedPtr<CBJCards> dealerHand = dealer ? dealer->GetCards(0) : Poco::SharedPtr<CBJCards>();
    int won = 0, won21 = 0, wonDoubled = 0;
    bool naturalWin = false, insuredWin = false, sixCardWin = false, sixCardBust = false;
    const int hands = player ? player->GetNumOfHands() : 0;
    ForEachSettledHand(player, dealerHand, [&](int, const Poco::SharedPtr<CBJCards>& hand, const HandOutcome& o) {
        const bool win = o.win, natural = o.natural;
        naturalWin = naturalWin || natural;
        if (win)
        {
            ++won;
            won21 += hand->IsBlackJack() ? 1 : 0;
            wonDoubled += hand->GetIsDoubled() ? 1 : 0;
            insuredWin = insuredWin || player->GetIsInsuranceBought();
        }
        // A hand with the most cards that ends in a push, or loses without going bust, sets
        // neither flag.
        if (hand->GetSizeOfDeck() == kMaxCardsInHand)
        {
            if (win)
                sixCardWin = true;
            else if (hand->IsBust())
                sixCardBust = true;
        }
    });
    if (won21 > 1)
        patterns.push_back(2007);
    if (sixCardWin)
        patterns.push_back(2005);
    if (sixCardBust)
        patterns.push_back(2006);
    if (wonDoubled > 1)
        patterns.push_back(2008);
    if (won > 0 && hands == 3)
        patterns.push_back(2002);
    if (won > 1)
        patterns.push_back(2004);
    if (naturalWin)
        patterns.push_back(2001);
    if (insuredWin)
        patterns.push_back(2003);
    // A lone -1 stands for no pattern, so the list returned is never empty.
    if (patterns.empty())
        patterns.push_back(-1);
    return patterns;
}

// The callback, which may be empty, hears of each hand before that hand enters the totals. Wins,
// pushes and losses exclude one another, while naturals are counted a second time among the wins.
CBJBlackJackController::HandsResult CBJBlackJackController::SettleHands(const PlayerPtr& player,
                                                                        const Poco::SharedPtr<CBJCards>& dealerHand,
                                                                        const HandSettled& settled)
{
    HandsResult r;
    ForEachSettledHand(player, dealerHand, [&](int i, const Poco::SharedPtr<CBJCards>& hand, const HandOutcome& o) {
        if (settled)
            settled(i, hand, o.chips, o.win);
        r.chips = ChipsUtil::Plus(r.chips, o.chips);
        r.exp += o.exp;
        if (o.win)
            ++r.wins;
        else if (o.push)
            ++r.pushes;
        else
            ++r.losses;
        r.naturals += o.natural ? 1 : 0;
        if (o.chips > r.biggest)
            r.biggest = o.chips;
    });
    return r;
}

// Credits each hand's payout to the player's stock first, then stores the totals and, when claim
// is set, sends them. Statistics are kept for the own player alone.
void CBJBlackJackController::CalcAndClaimReward(const PlayerPtr& who, bool claim)
{
    PlayerPtr player = who;
    if (!player)
        return;
    Poco::SharedPtr<storage::CBJDealer> dealer = m_pGameInfo->GetDealer();
    Poco::SharedPtr<CBJCards> dealerHand = dealer ? dealer->GetCards(0) : Poco::SharedPtr<CBJCards>();
    const int hands = player->GetNumOfHands();
    const HandsResult r = SettleHands(
        player, dealerHand, [&](int i, const Poco::SharedPtr<CBJCards>& hand, long long chips, bool win) {
            // A push passes this test too, which is how its stake gets back to the stock.
            if (chips != 0)
            {
                // What the balance cannot hold beyond its most is not paid.
                const long long room = ChipsUtil::kMostChips - std::max(0LL, player->GetChipStock());
                player->AddChip(std::min(chips, room));
            }
            // Bust hands are left out here; for the other players SetPlayerAction shows a bust as
            // soon as the card lands.
            if (!hand->IsBust())
            {
                if (HasView())
                    m_pViewController->ShowPlayerResult(player, chips, i, win);
                QV_LOG_DEBUG("Player id: %lld, Hand: %d, Reward Chip%lld", player->GetPlayerId(), i, chips);
            }
        });
    long long total = r.chips;
    const long long biggest = r.biggest;
    const int totalExp = r.exp, wins = r.wins, pushes = r.pushes, losses = r.losses, naturals = r.naturals;
    total = ChipsUtil::Plus(total, player->GetWinInsuranceChip());
    // The two deltas are kept because PlayerClaimReward is given them later, when the stream
    // brings the claim's own transaction.
    player->SetLastChipDelta(total);
    player->SetLastExpDelta(totalExp);
    const long long pid = player->GetPlayerId();
    if (claim)
        ClaimReward(wins > 0, total, totalExp, pid, m_pGameInfo->GetPlayerSN(pid));
    if (IsOwn(pid))
    {
        UpdateStat(hands, naturals, wins, losses, pushes, total, biggest, CalculateWinPattern(player, dealer));
        // The net result of the hands: 250 won on bets of 100 is stored as 150, and losing that
        // bet as -100.
        m_pGameInfo->SetCurrentPlayerLastWonAmount(total - player->GetTotalBetAmount());
    }
}

void CBJBlackJackController::ClaimReward(bool won, const long long& chips, int exp, const long long& playerId,
                                         const long long& sn)
{
    // Viewers idle too long are reported with the own player's claim.
    std::vector<long long> idlePlayers;
    if (IsOwn(playerId))
        idlePlayers = GetIdlePlayerLeaveGameList();
    m_pBlackJackManager->ClaimReward(NewTaskId(), this, m_pGameInfo, won, chips, exp, playerId, sn, idlePlayers);
}

} // namespace controller
} // namespace blackjack
