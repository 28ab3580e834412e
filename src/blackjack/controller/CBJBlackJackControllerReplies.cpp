// The table controller: the server's replies to the table's requests and what
// each error code means for the player who asked.
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/controller/CBJBlackJackControllerPrivate.h"

namespace blackjack
{
namespace controller
{

using QVTemplate::server::CQVServerCommunicator;
using QVTemplate::server::CQVServerData;
using storage::CBJCards;
using namespace manager;

namespace
{

// Server error codes of the table's requests.
const int kErrNotIdleYet = 10000;
// For the user's own bet this code leads to a status request in OnOwnBetRefused; in OnServerError
// it is only logged.
const int kErrGameIdMismatch = 10001;
// Means a refused bet in OnOwnBetRefused; in OnServerError it ends the matter without a resend.
const int kErrGameLogic = 10003;
// The table's transaction numbers and ours differ; OnServerError hands the gap to the conflict
// resolver.
const int kErrOutOfSync = 20000;
// With kMaxNotIdleResends this sets the longest wait: 10 resends of 3 s each make 30 s.
const float kNotIdleRetrySec = 3.0f;

} // namespace

// ---------------------------------------------------------------------------------------------
// Replies

void CBJBlackJackController::OnAppDidEnterBackground()
{
    QV_LOG_DEBUG("CBJBlackJackController PauseFiringTransactionEvent");
    // Must be matched by the resume in OnAppWillEnterForeground, or the events of the table stay
    // held back.
    m_pTranMgr->PauseFiringTransactionEvent();
}

void CBJBlackJackController::OnAppWillEnterForeground()
{
    QV_LOG_DEBUG("CBJBlackJackController ResumeFiringTransactionEvent");
    m_pTranMgr->ResumeFiringTransactionEvent();
    // A table already given up is left alone here, so its state is not cleared a second time with
    // another reason.
    if (!m_bGameStateCleared && !m_pTranMgr->IsListeningGameTransaction())
    {
        QV_LOG_DEBUG("CBJBlackJackController leave room because the game transaction listener is stopped in "
                     "background");
        // The stream stopped under the app: a lost connection, not an idle user.
        ClearGameState(eStayEndConnection);
    }
}

void CBJBlackJackController::OnServerCompleted(int code, int operation,
                                               Poco::AutoPtr<CQVServerCommunicator> communicator,
                                               Poco::AutoPtr<CQVServerData> data)
{
    // Read before the dispatch, so that failed replies set the clock too. The stamp is in whole
    // seconds, which is what fromEpochTime takes; zero or less means the reply carried no time.
    if (!data.isNull() && data->GetSrvTs() > 0)
    {
        Poco::AutoPtr<QVTemplate::manager::CCoreExt> core = m_pCore.cast<QVTemplate::manager::CCoreExt>();
        if (!core.isNull())
            core->UpdateServerTime(Poco::Timestamp::fromEpochTime(data->GetSrvTs()));
    }
    // These four operations have handlers of their own and may reach them with a null envelope,
    // since the null check comes only after the switch.
    switch (operation)
    {
    case eOP_GET_TABLE:
        OnGetTableReply(code, communicator, data);
        return;
    case eOP_JOIN:
        OnJoinReply(code, communicator, data);
        return;
    case eOP_LEAVE:
        OnLeaveReply(code, data);
        return;
    case eOP_GAME_STATUS:
        // The status asked for after a refused bet is told from an ordinary one by its task id
        // alone; 0 means none is pending, so it must never match.
        if (m_llRefusedBetStatusTask != 0 && !communicator.isNull() &&
            communicator->GetId() == m_llRefusedBetStatusTask)
            OnRefusedBetStatus(code, data);
        else
            OnGameStatusReply(code, data);
        return;
    default:
        break;
    }
    // Everything further down reads the envelope without checking it, so a reply without one has
    // to end here.
    if (data.isNull())
    {
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted no envelope for eOP: %d code: %d", operation, code);
        return;
    }
    if (operation == eOP_STATISTICS)
    {
        // The statistics only feed the profile; a failed upload is not worth the table.
        if (code < 0 || !data->GetSuc())
            QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted statistics not saved, error code: %d",
                         data->GetErrorCode());
        return;
    }
    // The order matters: a refusal of the user's own bet is settled by a status request and goes
    // no further. For other failures with no retries left, GiveBackFailedBet runs first, because
    // OnServerError may then clear the whole table.
    if (code < 0)
    {
        if (operation == eOP_SET_BET && OnOwnBetRefused(data))
            return;
        if (operation == eOP_SET_BET && data->GetRetryCount() <= 0)
            GiveBackFailedBet(data);
        OnServerError(operation, data);
        return;
    }
    ApplyOwnMoveReply(operation, data);
    if (!data->GetSuc())
        OnServerError(operation, data);
}

void CBJBlackJackController::GiveBackFailedBet(const Poco::AutoPtr<CQVServerData>& data)
{
    Poco::SharedPtr<server::CBJGameActionServerData> action;
    if (!data->GetAction().isNull())
        action = data->GetAction().cast<server::CBJGameActionServerData>();
    if (action.isNull())
        return;
    // The amount comes from the request's own parameter; text that does not parse as a number
    // counts as 0.
    Poco::Int64 amount = 0;
    if (!Poco::NumberParser::tryParse64(action->GetInputParam1(), amount))
        amount = 0;
    // A pid that is neither the virtual player's nor the user's gives an empty player, and the
    // view is then left as it is.
    PlayerPtr player = IsVirtual(action->GetPid())  ? m_pGameInfo->GetVirtualPlayer()
                       : IsOwn(action->GetPid()) ? m_pGameInfo->GetCurrentPlayer()
                                                 : PlayerPtr();
    if (player && HasView())
        m_pViewController->Bet(player, amount);
    // SetBet stopped the leave countdown when the bet went out, so it has to be started again
    // while the user has no stake in the hand.
    if (!m_bOwnPlayerBet)
        m_pIdlePlayerActionController->StartLeaveGameAction(static_cast<float>(kNoBetLeaveSeconds));
}

// Returns true when the refusal is dealt with here, and OnServerCompleted then stops. False sends
// the reply on to the general error path, with its retries and conflict handling.
bool CBJBlackJackController::OnOwnBetRefused(const Poco::AutoPtr<CQVServerData>& data)
{
    const int error = data->GetErrorCode();
    // Only these three codes mean that the table turned the bet down; others, such as
    // kErrOutOfSync, may still be resolved or resent.
    if (error != kErrGameLogic && error != kErrIgnorable && error != kErrGameIdMismatch)
        return false;
    Poco::SharedPtr<server::CBJGameActionServerData> action;
    if (!data->GetAction().isNull())
        action = data->GetAction().cast<server::CBJGameActionServerData>();
    if (action.isNull() || !IsOwn(action->GetPid()))
        return false;
    QV_LOG_DEBUG("CBJBlackJackController the table did not take the user's bet in game %lld, error code: %d",
                 action->GetGameId(), error);
    // A table given up, a bet the table has for this hand (this was a copy), or a status already
    // asked for: nothing more to do.
    if (m_bGameStateCleared || m_bOwnPlayerBet || m_llRefusedBetStatusTask != 0)
        return true;
    // The game id is kept so that the status can later be matched with the hand of the refused
    // bet. The task id is stored before the request goes out, so the reply is recognised however
    // soon it comes.
    m_llRefusedBetGameId = m_pGameInfo->GetGameId();
    m_llRefusedBetStatusTask = NewTaskId();
    m_pBlackJackManager->GetGameStatus(m_llRefusedBetStatusTask, this, m_pGameInfo, true);
    return true;
}

// Settles a refused bet in one of three ways: the table holds a stake after all and the hand goes
// on, the bet is given back and asked for again now, or it is given back and asked for in the next
// hand.
void CBJBlackJackController::OnRefusedBetStatus(int code, const Poco::AutoPtr<CQVServerData>& data)
{
    // Reset before any return: while it is not 0, OnOwnBetRefused swallows further refusals
    // without asking for a status.
    m_llRefusedBetStatusTask = 0;
    PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
    if (m_bGameStateCleared || !own)
        return;
    Poco::SharedPtr<transaction::CBJGameStatus> status;
    if (code >= 0 && !data.isNull() && data->GetSuc() && !data->GetAction().isNull())
        status = data->GetAction().cast<transaction::CBJGameStatus>();
    // Our own stage serves when the status failed or belongs to another hand.
    int stage = m_pGameInfo->GetGameStage();
    // The status counts only if it, the refused bet and the table all name the same game. If the
    // bet was refused in game 41 and the table is now at 42, a status of 41 is passed over and the
    // stage of 42 decides.
    if (status && status->GetGameId() == m_llRefusedBetGameId && m_llRefusedBetGameId == m_pGameInfo->GetGameId())
    {
        stage = status->GetGameStage();
        // Held in a local variable, so the iterator from find stays valid while the entry is read
        // below.
        const transaction::CBJGameStatus::PlayerMap players = status->GetPlayerList();
        auto it = players.find(own->GetPlayerId());
        if (it != players.end() && it->second)
        {
            // A bet on a seat that is only viewing is not a stake in this hand.
            if (it->second->GetBet() > 0 && !it->second->GetIsViewing())
            {
                // The table holds a stake for him in this hand after all: it is his hand, and
                // it starts as after his bet.
                own->SetBet(it->second->GetBet());
                TakeUpOwnStake();
                ScheduleStartAfterBet(ServerNow());
                return;
            }
            // What the table will take a bet from.
            own->SetChipStock(it->second->GetChipStock());
        }
    }
    else
    {
        QV_LOG_DEBUG("CBJBlackJackController no status after the refused bet, code: %d; the bet is given back", code);
    }
    // A bet was taken while the status was on its way, so its chips must stay on the table.
    if (m_bOwnPlayerBet)
        return;
    if (HasView())
        m_pViewController->GiveBackBet(own);
    // The stage of the refused bet's hand, or of the hand the table has moved on to.
    if (stage == transaction::EBJGameStage_Betting)
    {
        AskForBetAgain();
        return;
    }
    // Past betting: asked when the next hand takes bets; the minute counts meanwhile.
    m_bAskForBetNextHand = true;
    m_pIdlePlayerActionController->StartLeaveGameAction(static_cast<float>(kNoBetLeaveSeconds));
}

void CBJBlackJackController::AskForBetAgain()
{
    // Cleared first, so that one refusal leads to one question and the next hand does not ask
    // again.
    m_bAskForBetNextHand = false;
    if (HasView())
        m_pViewController->AskForBetAgain();
    m_pIdlePlayerActionController->StartLeaveGameAction(static_cast<float>(kNoBetLeaveSeconds));
}

// Called for each bet reply and for a stake found by status, but does nothing once a start is
// scheduled. The argument is the server's time of the reply, from which the wait is measured.
void CBJBlackJackController::ScheduleStartAfterBet(const Poco::Timestamp& replied)
{
    if (m_bGameStartScheduled)
        return;
    // Past betting there is no start left to wait for; the flag alone is set so that later bet
    // replies do not schedule one.
    if (m_pGameInfo->GetGameStage() != transaction::EBJGameStage_Betting)
    {
        m_bGameStartScheduled = true;
        return;
    }
    // The difference is cut down to whole seconds: a start at 112.7 s with a reply at 100 s gives
    // 12700000 microseconds and so 12. A start time already past gives zero or a negative number.
    const long long micro =
        m_pGameInfo->GetGameStartTime().timestamp().epochMicroseconds() - replied.epochMicroseconds();
    ScheduleGameStart(static_cast<int>(micro / 1000000));
}

// Goes from the final cases to the passing ones: a cleared table, an ended session, the codes with
// a fixed answer, then retries used up, and last a resend. The envelope must not be null, as it is
// read at once.
void CBJBlackJackController::OnServerError(int operation, Poco::AutoPtr<CQVServerData> data)
{
    Poco::SharedPtr<server::CBJGameActionServerData> action;
    if (!data->GetAction().isNull())
        action = data->GetAction().cast<server::CBJGameActionServerData>();
    if (m_bGameStateCleared)
    {
        // The table was given up: nothing of it is sent again.
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted error after the table was cleared, eOP: %d",
                     operation);
        return;
    }
    if (!data->GetSalt().empty())
    {
        // The session is over: no resend can succeed; the app signs in again.
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted the session ended, eOP: %d", operation);
        // The table is cleared with the session as its reason before the general handler takes
        // over.
        ClearGameState(eStayEndSession);
        HandleGeneralServerErr(-1, Poco::AutoPtr<CQVServerCommunicator>(), data);
        return;
    }
    const int error = data->GetErrorCode();
    switch (error)
    {
    case kErrOutOfSync:
    {
        if (action.isNull())
        {
            QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted out sync is detected for non in-game action "
                         "eOP: %d",
                         error);
            return;
        }
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted out sync is detected for in-game action eOP: %d pid "
                     "%lld error code: %d",
                     operation, action->GetPid(), error);
        // Without a player there is nobody whose moves could be brought up to date.
        if (action->GetPid() <= 0)
            return;
        Poco::SharedPtr<transaction::CBJConflictItem> item(new transaction::CBJConflictItem());
        item->SetOp(operation);
        item->SetHandler(this);
        // The item gets its own copy of the action, so later changes to the reply do not reach it.
        item->SetServerDataAction(new server::CBJGameActionServerData(*action));
        item->SetPid(action->GetPid());
        // The range starts after the last number we hold: with a check number of 7 and a current
        // one of 10, transactions 8 to 10 are to be resolved.
        item->SetFromGameTransId(action->GetSnForCheck() + 1);
        item->SetTargetGameTransId(action->GetCurrentSn());
        m_pConflictResolver->AddConflictItem(item);
        // The item has to be added before Resolve runs, and AfterConflictsResolved follows both.
        m_pConflictResolver->Resolve();
        AfterConflictsResolved();
        return;
    }
    case kErrIgnorable:
    case kErrIgnorableToo:
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted invalid action that can be ignored for eOP: %d error "
                     "code: %d",
                     operation, error);
        // An idle player's stand refused while the table still shows his turn: the server has
        // ended it, and the move that did is owed to the stream (a frame lost, with nothing after
        // it while the table waits on the next player).
        if (operation == eOP_IDLE && error == kErrIgnorable && !action.isNull() &&
            action->GetInputParam1() == server::CBJGameActionServerData::EActionTypeToString(
                                            storage::EBJActionType_Stand))
        {
            PlayerPtr active = m_pGameInfo->GetActivePlayer();
            // If another player is active or another game is on, the stream has already moved past
            // this turn and nothing is owed.
            if (active && active->GetPlayerId() == action->GetPid() && action->GetGameId() == m_pGameInfo->GetGameId())
                m_pTranMgr->ExpectNextGameTransaction(action->GetGameId());
        }
        return;
    // The user's own bet seldom gets this far with this code: when the request itself failed,
    // OnOwnBetRefused has taken it already.
    case kErrGameLogic:
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted invalid game logic action that can be ignored for "
                     "eOP: %d",
                     error);
        return;
    case kErrGameIdMismatch:
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted game ID not match for eOP: %d", operation);
        return;
    case kErrNotIdleYet:
    {
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted Player is not idle for eOP: %d error code: %d",
                     operation, error);
        // Replies without an action all share the counter of pid 0.
        const long long pid = action.isNull() ? 0 : action->GetPid();
        // A reference into the map, so the increment below is kept; a pid seen for the first time
        // starts at 0. The tenth resend brings it to 10, and the next such reply stops the asking.
        int& resends = m_mapNotIdleResends[pid];
        if (resends >= kMaxNotIdleResends)
        {
            QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted Stopped asking whether %lld is idle, eOP: %d", pid,
                         operation);
            return;
        }
        ++resends;
        // The reply's own retry values are replaced: the wait becomes 3 s, and a count of 1 keeps
        // the manager from dropping the resend.
        data->SetRetrySec(kNotIdleRetrySec);
        data->SetRetryCount(1);
        m_pBlackJackManager->RetrySendingServerData(NewTaskId(), this, data, operation);
        return;
    }
    default:
        break;
    }
    // A retry time without retries left would be dropped by the manager and hang the hand: the
    // retries are over either way.
    if (data->GetRetryCount() <= 0)
    {
        QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted Stopped retry eOP: %d", operation);
        // A request the server never answered in the end (or answered with nothing that reads) is
        // a lost connection; the failed leave of an idle user still ends his stay for idleness.
        const bool idleLeave = operation == eOP_LEAVE && (m_bCallLeaveRoomByIdle60sec || m_iIdleStandCnt < 1);
        ClearGameState(idleLeave ? eStayEndIdle : eStayEndConnection);
        return;
    }
    QV_LOG_DEBUG("CBJBlackJackController OnServerCompleted error for eOP: %d error msg: %s", operation,
                 data->GetErrMsg().c_str());
    // The same envelope goes out under a new task id, and its reply comes back through
    // OnServerCompleted with the same operation.
    m_pBlackJackManager->RetrySendingServerData(NewTaskId(), this, data, operation);
}

