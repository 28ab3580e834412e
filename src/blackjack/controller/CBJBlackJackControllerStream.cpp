// The table controller: the table's stream of actions from the server, applied
// to the game in the order the server sent them.
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/controller/CBJBlackJackControllerPrivate.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace blackjack
{
namespace controller
{

using storage::CBJCards;
using transaction::CBJGameAction;
using transaction::CBJGameTransaction;
using transaction::CBJTransactionBase;
using namespace manager;

namespace
{

const int kReceiveGiftAction = 100;
// How long a refused request waits for the transactions its refusal names, once they were asked
// for: the stream's own wait for a missing transaction.
const float kHeldRefusalSeconds = 10.0f;
// The scheduler finds the timer by this key together with its target, so the check, the start and
// the stop must use the same pair.
const char* const kHeldRefusalKey = "held-refusal";

} // namespace

// ---------------------------------------------------------------------------------------------
// The stream

void CBJBlackJackController::OnGameActionMsgReceived(
    transaction::CBJTransactionManager*, const std::vector<Poco::AutoPtr<CBJGameTransaction>>& run,
    bool queued)
{
    // The run is applied before held requests are looked at again, so they are judged against the
    // state it leaves behind.
    SetGameAction(run, queued);
    ResolveHeldConflicts();
}

void CBJBlackJackController::OnGameTransactionReceived(transaction::CBJTransactionManager*,
                                                       const TransactionList& list, bool queued)
{
    SetGameTransactions(list, queued);
    ResolveHeldConflicts();
}

// The cleared flag is tested here because the run just applied may itself have ended the stay at
// the table.
void CBJBlackJackController::ResolveHeldConflicts()
{
    // A refused request waits for the transactions the stream has just brought.
    if (!m_bGameStateCleared && m_pConflictResolver->HasHeldItems())
    {
        m_pConflictResolver->Resolve();
        AfterConflictsResolved();
    }
}

// Follows a resolve: requests that stay unexplained are taken up again first, then the timer is
// brought into line with whether anything is still held.
void CBJBlackJackController::AfterConflictsResolved()
{
    for (const Poco::SharedPtr<transaction::CBJConflictItem>& item : m_pConflictResolver->TakeUnexplained())
        GoOnAfterUnresolved(item);
    // The idle-player controller carries the table's timers: it stops them with the table.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    const bool armed = scheduler->isScheduled(kHeldRefusalKey, m_pIdlePlayerActionController);
    if (!m_pConflictResolver->HasHeldItems())
    {
        // Nothing is held any longer, so the pending time-out is cancelled; left running, it would
        // fire for requests already dealt with.
        if (armed)
            scheduler->unschedule(kHeldRefusalKey, m_pIdlePlayerActionController);
        return;
    }
    // A timer already running is not restarted. A run that arrives after six seconds and leaves
    // something held therefore leaves four seconds, not another ten.
    if (!armed)
        scheduler->scheduleOnce([this](float) { OnHeldConflictsWaitedOut(); }, m_pIdlePlayerActionController,
                                kHeldRefusalSeconds, kHeldRefusalKey);
}

void CBJBlackJackController::OnHeldConflictsWaitedOut()
{
    if (m_bGameStateCleared)
        return;
    // After the wait the requests still held go the same way as the unexplained ones, so the
    // player is not left without a prompt.
    for (const Poco::SharedPtr<transaction::CBJConflictItem>& item : m_pConflictResolver->GiveUpHeld())
        GoOnAfterUnresolved(item);
}

// Asks again for the decision whose request came to nothing, but only while the game, the stage
// and, for card moves, the turn and the hand still match. If the table has moved on, nothing is
// done.
void CBJBlackJackController::GoOnAfterUnresolved(const Poco::SharedPtr<transaction::CBJConflictItem>& item)
{
    Poco::SharedPtr<server::CBJGameActionServerData> request = item->GetServerDataAction();
    // A request made for another game id is dropped, since its question no longer exists in the
    // present hand.
    if (request.isNull() || request->GetGameId() != m_pGameInfo->GetGameId())
        return;
    const long long pid = item->GetPid();
    // This client makes decisions for the own player and for the virtual player, so only their
    // requests can be taken up again.
    const bool own = IsOwn(pid);
    if (!own && !IsVirtual(pid))
        return;
    const int stage = m_pGameInfo->GetGameStage();
    switch (item->GetOp())
    {
    case eOP_SET_BET:
        // The bet was not placed: the user bets again, and an idle minute without a bet counts again.
        if (own && !m_bOwnPlayerBet && stage == transaction::EBJGameStage_Betting)
        {
            if (HasView())
                m_pViewController->ShowSetBetPanel();
            m_pIdlePlayerActionController->StartLeaveGameAction(static_cast<float>(kNoBetLeaveSeconds));
        }
        break;
    case eOP_HIT:
    case eOP_STAND:
    case eOP_DOUBLE:
    case eOP_SPLIT:
    {
        // Stage, active player and hand must all agree. A refused hit on hand 0 is ignored once
        // m_iCurrentHand is 1, because asking again would put the question to the wrong hand.
        PlayerPtr active = m_pGameInfo->GetActivePlayer();
        if (stage != transaction::EBJGameStage_PlayersTurn || !active || active->GetPlayerId() != pid ||
            request->GetHand() != m_iCurrentHand)
            break;
        // Still his turn on that hand: he is asked again.
        if (own)
        {
            // The view moves to the player only if the action panel call returned true.
            if (ShowActionPanelForCurrentPlayer(m_iCurrentHand, false) && HasView())
                m_pViewController->NextPlayer(active);
        }
        else
        {
            VirtualPlayerDoCardAction(m_iCurrentHand, active->GetNumOfHands() > 2 ? 3 : 2);
        }
        break;
    }
    case eOP_INSURANCE:
        if (stage != transaction::EBJGameStage_Insurance)
            break;
        // The virtual player has no popup to answer, so its choice is made directly. For the own
        // player without a view, neither branch runs.
        if (own && HasView())
            m_pViewController->ShowInsurancePopup();
        else if (!own)
            VirtualPlayerBuyInsurence();
        break;
    default:
        break;
    }
}

// Applies gift receipts and passes over other action types. The loop stops at the first
// transaction without an action, but gifts before it have already been handed over.
void CBJBlackJackController::OnPlayerActionMsgReceived(
    transaction::CBJTransactionManager*,
    const std::vector<Poco::AutoPtr<transaction::CBJPlayerTransaction>>& run, bool)
{
    for (const auto& tran : run)
    {
        // A player transaction carries its action as the player action.
        if (tran.isNull() || tran->GetPlayerAction().isNull())
        {
            // The rest of the list waits behind it: what came before has been applied.
            QV_LOG_ERROR("CBJBlackJackController player transaction without an action");
            return;
        }
        if (tran->GetPlayerAction()->GetActionType() != kReceiveGiftAction)
            continue;
        Poco::AutoPtr<QVTemplate::storage::CWSPlayerActionReceiveGift> gift =
            tran->GetPlayerAction().cast<QVTemplate::storage::CWSPlayerActionReceiveGift>();
        // Poco's cast gives a null pointer when the action is of another class, whatever its type
        // number says, and such an action is skipped.
        if (!gift.isNull())
            m_pGiftConsumer->ReceiveGift(gift->GetToPid(), gift);
    }
}

void CBJBlackJackController::OnTransactionRetryFailed(transaction::CBJTransactionManager*)
{
    // Every later time-out of a stream that gave up says so again; the table is gone already.
    if (m_bGameStateCleared)
        return;
    ClearGameState(false);
    if (HasView())
        m_pViewController->ShowConnectionProblemPopup();
}

// Applies the list in order. In a queued list of five, the first four are applied with animate
// false and the fifth with true; in a list that is not queued, each one has it true.
void CBJBlackJackController::SetGameTransactions(const TransactionList& list, bool queued)
{
    // The cleared flag is read again on each turn, because a transaction applied earlier in this
    // same list can end the stay.
    for (size_t i = 0; i < list.size(); ++i)
    {
        // Once the table is given up (a claim that ends the stay, a leave), what the stream still
        // delivers, in this run or one already on its way, is no longer this table's to show.
        if (m_bGameStateCleared)
        {
            QV_LOG_DEBUG("CBJBlackJackController the table was left, %d transaction(s) of the run dropped",
                         static_cast<int>(list.size() - i));
            break;
        }
        SetGameTransaction(list[i], !queued || i + 1 == list.size());
    }
}

// The types listed without a stage give -1, while the default gives 0 for types not listed, apart
// from the one tested there. A type added to the enum therefore gets 0 until it has a case here.
int CBJBlackJackController::GetGameStageByGameTransType(transaction::EBJTransactionType type)
{
    switch (type)
    {
    case transaction::EBJTransactionType_Start:
        return 2;
    case transaction::EBJTransactionType_End:
        return 4;
    case transaction::EBJTransactionType_Deal:
        return 3;
    case transaction::EBJTransactionType_None:
    case transaction::EBJTransactionType_SetBet:
    case transaction::EBJTransactionType_Hit:
    case transaction::EBJTransactionType_Stand:
    case transaction::EBJTransactionType_Double:
    case transaction::EBJTransactionType_Split:
    case transaction::EBJTransactionType_Insure:
    case transaction::EBJTransactionType_ClaimReward:
    case transaction::EBJTransactionType_TableLeave:
        return -1;
    default:
        return static_cast<int>(type) == 21 ? -1 : 0;
    }
}

// Records the ids and sequence numbers, deals with gifts, then with actions that concern the whole
// table, and hands what remains to the virtual, own, other player or dealer method by player id.
void CBJBlackJackController::SetGameTransaction(const Poco::AutoPtr<CBJTransactionBase>& tran, bool animate)
{
    if (tran.isNull())
        return;
    QV_LOG_DEBUG(
        "CBJBlackJackController processing game id %lld tran id %lld player id %lld with animation: %d",
        tran->GetTranCatId(), tran->GetTranId(), tran->GetPlayerId(), animate ? 1 : 0);
    // The ids are stored before the action is examined, so a transaction that turns out empty or
    // fails still moves the table's position in the stream forward.
    m_iCurrentGameTranId = tran->GetTranId();
    m_pGameInfo->SetCurrentTranIdId(tran->GetTranId());
    // Every released game transaction carries the table's sequence numbers.
    Poco::AutoPtr<CBJGameTransaction> gameTran = tran.cast<CBJGameTransaction>();
    if (!gameTran.isNull())
        m_pGameInfo->UpdateSN(gameTran->GetSNMap());
    if (tran->GetAction().isNull())
    {
        QV_LOG_ERROR("CBJBlackJackController transaction %lld has no action", tran->GetTranId());
        return;
    }
    // One bad payload costs only its own transaction; the rest of the run still applies.
    try
    {
        // Gift actions are sorted out by number first, since they are cast to classes of their own
        // and do not go through GameActionOf.
        const int actionType = tran->GetAction()->GetActionType();
        if (actionType == 0)
        {
            Poco::AutoPtr<QVTemplate::storage::CWSGameActionSendGift> gift =
                tran->GetAction().cast<QVTemplate::storage::CWSGameActionSendGift>();
            // A gift of the wrong class or from a player not at the table leaves the sender empty,
            // and nothing is shown.
            PlayerPtr sender = gift.isNull() ? PlayerPtr() : m_pGameInfo->GetPlayer(gift->GetFromPid());
            if (sender && HasView())
                m_pViewController->SendGifts(sender, gift->GetToPidList(), gift->GetItemId(),
                                             gift->GetDuration(), gift->GetAnimation_mode());
            return;
        }
        if (actionType == 1)
        {
            UseGift(tran->GetAction().cast<QVTemplate::storage::CWSGameActionUseGift>(), tran->GetPlayerId(),
                    Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>());
            return;
        }
        Poco::AutoPtr<CBJGameAction> action = GameActionOf(tran);
        // Past this point the action is known to exist, which is why the methods called below use
        // GameActionOf without a null check.
        if (action.isNull())
            return;
        switch (action->GetTranType())
        {
        case transaction::EBJTransactionType_PrepareStart:
            QV_LOG_DEBUG("CBJBlackJackController WS - prepare start");
            // The flag is set only when the popup reports that it was shown, so a failed attempt
            // is repeated at the next prepare start.
            if (!m_bGiftForTablePopupShown && ShowGiftForTablePopup())
                m_bGiftForTablePopupShown = true;
            // Clears the amount CalcAndClaimReward stored for the previous hand, so it does not
            // carry over into the new one.
            m_pGameInfo->SetCurrentPlayerLastWonAmount(0);
            return;
        case transaction::EBJTransactionType_Start:
            QV_LOG_DEBUG("CBJBlackJackController WS - start");
            UpdateStartGameWaitingList();
            StartNewGame();
            return;
        case transaction::EBJTransactionType_End:
            QV_LOG_DEBUG("CBJBlackJackController WS - end");
            EndGame(action->GetNextGameId());
            if (!m_pGiftForTablePopupController.isNull())
            {
                m_pGiftForTablePopupController->ClosePopup();
                m_pGiftForTablePopupController = nullptr;
            }
            return;
        case transaction::EBJTransactionType_Next:
        {
            // The old stage has to be read before the next line overwrites it: the outcome of the
            // insurance is told from which stage follows it.
            const transaction::EBJGameStage last = m_pGameInfo->GetGameStage();
            m_pGameInfo->SetGameStage(static_cast<transaction::EBJGameStage>(action->GetGameStage()));
            if (action->GetGameStage() == transaction::EBJGameStage_PlayersTurn)
            {
                QV_LOG_DEBUG("CBJBlackJackController WS - next (player turn)");
                // Going from insurance to the players' turn means the insurance did not pay, so
                // both calls are given false. This is settled before the turn begins.
                if (last == transaction::EBJGameStage_Insurance)
                {
                    UpdatePlayerInsuranceResult(false);
                    ShowInsuranceResult(false);
                }
                InitPlayerTurn();
            }
            else if (action->GetGameStage() == transaction::EBJGameStage_DealersTurn)
            {
                QV_LOG_DEBUG("CBJBlackJackController WS - next (dealer turn)");
                // Going straight from insurance to the dealer's turn marks the insurance as won.
                // From any other stage, the empty player tells the view that no player's turn
                // follows.
                if (last == transaction::EBJGameStage_Insurance)
                    m_bInsuranceWins = true;
                else if (HasView())
                    m_pViewController->NextPlayer(PlayerPtr());
            }
            // Unlike start and end, this leaves only the switch: the transaction still goes on to
            // the routing by player id below.
            break;
        }
        default:
            break;
        }

        // The virtual player is tested first, then the own player. Any other id except 0 is
        // another player at the table, and 0 goes to the dealer.
        const long long pid = tran->GetPlayerId();
        if (IsVirtual(pid))
            ApplyVirtualPlayerAction(tran);
        else if (IsOwn(pid))
            ApplyOwnPlayerAction(tran);
        else if (pid != 0)
            SetPlayerAction(tran, animate);
        else
            SetDealerAction(tran, animate);
    }
    catch (const std::exception& e)
    {
        QV_LOG_ERROR("CBJBlackJackController skipped transaction %lld: %s", tran->GetTranId(), e.what());
    }
}

// Applies only what the stream has to confirm for the virtual player. Its bets, hits, doubles and
// splits fall to the default, as this client decides those moves itself.
void CBJBlackJackController::ApplyVirtualPlayerAction(const Poco::AutoPtr<CBJTransactionBase>& tran)
{
    Poco::AutoPtr<CBJGameAction> action = GameActionOf(tran);
    const long long pid = tran->GetPlayerId();
    PlayerPtr player = m_pGameInfo->GetPlayer(pid);
    switch (action->GetTranType())
    {
    case transaction::EBJTransactionType_Join:
    {
        QV_LOG_DEBUG("CBJBlackJackController WS - join (AI player)");
        m_pGiftConsumer->SetVirtualPlayerIdentity(TableIdentity(player));
        PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
        // Without a seat for the own player the virtual player is not shown. The rejoin flag is
        // set before LeaveGame, so it is already in place while the leave runs.
        if (!own || own->GetPosition() < 0)
        {
            QV_LOG_DEBUG(
                "CBJBlackJackController WS - current leaves because there is somehow no seat for him");
            m_bRejoinAfterLeave = true;
            LeaveGame(true, false);
        }
        else if (player)
        {
            VirtualPlayerSetBet();
            if (HasView())
                m_pViewController->JoinGame(player);
        }
        break;
    }
    case transaction::EBJTransactionType_Stand:
        StandPlayer(tran->GetTranId(), pid, action->GetHandIndex());
        break;
    case transaction::EBJTransactionType_ClaimReward:
        // The stream gives the level, but chips and experience come from the deltas
        // CalcAndClaimReward stored. Without a player there are none to pass on, and the claim is
        // skipped.
        if (player)
            PlayerClaimReward(tran->GetTranId(), pid, action->GetLevel(), player->GetLastChipDelta(),
                              player->GetLastExpDelta());
        break;
    case transaction::EBJTransactionType_Leave:
    case transaction::EBJTransactionType_LeaveAfterGame:
        // The virtual player's leave that this client asked for completes here.
        if (action->GetTranType() == transaction::EBJTransactionType_LeaveAfterGame &&
            m_pGameInfo->GetGameStage() != transaction::EBJGameStage_Betting &&
            m_pGameInfo->GetGameStage() != transaction::EBJGameStage_Ended)
            break;
        // The player pointer was fetched before this call, so the view can still be told who left.
        // The id is reset only after that.
        m_pGameInfo->SetPlayerAsLeft(pid);
        ShowVirtualPlayerLeft(player);
        m_pGameInfo->SetVirtualPlayerId(-1);
        m_bVirtualPlayerLeaving = false;
        break;
    default:
        break;
    }
}

// Handles the stream's answers to the user's own moves. Bets, hits, doubles and splits reach the
// default and change nothing, so they are not applied a second time here.
void CBJBlackJackController::ApplyOwnPlayerAction(const Poco::AutoPtr<CBJTransactionBase>& tran)
{
    Poco::AutoPtr<CBJGameAction> action = GameActionOf(tran);
    const long long pid = tran->GetPlayerId();
    switch (action->GetTranType())
    {
    case transaction::EBJTransactionType_Join:
        QV_LOG_DEBUG("CBJBlackJackController WS - join (current player)");
        m_pGiftConsumer->Init(TableIdentity(m_pGameInfo->GetCurrentPlayer()), true);
        if (!m_bOwnPlayerBet && HasView())
            m_pViewController->ShowSetBetPanel();
        break;
    case transaction::EBJTransactionType_Stand:
        StandPlayer(tran->GetTranId(), pid, action->GetHandIndex());
        break;
    case transaction::EBJTransactionType_Leave:
        // While a leave of the user's own is marked as under way, the table is not cleared from
        // here as well.
        if (!m_bOwnPlayerLeaving)
            ClearGameState(true);
        break;
    case transaction::EBJTransactionType_LeaveAfterGame:
    {
        // The mask is lifted in any stage, also in the middle of a hand, where nothing more is
        // done until that hand ends.
        if (HasView())
            m_pViewController->EnablePanelMask(false);
        const int stage = m_pGameInfo->GetGameStage();
        if (stage == transaction::EBJGameStage_Betting || stage == transaction::EBJGameStage_Ended)
        {
            // Between hands the server removes the user at once: no hand end will follow to take him out.
            if (m_iIdleStandCnt < 1 || m_bCallLeaveRoomByIdle60sec)
                ClearGameState(true);
            else
                LeaveRoom(false);
        }
        break;
    }
    case transaction::EBJTransactionType_ClaimReward:
    {
        PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
        // If the own player is missing, the claim still goes through with zero for both deltas,
        // whereas the virtual player's claim is skipped in that case.
        PlayerClaimReward(tran->GetTranId(), pid, action->GetLevel(), own ? own->GetLastChipDelta() : 0,
                          own ? own->GetLastExpDelta() : 0);
        break;
    }
    default:
        break;
    }
}

void CBJBlackJackController::SetGameAction(const std::vector<Poco::AutoPtr<CBJGameTransaction>>& list,
                                           bool queued)
{
    // A game status still on its way once the table is given up belongs to a table left.
    if (list.empty() || m_bGameStateCleared)
        return;
    // The list has at least one element here, which front and back need. The table's ids come from
    // the first transaction, the sequence numbers from the last, which holds the newest.
    const Poco::AutoPtr<CBJGameTransaction>& first = list.front();
    m_pGameInfo->SetGamebleId(first->GetGambleId());
    m_pGameInfo->SetRoomId(first->GetRoomId());
    m_pGameInfo->SetTableId(first->GetTableId());
    m_pGameInfo->UpdateSN(list.back()->GetSNMap());
    // Only a higher game id prepares the table anew. An equal or lower one, such as a status sent
    // again for the present game, leaves it as it is.
    if (m_pGameInfo->GetGameId() < first->GetGameId())
    {
        QV_LOG_DEBUG("CBJBlackJackController WS - Game ID is changed from %lld to %lld",
                     m_pGameInfo->GetGameId(), first->GetGameId());
        m_pGameInfo->SetGameId(first->GetGameId());
        InitForNewTable(false);
    }
    // A start time at the epoch counts as not given, and the time already known is kept.
    if (first->GetGameStartTime() > Poco::Timestamp::fromEpochTime(0))
        m_pGameInfo->SetGameStartTime(Poco::DateTime(first->GetGameStartTime()));

    Poco::SharedPtr<transaction::CBJGameStatus> status;
    Poco::AutoPtr<CBJGameTransaction> statusTran;
    std::map<long long, int> leaves;
    // Walking backwards finds the newest status first. The same pass counts leaves minus joins for
    // each player: leave, join, leave gives 1 and means he is gone, while leave, join gives 0 and
    // means he is back.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        if (!status && (*it)->GetGameStatus())
        {
            status = (*it)->GetGameStatus();
            statusTran = *it;
        }
        // The true makes the new pointer take a reference of its own. Without it, the temporary
        // would release one that belongs to the list.
        Poco::AutoPtr<CBJGameAction> action =
            GameActionOf(Poco::AutoPtr<CBJTransactionBase>(const_cast<CBJGameTransaction*>(it->get()), true));
        if (action.isNull())
            continue;
        if (action->GetTranType() == transaction::EBJTransactionType_Leave)
            ++leaves[(*it)->GetPlayerId()];
        else if (action->GetTranType() == transaction::EBJTransactionType_Join)
            --leaves[(*it)->GetPlayerId()];
    }
    // The status goes in before the transactions are run through, so that they find its players.
    // SetPlayerAction then asks ShouldUpdateGameInfo before it changes a player's bet, chips or
    // cards.
    if (status)
        ApplyGameStatus(status, statusTran->GetTranId(), leaves);
    TransactionList all(list.begin(), list.end());
    SetGameTransactions(all, queued);
}

// Replaces stage, seats, dealer and players with the server's, then brings timers and view into
// line. The first status also draws the table and works out whose turn it is; later ones do not
// draw it again.
void CBJBlackJackController::ApplyGameStatus(const Poco::SharedPtr<transaction::CBJGameStatus>& status,
                                             long long statusTranId, const std::map<long long, int>& leaves)
{
    QV_LOG_DEBUG("CBJBlackJackController WS - updating game status");
    m_pGameInfo->SetSeatOrderList(status->GetSeatOrderList());
    m_pGameInfo->SetLastActionPlayerId(status->GetLastActionPlayerId());
    m_pGameInfo->SetLastActionTime(status->GetLastActionTime());
    m_pGameInfo->SetGameStage(status->GetGameStage());
    // The game id and transaction id mark which point of the stream this status stands for, and
    // the conflict resolver is given the same pair.
    m_iGameStatusTranId = statusTranId;
    m_llGameStatusGameId = m_pGameInfo->GetGameId();
    m_pConflictResolver->SetAppliedGameStatus(m_llGameStatusGameId, statusTranId);
    // A status without a dealer keeps the one already at the table.
    if (status->GetDealer())
        m_pGameInfo->SetDealer(status->GetDealer());
    m_mapGameStatusPlayers.clear();
    QVTemplate::storage::CUserPtr me = SignedInUser(m_pCore);
    for (const auto& entry : status->GetPlayerList())
    {
        if (me && IsOwn(entry.first))
        {
            PlayerPtr own = entry.second;
            // The own player's level is taken from the signed-in user instead of from the status.
            own->SetLevel(me->GetLvl());
        }
        m_pGameInfo->AddPlayer(entry.second);
        m_mapGameStatusPlayers[entry.first] = entry.second;
    }
    UpdateGiftConsumerPlayers();
    // Leavers are marked after the players have been added, since the status may still list
    // someone whose leave is in the same run. A count of zero or less leaves the player seated.
    for (const auto& entry : leaves)
        if (entry.second > 0)
            m_pGameInfo->SetPlayerAsLeft(entry.first);
    if (!m_bSnapshotShown)
        TakeUpOwnStake();
    if (status->GetGameStage() == transaction::EBJGameStage_Betting && m_bOwnPlayerBet)
    {
        // The time left until the start is worked out in seconds by the server's clock, then two
        // are added and the fraction is cut off: 7.6 seconds left schedules the start in 9.
        const double seconds =
            static_cast<double>(m_pGameInfo->GetGameStartTime().timestamp().epochMicroseconds() -
                                ServerNow().epochMicroseconds()) /
            1000000.0;
        ScheduleGameStart(static_cast<int>(seconds + 2.0));
    }
    if (!m_bSnapshotShown)
    {
        // Set once, so later statuses skip both the snapshot and the search for the active player,
        // and the turn then follows the transactions.
        m_bSnapshotShown = true;
        if (HasView())
            m_pViewController->ShowSnapshot(m_pGameInfo);
        if (status->GetGameStage() == transaction::EBJGameStage_PlayersTurn)
        {
            PlayerPtr active;
            // An id of 0 means nobody has acted yet, and the turn starts with the first player;
            // otherwise it is worked out from whoever acted last.
            const long long last = m_pGameInfo->GetLastActionPlayerId();
            if (last != 0)
            {
                active = m_pGameInfo->UpdateActivePlayer(last);
                // The user himself as the last to act means a move this client never saw (it has only
                // just sat down): a stand, or his seat taken again, has passed the turn on. As for a
                // viewer, it goes to the next player rather than to a count-down that would stand
                // for him where the table no longer lets him.
                if (active && (active->GetIsViewing() || IsOwn(last)))
                    active = m_pGameInfo->GetNextPlayer(last);
            }
            else
            {
                m_pGameInfo->InitFirstPlayer();
                active = m_pGameInfo->GetActivePlayer();
            }
            if (HasView())
                m_pViewController->NextPlayer(active);
            // The status is taken up at the active player's first hand.
            m_iCurrentHand = 0;
        }
    }
    if (!m_bOwnPlayerBet && HasView())
        m_pViewController->ShowSetBetPanel();
    // A bet refused past betting: the next hand that takes bets asks again.
    if (m_bAskForBetNextHand && !m_bOwnPlayerBet && status->GetGameStage() == transaction::EBJGameStage_Betting &&
        m_pGameInfo->GetGameId() != m_llRefusedBetGameId)
        AskForBetAgain();
}

// Applies a move of another player in two parts: the stored player changes only when
// ShouldUpdateGameInfo allows it, while the view is told of the move in either case. The animate
// argument is not used.
void CBJBlackJackController::SetPlayerAction(const Poco::AutoPtr<CBJTransactionBase>& tran, bool)
{
    const long long pid = tran->GetPlayerId();
    PlayerPtr player = m_pGameInfo->GetPlayer(pid);
    if (!player)
    {
        QV_LOG_ERROR("CBJBlackJackController WS - SetPlayerAction: player not exist");
        return;
    }
    Poco::AutoPtr<CBJGameAction> action = GameActionOf(tran);
    // Asked once at the start, so the whole transaction follows one answer and cannot be applied
    // by half.
    const bool update = ShouldUpdateGameInfo();
    if (update)
        player->SetLastGameAction(action->GetTranType());
    const int hand = action->GetHandIndex();
    Poco::SharedPtr<CBJCards> cards = action->GetCards();
    // The cases below read card 0 of these decks without checking, so a move that lacks its cards
    // is dropped here before bet, chips or hands are touched. A split needs a card for both hands.
    const bool needsCards = action->GetTranType() == transaction::EBJTransactionType_Hit ||
                            action->GetTranType() == transaction::EBJTransactionType_Double ||
                            action->GetTranType() == transaction::EBJTransactionType_Split;
    if (needsCards && (!cards || cards->GetSizeOfDeck() == 0 ||
                       (action->GetTranType() == transaction::EBJTransactionType_Split &&
                        (!action->GetSplitCards() || action->GetSplitCards()->GetSizeOfDeck() == 0))))
    {
        QV_LOG_ERROR("CBJBlackJackController WS - transaction %lld of player %lld has no cards; skipped",
                     tran->GetTranId(), pid);
        return;
    }
    switch (action->GetTranType())
    {
    case transaction::EBJTransactionType_Join:
        QV_LOG_DEBUG("CBJBlackJackController WS - join %lld", pid);
        if (HasView())
            m_pViewController->JoinGame(player);
        break;
    case transaction::EBJTransactionType_Leave:
        QV_LOG_DEBUG("CBJBlackJackController WS - leave %lld", pid);
        OtherPlayerLeaves(tran, player);
        break;
    case transaction::EBJTransactionType_SetBet:
        QV_LOG_DEBUG("CBJBlackJackController WS - bet %lld", pid);
        if (update)
        {
            player->SetBet(action->GetBet());
            player->SetIdleLeaveTimestamp(Poco::Timestamp::fromEpochTime(0));
        }
        break;
    case transaction::EBJTransactionType_Hit:
    case transaction::EBJTransactionType_Double:
    {
        const bool isDouble = action->GetTranType() == transaction::EBJTransactionType_Double;
        QV_LOG_DEBUG(isDouble ? "CBJBlackJackController WS - double %lld"
                              : "CBJBlackJackController WS - hit %lld",
                     pid);
        if (update)
        {
            if (isDouble)
            {
                // The extra stake equals the player's bet: with 100, the stock falls by 100 and
                // the total bet rises by 100. Both amounts are read before DoubleBet changes the
                // hand.
                player->DeductChip(player->GetBet());
                player->AddToTotalBet(player->GetBet());
                player->DoubleBet(hand);
            }
            player->AddCards(cards, hand);
        }
        if (HasView())
        {
            if (isDouble)
                m_pViewController->Double(player, cards->GetCard(0), hand);
            else
                m_pViewController->Hit(player, cards->GetCard(0), hand);
            // The hand is read after the card was added, so a bust shows at once with no chips.
            // CalcAndClaimReward leaves bust hands out of its own results.
            Poco::SharedPtr<CBJCards> now = player->GetCards(hand);
            if (now && now->IsBust())
                m_pViewController->ShowPlayerResult(player, 0, hand, false);
        }
        break;
    }
    case transaction::EBJTransactionType_Stand:
        QV_LOG_DEBUG("CBJBlackJackController WS - stand %lld", pid);
        StopIdlePlayerTimer();
        StandPlayer(tran->GetTranId(), pid, hand);
        break;
    case transaction::EBJTransactionType_Split:
    {
        QV_LOG_DEBUG("CBJBlackJackController WS - split %lld", pid);
        const int splitHand = action->GetSplitHandIndex();
        if (update)
        {
            // The second hand costs another full bet. The pair is split before the new cards are
            // added, so each of the two hands gets one.
            player->DeductChip(player->GetBet());
            player->AddToTotalBet(player->GetBet());
            player->SplitCard(hand);
            player->AddCard(cards->GetCard(0), hand);
            player->AddCard(action->GetSplitCards()->GetCard(0), splitHand);
        }
        if (HasView())
            m_pViewController->Split(player, cards->GetCard(0), action->GetSplitCards()->GetCard(0),
                                     splitHand, hand);
        break;
    }
    case transaction::EBJTransactionType_Insure:
    {
        QV_LOG_DEBUG("CBJBlackJackController WS - insurance %lld", pid);
        // Whole-number division drops the odd chip: a bet of 25 is insured for 12. The same figure
        // is deducted and shown.
        const long long half = player->GetBet() / 2;
        if (update)
        {
            player->SetIsInsuranceBought(action->GetIsInsuranceBought());
            if (action->GetIsInsuranceBought())
                player->DeductChip(half);
        }
        // Declining is an answer too: it stops this player's timer and is counted below, so the
        // table does not go on waiting for him.
        StopIdleTableInsuracnePlayerTimer(pid);
        if (action->GetIsInsuranceBought() && HasView())
            m_pViewController->BuyInsurance(player, half);
        CountInsuranceAnswer();
        break;
    }
    case transaction::EBJTransactionType_ClaimReward:
        QV_LOG_DEBUG("CBJBlackJackController WS - reward %lld", pid);
        // The chips were credited when this client settled the hand; only the experience is new.
        if (action->GetReward() && update)
            player->AddExp(action->GetReward()->GetExp());
        break;
    default:
        break;
    }
}

// Takes the player off the table and, if it was his turn, passes it on to the own player, another
// player or the dealer.
void CBJBlackJackController::OtherPlayerLeaves(const Poco::AutoPtr<CBJTransactionBase>& tran,
                                               const PlayerPtr& player)
{
    const long long pid = tran->GetPlayerId();
    if (ShouldUpdateGameInfo())
        m_pGameInfo->SetPlayerAsLeft(pid);
    // The virtual player's leave reply may have taken it off the table already.
    if (HasView() && (pid != m_llVirtualLeaveShownPid || pid <= 0))
        m_pViewController->LeaveGame(player);
    PlayerPtr active = m_pGameInfo->GetActivePlayer();
    // The turn moves only when the leaver held it; the departure of a waiting player does not
    // disturb whoever is acting.
    if (active && active->GetPlayerId() == pid)
    {
        // The next player starts with his first hand, whichever hand the leaver had reached.
        m_iCurrentHand = 0;
        PlayerPtr next = m_pGameInfo->UpdateNextActivePlayer(pid);
        if (next && IsOwn(next->GetPlayerId()))
        {
            Poco::SharedPtr<CBJCards> hand = next->GetCards(0);
            // A hand that is already a blackjack leaves nothing to decide, so it stands without
            // the panel being shown.
            if (hand && hand->IsBlackJack())
                Stand(0, false);
            else if (ShowActionPanelForCurrentPlayer(0, false) && HasView())
                m_pViewController->NextPlayer(next);
        }
        else if (next)
        {
            if (HasView())
                m_pViewController->NextPlayer(next);
            // Nobody else acts for the virtual player, so its move has to be started here, or the
            // turn would stay with it.
            if (IsVirtual(next->GetPlayerId()))
                VirtualPlayerDoCardAction(0, 2);
        }
        else
        {
            if (HasView())
                m_pViewController->NextPlayer(PlayerPtr());
            // With no player left to act, the dealer's turn is started from here.
            NextStage(transaction::EBJGameStage_DealersTurn);
        }
    }
    // When one player remains after the leave and the user has a bet placed, a virtual player is
    // created to join him, unless he is leaving himself.
    if (m_bOwnPlayerBet && m_pGameInfo->GetPlayerCount() == 1 && !m_bOwnPlayerLeaving)
        CreateVirtualPlayer();
}

} // namespace controller
} // namespace blackjack
