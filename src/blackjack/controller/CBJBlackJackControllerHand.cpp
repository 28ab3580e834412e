// The table controller: the hand as it is played, from the bets to the last
// card, and the own player's moves on the action panel.
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/controller/CBJBlackJackControllerPrivate.h"
#include "QVTemplate/utils/ChipsUtil.h"

namespace blackjack
{
namespace controller
{

using storage::CBJCards;
using transaction::CBJGameAction;
using transaction::CBJTransactionBase;
using namespace manager;

namespace
{

// Takes one hand from the placed bets to its results. StartNewGame settles who is in the hand and
// opens either the insurance question, when the dealer shows an ace, or the players' turns.
// StandPlayer then passes the turn from hand to hand and player to player until nobody is left,
// and SetDealerAction shows the dealer's cards and has the results worked out. m_iCurrentHand is
// the index of the split hand in play, shared by the turn changes and the time-outs.
// ClearGameState ends the stay at the table and does its work once, whichever path calls it.
const int kEndOfHandSeconds = 20;

// Action mask bits of the action panel.
const int kMaskSplit = 1;
const int kMaskDouble = 2;
// Hit and stand go together as two bits, 12 in all, so they are offered or withheld as a pair.
const int kMaskHitAndStand = 4 | 8;

// Pre-selected decisions on the bottom layer.
const int kDecisionStand = 0;
const int kDecisionSplit = 1;
const int kDecisionHit = 2;
const int kDecisionDouble = 3;

} // namespace

// ---------------------------------------------------------------------------------------------
// The hand

void CBJBlackJackController::QueueHandForRecovery(long long gameId)
{
    // A hand never claimed at the table is claimed later from the recovery queue. The row goes in
    // with the bet, so an app killed between its bet and the deal still settles or leaves that
    // hand when it comes back; the same row again is one row.
    const CorePtr& core = m_pCore;
    if (core.isNull() || core->GetRetryClaimRewardManager().isNull())
        return;
    // A gamble id that is not positive falls back to 2, so the queued row still names a game.
    const int gambleId = m_pGameInfo->GetGamebleId() > 0 ? static_cast<int>(m_pGameInfo->GetGamebleId()) : 2;
    // A gameId of 0 stands for the game now in the game info, which is how StartNewGame queues the
    // hand it is starting.
    Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity(new QVTemplate::storage::CInGameIdentity(
        gambleId, static_cast<int>(m_pGameInfo->GetRoomId()), m_pGameInfo->GetTableId(),
        gameId != 0 ? gameId : m_pGameInfo->GetGameId(), Poco::SharedPtr<QVTemplate::storage::CInGamePlayer>()));
    core->GetRetryClaimRewardManager()->AddClaimRewardQueue(identity);
}

// Runs once the bets are in. The list of players is put right first, then the first player is
// chosen, and only then does the hand branch into insurance or play.
void CBJBlackJackController::StartNewGame()
{
    m_iCurrentHand = 0;
    m_mapNotIdleResends.clear();
    m_bInsuranceWins = false;
    for (const auto& entry : m_pGameInfo->GetPlayerList())
    {
        PlayerPtr player = entry.second;
        // A listed player missing from the game status map is not in this hand and is marked as
        // left; the others have their bet added to their running total.
        if (m_mapGameStatusPlayers.find(entry.first) == m_mapGameStatusPlayers.end())
            player->SetAsLeft();
        else
            player->AddToTotalBet(player->GetBet());
    }
    // A user who has bet and sits alone gets a virtual player beside him, unless he is already on
    // his way out.
    if (!m_bOwnPlayerLeaving && m_bOwnPlayerBet && m_pGameInfo->GetPlayerCount() == 1)
        CreateVirtualPlayer();
    // Comes after the leavers are marked and the virtual player is asked for, and before
    // InitPlayerTurn, which reads the first player chosen here.
    m_pGameInfo->InitFirstPlayer();
    if (HasView())
        m_pViewController->StartNewGame(m_pGameInfo);
    // Only a hand the user has a stake in can owe him a reward; one he sits out would only send
    // the lobby's recovery to leave a table he is not at and ask for a game he did not play.
    if (m_bOwnPlayerBet)
        QueueHandForRecovery();

    Poco::SharedPtr<storage::CBJDealer> dealer = m_pGameInfo->GetDealer();
    Poco::SharedPtr<CBJCards> dealerHand = dealer ? dealer->GetCards(0) : Poco::SharedPtr<CBJCards>();
    Poco::SharedPtr<storage::CBJCard> upCard =
        dealerHand ? dealerHand->GetLastCard() : Poco::SharedPtr<storage::CBJCard>();
    // Insurance is offered only on an ace as the dealer's last dealt card. A missing dealer, hand
    // or card goes straight to the players' turns.
    if (upCard && upCard->GetCardValue() == storage::EBJCardValue_Ace)
    {
        m_pGameInfo->SetGameStage(transaction::EBJGameStage_Insurance);
        PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
        if (own && own->IsPlaying())
        {
            // Insurance costs half the bet. With a bet of 100, a stock of 50 gets the popup, while
            // 49 is answered with a refusal at once, so the count of answers does not wait for
            // him.
            if (own->GetChipStock() < own->GetBet() / 2)
            {
                QV_LOG_DEBUG("current player doesn't have enough chips to buy insurance");
                Insurance(false, false);
            }
            else if (HasView())
            {
                m_pViewController->ShowInsurancePopup();
            }
        }
        PlayerPtr virtualPlayer = m_pGameInfo->GetVirtualPlayer();
        if (virtualPlayer && virtualPlayer->IsPlaying())
        {
            if (virtualPlayer->GetChipStock() < virtualPlayer->GetBet() / 2)
            {
                QV_LOG_DEBUG("Virtual player doesn't have enough chips to buy insurance");
                Insurance(false, true);
            }
            else
            {
                QV_LOG_DEBUG("Virtual player buy insurance");
                VirtualPlayerBuyInsurence();
            }
        }
        // The turns do not start here: the hand stays in the insurance stage until
        // CountInsuranceAnswer has heard from every playing player, and this timer covers those
        // who stay silent.
        StartIdlePlayerRejectInsuranceTimer();
        return;
    }
    m_pGameInfo->SetGameStage(transaction::EBJGameStage_PlayersTurn);
    InitPlayerTurn();
}

// Counts one answer, bought or refused. The stage moves on at the exact match, so each playing
// player must be counted once: with three playing, the third answer opens the players' turns.
// InitForNewTable sets the count back to 0 for the next game.
void CBJBlackJackController::CountInsuranceAnswer()
{
    ++m_iInsuranceCount;
    QV_LOG_DEBUG("CBJBlackJackController WS - m_iInsuranceCount %d", m_iInsuranceCount);
    if (m_iInsuranceCount == m_pGameInfo->GetPlayingPlayerCount())
        NextStage(transaction::EBJGameStage_PlayersTurn);
}

// Opens the first turn. The own player gets the live panel if he is first; otherwise he gets the
// panel for choosing ahead, while the first player acts.
void CBJBlackJackController::InitPlayerTurn()
{
    m_iCurrentHand = 0;
    PlayerPtr first = m_pGameInfo->GetFirstPlayer();
    PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
    if (first && own && first.get() == own.get())
    {
        Poco::SharedPtr<CBJCards> hand = own->GetCards(0);
        // A blackjack leaves nothing to decide, so the hand stands by itself without showing the
        // panel.
        if (hand && hand->IsBlackJack())
        {
            Stand(0, false);
        }
        else
        {
            ShowActionPanelForCurrentPlayer(0, false);
            if (HasView())
                m_pViewController->NextPlayer(own);
        }
        return;
    }
    // Shown before the first player is looked at, so the user can choose his move while others
    // play.
    ShowActionPanelForCurrentPlayer(0, true);
    if (!first)
        return;
    if (IsVirtual(first->GetPlayerId()))
    {
        if (HasView())
            m_pViewController->NextPlayer(first);
        VirtualPlayerDoCardAction(0, 2);
    }
    else if (HasView())
    {
        m_pViewController->NextPlayer(first);
    }
}

// Returns true only when the live panel is up and waiting for the user. It returns false for the
// choose-ahead panel, for a hand that cannot act, and when a decision chosen earlier has just been
// played for him, so callers can tell whether the turn is still open.
bool CBJBlackJackController::ShowActionPanelForCurrentPlayer(int handIndex, bool preSelect)
{
    PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
    ui::CBJInGameView* view = HasView() ? m_pViewController->GetInGameView() : nullptr;
    if (!own || !own->IsPlaying())
    {
        if (view)
            view->HideActionPanel(false);
        return false;
    }
    Poco::SharedPtr<CBJCards> hand = own->GetCards(handIndex);
    if (!hand)
        return false;
    if (hand->IsBust() || hand->IsBlackJack() || hand->GetSizeOfDeck() > kMaxCardsInHand)
    {
        QV_LOG_DEBUG("IsBust: %d, IsBlackJack: %d, Deck Size: %d", hand->IsBust() ? 1 : 0,
                     hand->IsBlackJack() ? 1 : 0, hand->GetSizeOfDeck());
        return false;
    }
    // The mask is built by adding bits. A pair with enough chips gives 12 + 1 + 2 = 15, two unlike
    // cards give 14, and three cards leave 12.
    int mask = kMaskHitAndStand;
    // A split needs a stock of at least one more bet, and fewer than three hands so far, so a seat
    // can reach three hands at most.
    if (hand->IsSplitable() && own->GetNumOfHands() < 3)
    {
        if (own->GetChipStock() < own->GetBet())
            QV_LOG_DEBUG("current player doesn't have enough chips to split");
        else
            mask += kMaskSplit;
    }
    // Doubling is for the first two cards only and, like the split, needs one more full bet in
    // stock.
    if (hand->GetSizeOfDeck() == 2)
    {
        if (own->GetChipStock() < own->GetBet())
            QV_LOG_DEBUG("current player doesn't have enough chips to double");
        else
            mask += kMaskDouble;
    }
    if (!HasView())
        return false;
    if (preSelect)
    {
        m_pViewController->ShowActionPanel(mask, handIndex, true);
        return false;
    }
    storage::CBJGameInfoPtr keep = m_pGameInfo;
    // The value is -1 when there is no bottom layer. That matches no decision, so the switch falls
    // to the default and asks the user.
    const int selected = view && view->GetBottomLayer() ? view->GetBottomLayer()->GetSelectedValue() : -1;
    switch (selected)
    {
    case kDecisionStand:
        Stand(handIndex, false);
        break;
    case kDecisionSplit:
        Split(handIndex, false);
        break;
    case kDecisionHit:
        Hit(handIndex, false);
        break;
    case kDecisionDouble:
        Double(handIndex, false);
        break;
    default:
        m_pViewController->ShowActionPanel(mask, handIndex, false);
        return true;
    }
    if (view)
        view->HideActionPanel(true);
    return false;
}

// Handles a finished hand: records the player's place in the transaction sequence, then moves to
// his next split hand, to the next player or to the dealer, in that order.
void CBJBlackJackController::StandPlayer(const long long& tranId, const long long& playerId, int hand)
{
    m_pGameInfo->SetPlayerSN(playerId, tranId);
    // He acted after all: a pending "not idle yet" answer about him is not sent again.
    auto asked = m_mapNotIdleResends.find(playerId);
    // Setting the counter to its maximum uses up the resends while keeping the entry for this
    // player.
    if (asked != m_mapNotIdleResends.end())
        asked->second = kMaxNotIdleResends;
    PlayerPtr player = m_pGameInfo->GetPlayer(playerId);
    if (player && HasView())
        m_pViewController->Stand(player, hand);
    // With two hands, hand 0 is below 1, so hand 1 is played next; hand 1 is not, so the turn
    // leaves this player.
    if (player && hand < player->GetNumOfHands() - 1)
    {
        m_iCurrentHand = hand + 1;
        if (IsOwn(playerId))
        {
            Poco::SharedPtr<CBJCards> next = player->GetCards(hand + 1);
            if (next && next->IsBlackJack())
                Stand(hand + 1, false);
            else
                ShowActionPanelForCurrentPlayer(hand + 1, false);
        }
        else if (IsVirtual(playerId))
        {
            VirtualPlayerDoCardAction(hand + 1, player->GetNumOfHands() > 2 ? 3 : 2);
        }
        return;
    }
    PlayerPtr next;
    if (player)
    {
        // The next player starts at his first hand, so the index goes back to 0 before his cards
        // are looked up with it.
        m_iCurrentHand = 0;
        next = m_pGameInfo->UpdateNextActivePlayer(playerId);
    }
    // Nobody is left to act: the view's turn marker is cleared and the dealer's stage begins.
    if (!next)
    {
        if (HasView())
            m_pViewController->NextPlayer(PlayerPtr());
        NextStage(transaction::EBJGameStage_DealersTurn);
        return;
    }
    if (HasView())
        m_pViewController->NextPlayerPreAction();
    const long long nextId = next->GetPlayerId();
    if (IsOwn(nextId))
    {
        Poco::SharedPtr<CBJCards> current = next->GetCards(m_iCurrentHand);
        if (current && current->IsBlackJack())
        {
            if (HasView())
                m_pViewController->NextPlayer(player);
            Stand(m_iCurrentHand, false);
        }
        else if (ShowActionPanelForCurrentPlayer(m_iCurrentHand, false) && HasView())
        {
            m_pViewController->NextPlayer(next);
        }
    }
    else if (IsVirtual(nextId))
    {
        if (HasView())
            m_pViewController->NextPlayer(next);
        VirtualPlayerDoCardAction(m_iCurrentHand, 2);
    }
    else if (HasView())
    {
        m_pViewController->NextPlayer(next);
    }
}

// Plays for someone whose time ran out: insurance is refused and a hand stands. The own and
// virtual players are answered directly, other players through the idle player controller after a
// delay.
void CBJBlackJackController::PlayerActionTimeout(const PlayerPtr& player)
{
    if (!player)
        return;
    const long long pid = player->GetPlayerId();
    QV_LOG_DEBUG("CBJBlackJackController::PlayerActionTimeout - game id: %lld , player id: %lld",
                 m_pGameInfo->GetGameId(), pid);
    const int stage = m_pGameInfo->GetGameStage();
    if (IsOwn(pid))
    {
        if (stage == transaction::EBJGameStage_Insurance)
        {
            Insurance(false, false);
        }
        else if (stage == transaction::EBJGameStage_PlayersTurn)
        {
            // Only the last hand of a turn uses up an idle chance, so a split turn costs one
            // rather than one for each hand. With two chances left, the first time-out stands
            // normally and the second brings the count to 0 and goes to IdleAutoStand.
            if (player->GetNumOfHands() <= 1 || m_iCurrentHand >= player->GetNumOfHands() - 1)
            {
                --m_iIdleStandCnt;
                if (m_iIdleStandCnt <= 0)
                {
                    IdleAutoStand(m_iCurrentHand);
                    return;
                }
            }
            Stand(m_iCurrentHand, false);
        }
        return;
    }
    if (IsVirtual(pid))
    {
        if (stage == transaction::EBJGameStage_Insurance)
            Insurance(false, true);
        else if (stage == transaction::EBJGameStage_PlayersTurn)
            Stand(m_iCurrentHand, true);
        return;
    }
    // Moving an idle player on is quicker when this client plays next.
    float delay = 10.0f;
    PlayerPtr after = m_pGameInfo->GetNextPlayer(pid);
    if (after)
    {
        if (IsOwn(after->GetPlayerId()) || IsVirtual(after->GetPlayerId()))
            delay = 3.0f;
    }
    else
    {
        // With no player after him, the first player is checked instead, and only the own player
        // shortens the delay from 10 to 3.
        PlayerPtr first = m_pGameInfo->GetFirstPlayer();
        if (first && IsOwn(first->GetPlayerId()))
            delay = 3.0f;
    }
    if (stage == transaction::EBJGameStage_Insurance)
        m_pIdlePlayerActionController->TakeIdlePlayerAction(pid, storage::EBJActionType_Insure,
                                                            m_iCurrentHand, delay);
    else if (stage == transaction::EBJGameStage_PlayersTurn)
        m_pIdlePlayerActionController->TakeIdlePlayerAction(pid, storage::EBJActionType_Stand, m_iCurrentHand,
                                                            delay);
}

// Every dealer action may be noted as his last one, but only the deal transaction goes further: it
// reveals his hand, settles insurance and leads to the results.
void CBJBlackJackController::SetDealerAction(const Poco::AutoPtr<CBJTransactionBase>& tran, bool)
{
    Poco::AutoPtr<CBJGameAction> action = GameActionOf(tran);
    if (action.isNull())
        return;
    Poco::SharedPtr<storage::CBJDealer> dealer = m_pGameInfo->GetDealer();
    if (ShouldUpdateGameInfo() && dealer)
        dealer->SetLastGameAction(action->GetTranType());
    if (action->GetTranType() != transaction::EBJTransactionType_Deal)
        return;
    Poco::SharedPtr<CBJCards> cards = action->GetAllCards();
    if (!cards || cards->GetSizeOfDeck() == 0)
    {
        QV_LOG_ERROR("CBJBlackJackController dealer has no card");
    }
    else
    {
        Poco::SharedPtr<storage::CBJCard> first = cards->GetCard(0);
        if (first->GetIsFaceDown())
            QV_LOG_ERROR("CBJBlackJackController should not flip a face down card");
        if (!dealer)
        {
            dealer = new storage::CBJDealer();
            m_pGameInfo->SetDealer(dealer);
        }
        // The stored hand changes only when the game info is due an update, while the view below
        // is told in either case.
        if (ShouldUpdateGameInfo())
        {
            Poco::SharedPtr<CBJCards> hand = dealer->GetCards(0);
            if (!hand)
            {
                hand = storage::CBJPerson::CreateCards();
                dealer->AddOneHandofCards(hand);
            }
            hand->FlipTheFirstDownCard(first->GetSuit(), first->GetCardValue());
        }
        if (HasView())
            m_pViewController->ShowDealerFaceDownCard(first);
        // Card 0 is the one just turned over and card 1 is already on the table, so with four
        // cards only indexes 2 and 3 are shown as hits.
        for (int i = 2; i < cards->GetSizeOfDeck(); ++i)
        {
            Poco::SharedPtr<storage::CBJCard> card = cards->GetCard(i);
            if (ShouldUpdateGameInfo())
                dealer->AddCard(card, 0);
            if (HasView())
                m_pViewController->DealerHit(dealer, card);
        }
    }
    // Paid before CalcGameResult, so the payout is in the stock when that method checks whether
    // the user can still cover his bet.
    if (m_bInsuranceWins)
    {
        UpdatePlayerInsuranceResult(true);
        ShowInsuranceResult(true);
    }
    m_pIdlePlayerActionController->StartEndGameAction(kEndOfHandSeconds);
    CalcGameResult();
}

void CBJBlackJackController::UpdatePlayerInsuranceResult(bool dealerBlackJack)
{
    for (const auto& entry : m_pGameInfo->GetPlayerList())
    {
        PlayerPtr player = entry.second;
        if (!player->GetIsInsuranceBought())
            continue;
        // Whole-number division: a bet of 25 gives 12, the same half that the check in
        // StartNewGame uses.
        const long long half = player->GetBet() / 2;
        if (dealerBlackJack)
        {
            // Three times the half is the insurance stake back plus two to one: a bet of 100
            // insures for 50 and pays 150.
            const long long payout = QVTemplate::utils::ChipsUtil::Times(half, 3);
            player->AddChip(payout);
            player->SetWinInsuranceChip(payout);
        }
        else
        {
            player->AddToTotalBet(-half);
        }
    }
}

void CBJBlackJackController::ShowInsuranceResult(bool dealerBlackJack)
{
    if (!HasView())
        return;
    for (const auto& entry : m_pGameInfo->GetPlayerList())
        if (entry.second->GetIsInsuranceBought())
            m_pViewController->ShowInsuranceResult(PlayerPtr(entry.second), dealerBlackJack);
}

// Decides who leaves after this hand, then works out each playing player's result, and last checks
// the user's chips.
void CBJBlackJackController::CalcGameResult()
{
    ui::CBJInGameView* view = HasView() ? m_pViewController->GetInGameView() : nullptr;
    if (view)
        view->UpdateEndGameCardValue();
    // The idle chances are used up, so both the user and his virtual player leave, though not
    // immediately. The leaving flag keeps a leave already under way from being sent again.
    if (m_iIdleStandCnt < 1 && !m_bOwnPlayerLeaving)
    {
        LeaveGame(false, false);
        DeleteVirtualPlayer(false);
    }
    else if (m_pGameInfo->GetPlayerCount() > 2 && !m_bVirtualPlayerLeaving)
    {
        DeleteVirtualPlayer(true);
    }
    for (const auto& entry : m_pGameInfo->GetPlayerList())
    {
        PlayerPtr player = entry.second;
        if (player->IsPlaying())
            CalcAndClaimReward(player, IsOwn(entry.first) || IsVirtual(entry.first));
    }
    PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
    // Checked after the rewards loop. A stock equal to the bet is still enough; one chip less
    // marks him as short of chips and takes him out at once.
    if (own && own->GetChipStock() < own->GetBet())
    {
        m_bNotEnoughChips = true;
        LeaveGame(true, false);
    }
}

// Stops the pending virtual and idle actions before the stage becomes ended, so none of them acts
// on a finished hand.
void CBJBlackJackController::EndGame(const long long& nextGameId)
{
    m_pVirtualPlayerActionController->StopTakingAction();
    m_pIdlePlayerActionController->StopAllAction();
    m_pVirtualPlayer->EndTheGame();
    m_pGameInfo->SetGameStage(transaction::EBJGameStage_Ended);
    if (HasView())
        m_pViewController->EndGame(m_pTranMgr.get(), nextGameId);
}

void CBJBlackJackController::ClearGameState(bool offerRejoin)
{
    ClearGameState(offerRejoin ? eStayEndIdle : eStayEndQuiet);
}

// Ends the stay at this table: the stream and timers stop first, then the game info is reset, so
// neither works on emptied data. The reason given only decides what the screen shows afterwards.
void CBJBlackJackController::ClearGameState(EStayEnd why)
{
    if (m_bGameStateCleared)
        return;
    // Set before the work starts, so a call made from within it returns at once. Replies that
    // arrive later check the same flag and leave the cleared table alone.
    m_bGameStateCleared = true;
    m_pConflictResolver->Clear();
    StopTransactionManager();
    m_pVirtualPlayerActionController->StopTakingAction();
    m_pIdlePlayerActionController->StopAllAction();
    m_pGameInfo->ResetGameInfo();
    // Without a view the state is still cleared in full; only the message or change of screen is
    // skipped.
    if (!HasView())
        return;
    switch (why)
    {
    case eStayEndIdle:
        if (m_bUserLeaving)
        {
            // He asked to leave before the idle rule took him out: he goes where he asked.
            QV_LOG_DEBUG("CBJBlackJackController the user was leaving: to the lobby, no rejoin offer");
            m_pViewController->LeaveRoom(m_bNotEnoughChips, false);
        }
        else
        {
            m_pViewController->RejoinGame();
        }
        break;
    case eStayEndConnection:
        m_pViewController->ShowConnectionProblemPopup();
        break;
    case eStayEndSession:
        // The sign-in again shows its own popup over the table; the table's questions are moot.
        if (ui::CBJInGameView* view = m_pViewController->GetInGameView())
            view->CloseTableQuestions();
        break;
    case eStayEndQuiet:
        break;
    }
}

} // namespace controller
} // namespace blackjack