// Without a player the identity names only the table and the game. The new object is owned by the
// returned shared pointer.
Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> CBJBlackJackController::TableIdentity(const PlayerPtr& player) const
{
    Poco::SharedPtr<QVTemplate::storage::CInGamePlayer> who;
    if (player)
        who = player;
    return new QVTemplate::storage::CInGameIdentity(static_cast<int>(m_pGameInfo->GetGamebleId()),
                                                    static_cast<int>(m_pGameInfo->GetRoomId()),
                                                    m_pGameInfo->GetTableId(), m_pGameInfo->GetGameId(), who);
}

// Takes the turn on after a hit or a double. An open hand gets its next decision, from the virtual
// player or from the user's panel; a finished one is closed with a stand request, even when it is
// bust.
void CBJBlackJackController::FinishHandAfterMove(const PlayerPtr& player, bool isVirtual, int hand,
                                                 bool finished)
{
    if (!finished)
    {
        if (isVirtual)
            VirtualPlayerDoCardAction(hand, 2);
        else
            ShowActionPanelForCurrentPlayer(hand, false);
        return;
    }
    Stand(hand, isVirtual);
    // Read from the player and not from the reply, and it may be missing. Only a bust shows its
    // result at once; a hand finished in another way has to wait.
    Poco::SharedPtr<CBJCards> now = player->GetCards(hand);
    if (now && now->IsBust() && HasView())
        m_pViewController->ShowPlayerResult(player, 0, hand, false);
}

