#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/ui/CBJInGameView.h"

#include "blackjack/controller/CBJIdlePlayerActionController.h"
#include "blackjack/controller/CBJLevelUpPopupController.h"
#include "blackjack/controller/CBJVirtualPlayerActionController.h"
#include "blackjack/manager/CBJBlackJackManager.h"
#include "blackjack/manager/EBJGameOperation.h"
#include "blackjack/server/CBJGameActionServerData.h"
#include "blackjack/transaction/CBJConflictResolver.h"
#include "blackjack/transaction/model/CBJGameAction.h"
#include "blackjack/transaction/model/CBJGameStatus.h"
#include "blackjack/virtualPlayer/CBJVirtualPlayer.h"
#include "blackjack/virtualPlayer/CBJVirtualPlayerDecision.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"
#include "QVTemplate/storage/model/user/CLevel.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/action/game/CActionGameClaimReward.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/action/game/CActionGameLeave.h"
#include "QVTemplate/storage/action/game/CWSGameActionSendGift.h"
#include "QVTemplate/storage/model/game/CTable.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/manager/CRetryClaimRewardManager.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "app/CAppHost.h"
#include "app/Config.h"
#include "QVTemplate/manager/CFbManager.h"
#include "blackjack/storage/CBJDealer.h"

#include <Poco/NumberParser.h>

#include <cstdio>
#include <exception>

namespace blackjack
{
namespace controller
{

using QVTemplate::server::CQVServerCommunicator;
using QVTemplate::server::CQVServerData;
using storage::CBJCards;
using storage::CBJPlayer;
using transaction::CBJGameAction;
using transaction::CBJGameTransaction;
using transaction::CBJTransactionBase;
using namespace manager;

namespace
{

const int kGambleId = 2;
const int kMaxSeats = 5;
const int kJoinRefusedError = 10006;
const int kNoBetLeaveSeconds = 60;
const int kEndOfHandSeconds = 20;
const int kMaxCardsInHand = 6;
const float kTableInsuranceSeconds = 25.0f;
// A viewer who sat a hand out this long is reported as leaving with the own claim.
const Poco::Timestamp::TimeDiff kIdleLeaveMicroseconds = 10000000;
const int kReceiveGiftAction = 100;
// Server error codes of the table's requests.
const int kErrNotIdleYet = 10000;
const int kErrGameIdMismatch = 10001;
const int kErrIgnorable = 10002;
const int kErrGameLogic = 10003;
const int kErrOutOfSync = 20000;
const int kErrIgnorableToo = 20001;
const float kNotIdleRetrySec = 3.0f;
// A player who never becomes idle (he keeps acting, or the server's clock runs late) is asked
// about for 30 s at most.
const int kMaxNotIdleResends = 10;

// Action mask bits of the action panel.
const int kMaskSplit = 1;
const int kMaskDouble = 2;
const int kMaskHitAndStand = 4 | 8;

// Pre-selected decisions on the bottom layer.
const int kDecisionStand = 0;
const int kDecisionSplit = 1;
const int kDecisionHit = 2;
const int kDecisionDouble = 3;

typedef Poco::AutoPtr<QVTemplate::manager::CCore> CorePtr;

Poco::SharedPtr<QVFramework::IQVUserDefault> UserDefault(const CorePtr& core)
{
    if (!core.isNull() && !core->GetUserDefault().isNull())
        return core->GetUserDefault();
    return CQVServerData::GetUserDefaultStore();
}

// The own player's id as the log-in stored it; 0 when there is none.
long long StoredPlayerId(const CorePtr& core)
{
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = UserDefault(core);
    long long id = 0;
    if (!store.isNull() && store->GetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, id))
        return id;
    return 0;
}

Poco::AutoPtr<CBJGameAction> GameActionOf(const Poco::AutoPtr<CBJTransactionBase>& tran)
{
    if (tran.isNull() || tran->GetAction().isNull())
        return Poco::AutoPtr<CBJGameAction>();
    return tran->GetAction().cast<CBJGameAction>();
}

QVTemplate::storage::CUserPtr SignedInUser(const CorePtr& core)
{
    if (core.isNull() || core->GetAccountManager().isNull())
        return QVTemplate::storage::CUserPtr();
    return core->GetAccountManager()->GetCurrentUserCopy();
}

bool HandFinished(const Poco::SharedPtr<CBJCards>& hand)
{
    return hand.isNull() || hand->IsBlackJack() || hand->IsBust() || hand->GetSizeOfDeck() == kMaxCardsInHand;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Rewards

bool CBJBlackJackController::CalculateReward(long long& chips, int& exp, bool& win, bool& push, bool& natural,
                                             const Poco::SharedPtr<CBJCards>& dealerHand,
                                             const Poco::SharedPtr<CBJCards>& playerHand, const long long& bet)
{
    chips = 0;
    exp = 1;
    win = push = natural = false;
    if (dealerHand.isNull() || playerHand.isNull() || playerHand->IsBust())
        return false;
    const bool playerNatural = playerHand->IsNaturalBlackJack();
    bool naturalWin = false;
    if (dealerHand->IsBust())
    {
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
        chips = static_cast<long long>(static_cast<double>(bet) * 2.5);
        natural = true;
    }
    else
    {
        exp = 3;
        chips = 2 * bet;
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
    const int hands = player ? player->GetNumOfHands() : 0;
    for (int i = 0; i < hands; ++i)
        if (Poco::SharedPtr<CBJCards> hand = player->GetCards(i))
            f(i, hand, Settle(dealerHand, hand));
}

} // namespace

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
    if (patterns.empty())
        patterns.push_back(-1);
    return patterns;
}

CBJBlackJackController::HandsResult CBJBlackJackController::SettleHands(const PlayerPtr& player,
                                                                        const Poco::SharedPtr<CBJCards>& dealerHand,
                                                                        const HandSettled& settled)
{
    HandsResult r;
    ForEachSettledHand(player, dealerHand, [&](int i, const Poco::SharedPtr<CBJCards>& hand, const HandOutcome& o) {
        if (settled)
            settled(i, hand, o.chips, o.win);
        r.chips += o.chips;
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
            if (chips != 0)
                player->AddChip(chips);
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
    total += player->GetWinInsuranceChip();
    player->SetLastChipDelta(total);
    player->SetLastExpDelta(totalExp);
    const long long pid = player->GetPlayerId();
    if (claim)
        ClaimReward(wins > 0, total, totalExp, pid, m_pGameInfo->GetPlayerSN(pid));
    if (IsOwn(pid))
    {
        UpdateStat(hands, naturals, wins, losses, pushes, total, biggest, CalculateWinPattern(player, dealer));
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
