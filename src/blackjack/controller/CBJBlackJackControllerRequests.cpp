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
// Requests

void CBJBlackJackController::SetBet(const long long& amount, bool isVirtual)
{
    SetBet(m_pGameInfo->GetGameId(), amount, isVirtual);
}

void CBJBlackJackController::SetBet(const long long& gameId, const long long& amount, bool isVirtual)
{
    m_pIdlePlayerActionController->StopLeaveGameAction();
    storage::CBJGameInfoPtr state = m_pGameInfo;
    if (gameId != m_pGameInfo->GetGameId())
    {
        state = m_pGameInfo->Clone();
        state->SetGameId(gameId);
    }
    m_pBlackJackManager->SetBet(NewTaskId(), this, state, amount, isVirtual);
}

void CBJBlackJackController::Hit(int hand, bool isVirtual)
{
    StopVirtualPlayerTimer(isVirtual);
    m_pBlackJackManager->Hit(NewTaskId(), this, m_pGameInfo, hand, isVirtual);
}

void CBJBlackJackController::Stand(int hand, bool isVirtual)
{
    StopVirtualPlayerTimer(isVirtual);
    m_pBlackJackManager->Stand(NewTaskId(), this, m_pGameInfo, hand, isVirtual);
}

void CBJBlackJackController::Double(int hand, bool isVirtual)
{
    StopVirtualPlayerTimer(isVirtual);
    m_pBlackJackManager->Double(NewTaskId(), this, m_pGameInfo, hand, isVirtual);
}

void CBJBlackJackController::Split(int hand, bool isVirtual)
{
    StopVirtualPlayerTimer(isVirtual);
    m_pBlackJackManager->Split(NewTaskId(), this, m_pGameInfo, hand, isVirtual);
}

void CBJBlackJackController::StopVirtualPlayerTimer(bool isVirtual)
{
    // The virtual player's move ends its turn timer on the view; the user's own view does that itself.
    if (isVirtual && HasView())
        m_pViewController->StopTimer(m_pGameInfo->GetVirtualPlayer());
}

void CBJBlackJackController::Insurance(bool buy, bool isVirtual)
{
    StopVirtualPlayerTimer(isVirtual);
    m_pBlackJackManager->Insurance(NewTaskId(), this, m_pGameInfo, buy, isVirtual);
}

void CBJBlackJackController::NotifyServerStartGame()
{
    const double seconds =
        static_cast<double>(m_pGameInfo->GetGameStartTime().timestamp().epochMicroseconds() -
                            ServerNow().epochMicroseconds()) /
        1000000.0;
    if (seconds > 0)
        ScheduleGameStart(static_cast<int>(seconds + 1.0));
    else
        m_pBlackJackManager->StartGame(NewTaskId(), this, m_pGameInfo);
}

void CBJBlackJackController::NextStage(int stage)
{
    m_pBlackJackManager->NextGameStage(NewTaskId(), this, m_pGameInfo, stage);
}

void CBJBlackJackController::NotifyServerEndGame()
{
    QV_LOG_DEBUG("Notify server end game. Game Id: %lld", m_pGameInfo->GetGameId());
    NextStage(transaction::EBJGameStage_Ended);
}

void CBJBlackJackController::IdleAutoStand(int hand)
{
    QV_LOG_DEBUG("CBJBlackJackController::IdleAutoStand - hand: %d", hand);
    m_bOwnPlayerLeaving = true;
    m_pBlackJackManager->IdleAutoStand(NewTaskId(), this, m_pGameInfo->Clone(), hand);
}

void CBJBlackJackController::LeaveGame(bool immediately, bool virtualPlayer)
{
    PlayerPtr player = MoveOwner(virtualPlayer);
    if (!player)
        return;
    const long long pid = player->GetPlayerId();
    if (virtualPlayer)
    {
        m_bVirtualPlayerLeaving = true;
        m_pBlackJackManager->LeaveGame(NewTaskId(), this, m_pGameInfo, pid, immediately,
                                       m_pGameInfo->GetPlayerSN(pid));
        return;
    }
    // The panels stay masked while the user waits for the hand to end.
    if (!immediately && HasView())
        m_pViewController->EnablePanelMask(true);
    m_bOwnPlayerLeaving = true;
    m_pBlackJackManager->LeaveGame(NewTaskId(), this, m_pGameInfo, pid, immediately,
                                   m_pGameInfo->GetPlayerSN(pid));
    DeleteVirtualPlayer(immediately);
}

void CBJBlackJackController::StandIdlePlayer(const long long& playerId)
{
    m_pBlackJackManager->StandIdlePlayer(NewTaskId(), this, m_pGameInfo, playerId);
}

void CBJBlackJackController::RejectInsuranceIdlePlayer(const long long& playerId)
{
    m_pBlackJackManager->RejectInsuranceIdlePlayer(NewTaskId(), this, m_pGameInfo, playerId);
}

} // namespace controller
} // namespace blackjack