// Tells whether the last applied game status already contains a move. With a status at transaction
// 15, moves 14 and 15 of that game are held and 16 is not; an id of 0 or less is never held.
bool CBJBlackJackController::HeldByAppliedStatus(long long gameId, long long tranId) const
{
    return tranId > 0 && gameId == m_llGameStatusGameId && tranId <= m_iGameStatusTranId;
}

// Applies the reply to a move sent from here: it drops replies of another game, stores the
// transaction number, tells the stream what to expect, then changes the player's state and shows
// the move.
void CBJBlackJackController::ApplyOwnMoveReply(int operation, const Poco::AutoPtr<CQVServerData>& data)
{
    // Handled first because a claim carries another action type; the cast further down would come
    // back empty and the reply would be lost.
    if (operation == eOP_CLAIM_REWARD)
    {
        Poco::SharedPtr<QVTemplate::storage::CActionGameClaimReward> claim;
        if (!data->GetAction().isNull())
            claim = data->GetAction().cast<QVTemplate::storage::CActionGameClaimReward>();
        if (claim.isNull())
            return;
        // A late reply of an earlier hand would otherwise put its transaction number on the player
        // of the current one.
        if (claim->GetGameId() != m_pGameInfo->GetGameId())
        {
            QV_LOG_DEBUG("Ignore unmatched game id response");
            return;
        }
        m_pGameInfo->SetPlayerSN(claim->GetPid(), claim->GetGameTransId());
        if (data->GetSuc())
            m_pTranMgr->ExpectGameTransaction(claim->GetGameId(), claim->GetGameTransId());
        return;
    }
    Poco::SharedPtr<server::CBJGameActionServerData> action;
    if (!data->GetAction().isNull())
        action = data->GetAction().cast<server::CBJGameActionServerData>();
    if (action.isNull())
        return;
    if (action->GetGameId() != m_pGameInfo->GetGameId())
    {
        QV_LOG_DEBUG("Ignore unmatched game id response");
        return;
    }
    const long long pid = action->GetPid();
    // LeaveGame sends this number along for the player, so it has to follow his latest move.
    m_pGameInfo->SetPlayerSN(pid, action->GetTransId());
    // The move's record is on its way on the stream (a stand is shown only from there); a frame
    // that never comes is asked for after the stream's missing wait, not after its silence.
    if (data->GetSuc())
        m_pTranMgr->ExpectGameTransaction(action->GetGameId(), action->GetTransId());
    const bool isVirtual = IsVirtual(pid);
    // For any other pid the player stays empty: the card moves and insurance are then skipped, a
    // bet looks the player up by pid, and an idle reply needs only the pid.
    PlayerPtr player = isVirtual    ? m_pGameInfo->GetVirtualPlayer()
                       : IsOwn(pid) ? m_pGameInfo->GetCurrentPlayer()
                                    : PlayerPtr();
    const int hand = action->GetHand();
    const server::CBJGameActionServerData::CardList lists = action->GetCardList();
    // A game status applied since the move holds its cards and its stake already (a player who sat
    // down meanwhile sends one): the state is not changed again, the view is still shown the move.
    const bool held = HeldByAppliedStatus(action->GetGameId(), action->GetTransId());
    switch (operation)
    {
    case eOP_SET_BET:
    {
        Poco::Int64 parsed = 0;
        const long long amount =
            Poco::NumberParser::tryParse64(action->GetInputParam1(), parsed) ? parsed : 0;
        // Also finds a bettor who is neither the user nor the virtual player.
        PlayerPtr bettor = player ? player : m_pGameInfo->GetPlayer(pid);
        if (bettor)
            bettor->SetBet(amount);
        // Must come before m_bOwnPlayerBet is set below: it seats a virtual player only while the
        // user is alone and his bet is not yet recorded.
        if (!m_bOwnPlayerBet && m_pGameInfo->GetPlayerCount() == 1)
            CreateVirtualPlayer();
        // A seated virtual player bets with the user every hand, not only the hand it joined.
        if (IsOwn(pid) && !m_bVirtualPlayerLeaving && m_llVirtualBetGameId != m_pGameInfo->GetGameId())
        {
            PlayerPtr seated = m_pGameInfo->GetVirtualPlayer();
            if (seated && !seated->GetIsLeft())
                VirtualPlayerSetBet();
        }
        // A bet found taken on the stream comes without the server's time of the reply.
        ScheduleStartAfterBet(data->GetSrvTs() > 0 ? Poco::Timestamp::fromEpochTime(data->GetSrvTs()) : ServerNow());
        // Set last, since the test for a lone user above relies on the old value.
        if (IsOwn(pid))
            m_bOwnPlayerBet = true;
        break;
    }
    case eOP_HIT:
    case eOP_DOUBLE:
    {
        // The hand index comes from the reply and is checked against its lists before use; a
        // missing list leaves the state and the view unchanged.
        if (!player || hand < 0 || hand >= static_cast<int>(lists.size()) || lists[hand].isNull())
            break;
        const Poco::SharedPtr<CBJCards>& after = lists[hand];
        Poco::SharedPtr<CBJCards> before = player->GetCards(hand);
        // The new card is the one our hand lacks: with 8 and 5 here and 8, 5, K in the reply, it
        // is the K. If a status has already added it there is no difference to find, so the last
        // card is taken.
        Poco::SharedPtr<storage::CBJCard> card =
            before && !held ? after->FindExtra(*before) : after->GetLastCard();
        // Doubling stakes the bet once more: a bet of 100 takes 100 chips and adds 100 to the
        // total. Both amounts are read before DoubleBet runs.
        if (operation == eOP_DOUBLE && !held)
        {
            player->DeductChip(player->GetBet());
            player->AddToTotalBet(player->GetBet());
            player->DoubleBet(hand);
        }
        if (card)
        {
            if (!held)
                player->AddCard(card, hand);
            if (HasView())
            {
                if (operation == eOP_DOUBLE)
                    m_pViewController->Double(player, card, hand);
                else
                    m_pViewController->Hit(player, card, hand);
            }
        }
        // Runs even when no new card was found, so the turn does not hang. A double gets a single
        // card and is finished whatever it holds; a hit is judged by the reply's hand.
        FinishHandAfterMove(player, isVirtual, hand, operation == eOP_DOUBLE || HandFinished(after));
        break;
    }
    case eOP_SPLIT:
    {
        // A split leaves at least two hands; with fewer in the reply there is nothing to share
        // out.
        if (!player || hand < 0 || hand >= static_cast<int>(lists.size()) || lists.size() < 2)
            break;
        // The new hand is taken to be the last one: splitting one of two hands gives three lists
        // and index 2. SplitCard has to put the second half at that same index.
        const int newIndex = static_cast<int>(lists.size()) - 1;
        // Our hand is split before the comparison, so each half holds one card and the dealt one
        // stands out: 8, 8 against a reply of 8, 3 and 8, K gives 3 and K.
        if (!held)
            player->SplitCard(hand);
        Poco::SharedPtr<CBJCards> first = player->GetCards(hand);
        Poco::SharedPtr<CBJCards> second = player->GetCards(newIndex);
        Poco::SharedPtr<storage::CBJCard> firstExtra, secondExtra;
        if (held)
        {
            // With the split already applied by a status, both hands match the reply, so the last
            // card of each is the dealt one.
            firstExtra = lists[hand] ? lists[hand]->GetLastCard() : firstExtra;
            secondExtra = lists[newIndex] ? lists[newIndex]->GetLastCard() : secondExtra;
        }
        else
        {
            firstExtra = first && lists[hand] ? lists[hand]->FindExtra(*first) : firstExtra;
            secondExtra = second && lists[newIndex] ? lists[newIndex]->FindExtra(*second) : secondExtra;
        }
        // Both cards are needed; with only one known, neither the chips nor the view are changed.
        if (firstExtra && secondExtra)
        {
            if (!held)
            {
                // The second hand costs a stake of its own: with a bet of 100, the stock loses 100
                // and the total gains 100.
                player->DeductChip(player->GetBet());
                player->AddToTotalBet(player->GetBet());
                player->AddCard(firstExtra, hand);
                player->AddCard(secondExtra, newIndex);
            }
            if (HasView())
                m_pViewController->Split(player, firstExtra, secondExtra, newIndex, hand);
        }
        // Play goes on with the hand that was split; the new one is not started here.
        if (HandFinished(lists[hand]))
            Stand(hand, isVirtual);
        else if (isVirtual)
            VirtualPlayerDoCardAction(hand, 2);
        else
            ShowActionPanelForCurrentPlayer(hand, false);
        break;
    }
    case eOP_INSURANCE:
    {
        if (!player)
            break;
        // Whole-number division: a bet of 25 gives an insurance of 12.
        const long long half = player->GetBet() / 2;
        if (action->GetBuyInsurance())
        {
            // The flag can be set twice without harm, but the chips must move once, so they are
            // skipped when a status already holds them.
            player->SetIsInsuranceBought(true);
            if (!held)
            {
                player->DeductChip(half);
                player->AddToTotalBet(half);
            }
            if (HasView())
                m_pViewController->BuyInsurance(player, half);
        }
        else
        {
            player->SetIsInsuranceBought(false);
        }
        // Both a yes and a no are counted, since either one answers the question.
        CountInsuranceAnswer();
        break;
    }
    case eOP_IDLE:
        // The parameter tells which question the idle reply settles. The insurance timer is
        // stopped by pid, the stand timer without one.
        if (action->GetInputParam1() == "bj_stand")
            StopIdlePlayerTimer();
        else if (action->GetInputParam1() == "bj_insure")
            StopIdleTableInsuracnePlayerTimer(pid);
        break;
    default:
        break;
    }
}

} // namespace controller
} // namespace blackjack
