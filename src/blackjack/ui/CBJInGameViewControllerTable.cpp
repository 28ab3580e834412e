// The table's view controller: the table events as the view plays them, and the
// deferred halves that finish them once their animations have run.
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/CBJInGameViewControllerPrivate.h"

#include <iostream>

namespace blackjack
{
namespace ui
{

namespace
{
typedef CBJInGameViewController VC;
// Queued steps that call the view directly carry this counted hold, so the view cannot be
// destroyed while such a step still waits its turn.
typedef TBJRefCountPtr<CBJInGameView> ViewHold;

// Builds the label used in the log lines: a player named Guest with id 42 gives "Guest[42]", and a
// null pointer gives "nobody". That lets the event methods log before they test the player.
std::string Describe(const Poco::SharedPtr<storage::CBJPlayer>& p)
{
    if (p.isNull())
        return "nobody";
    return p->GetName() + "[" + std::to_string(p->GetPlayerId()) + "]";
}

// Returns the position the view methods take as their seat argument. A null player gives -1, which
// is no seat; the callers below test for null first, so they queue a real position.
int Seat(const Poco::SharedPtr<storage::CBJPlayer>& p)
{
    return p.isNull() ? -1 : p->GetPosition();
}
} // namespace

// ---- Table events -------------------------------------------------------------------------

void CBJInGameViewController::UpdateCurrentPlayerInfo(const PlayerPtr& player)
{
    // Runs at once instead of through the queue. The passed player's chip stock is copied to the
    // user's own record without comparing ids, so the caller must pass the user's own player.
    QV_LOG_DEBUG("CBJInGameViewController::UpdateCurrentPlayerInfo - Player: %s", Describe(player).c_str());
    PlayerPtr own = m_spGameInfo.isNull() ? PlayerPtr() : m_spGameInfo->GetCurrentPlayer();
    if (own.isNull() || player.isNull())
        return;
    // Only the chip stock is taken over. Cards, bets and the rest of the record stay as the queued
    // steps left them, which a full Sync here would disturb.
    own->SetChipStock(player->GetChipStock());
    if (m_pView)
        m_pView->RefreshPlayerInfo(own);
}

// A null player is passed on to the action as it is, unlike in Stand or Hit, where it ends the
// event. Only the log line differs between the two cases.
void CBJInGameViewController::NextPlayer(const PlayerPtr& player)
{
    if (player.isNull())
        QV_LOG_DEBUG("CBJInGameViewController::NextPlayer");
    else
        QV_LOG_DEBUG("CBJInGameViewController::NextPlayer - Player: %s", Describe(player).c_str());
    PushAction(CBJActionNextPlayer::Create(Self(), m_pView, m_spGameInfo, m_spActivePlayer, player));
}

void CBJInGameViewController::NextPlayerPreAction()
{
    QV_LOG_DEBUG("CBJInGameViewController::NextPlayerPreAction");
}

void CBJInGameViewController::Stand(const PlayerPtr& player, int hand)
{
    QV_LOG_DEBUG("CBJInGameViewController::Stand - Player: %s, iHandIndex %d", Describe(player).c_str(),
                 hand);
    // The log line above is written before this test, so an event that is dropped here still
    // leaves a trace.
    if (player.isNull())
        return;
    Poco::AutoPtr<storage::CBJRoom> room = m_spGameInfo->GetRoom();
    // The action needs a decision time even when the game info has no room yet; 10 stands in for
    // the room's own timeout then.
    PushAction(CBJActionStand::Create(m_pView, m_spGameInfo, player, hand,
                                      room.isNull() ? 10 : room->GetDecisionTimeout()));
}

void CBJInGameViewController::Hit(const PlayerPtr& player, const CardPtr& card, int hand)
{
    QV_LOG_DEBUG("CBJInGameViewController::Hit - Player: %s, Card = %d, iHandIndex %d",
                 Describe(player).c_str(), card.isNull() ? 0 : card->GetCardActualValue(), hand);
    // Both the player and the card are needed. The log shows a missing card as 0, so a dropped hit
    // can be told from the log.
    if (player.isNull() || card.isNull())
        return;
    PushAction(CBJActionHit::Create(m_pView, m_spGameInfo, player, card, hand));
}

void CBJInGameViewController::Double(const PlayerPtr& player, const CardPtr& card, int hand)
{
    QV_LOG_DEBUG("CBJInGameViewController::Double - Player: %s, Card = %d, iHandIndex %d",
                 Describe(player).c_str(), card.isNull() ? 0 : card->GetCardActualValue(), hand);
    // Same rule as in Hit: without a player or without a card nothing is queued.
    if (player.isNull() || card.isNull())
        return;
    PushAction(CBJActionDouble::Create(m_pView, m_spGameInfo, player, card, hand));
}

// Hands the player and both cards to the action without testing them. splitHand and affectedHand
// are two separate hand indexes, and their order must match the one CBJActionSplit::Create
// expects.
void CBJInGameViewController::Split(const PlayerPtr& player, const CardPtr& first, const CardPtr& second,
                                    int splitHand, int affectedHand)
{
    QV_LOG_DEBUG("CBJInGameViewController::Split - Player: %s, split %d, affected %d",
                 Describe(player).c_str(), splitHand, affectedHand);
    PushAction(CBJActionSplit::Create(m_pView, m_spGameInfo, player, first, second, splitHand, affectedHand));
}

void CBJInGameViewController::Bet(const PlayerPtr& player, const long long& amount)
{
    // The test comes first here because the queued step clones the player, and a null pointer
    // cannot be cloned.
    if (player.isNull())
    {
        QV_LOG_DEBUG("CBJInGameViewController::Bet");
        return;
    }
    QV_LOG_DEBUG("CBJInGameViewController::Bet - Player: %s, amount %lld", Describe(player).c_str(), amount);
    // The step holds the controller by a counted pointer and carries a clone of the player.
    // BetImpl therefore works with the player as he was when the event came in, even if the
    // caller's object has changed by the time the step runs.
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, PlayerPtr, long long>::Create(
        Self(), &VC::BetImpl, player->Clone(), amount));
}

void CBJInGameViewController::BuyInsurance(const PlayerPtr& player, const long long& amount)
{
    QV_LOG_DEBUG("CBJInGameViewController::BuyInsurance - Player: %s, amount %lld", Describe(player).c_str(),
                 amount);
    if (player.isNull())
        return;
    // Queued in the same way as a bet: a clone now, and the change to the record and the view in
    // BuyInsuranceImpl when the step's turn comes.
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, PlayerPtr, long long>::Create(
        Self(), &VC::BuyInsuranceImpl, player->Clone(), amount));
}

void CBJInGameViewController::ShowInsuranceResult(const PlayerPtr& player, bool won)
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowInsuranceResult - Player: %s, won %d",
                 Describe(player).c_str(), won ? 1 : 0);
    // Returning before the flag is touched means that an event without a player does not use up
    // the pause meant for the first real result.
    if (player.isNull())
        return;
    // Only the first result of a hand is preceded by a pause. With three insured players the queue
    // receives delay, result, result, result. StartNewGame sets the flag again for the next hand.
    if (m_bFirstInsuranceResult)
    {
        // The flag is cleared when the event arrives, not when the pause plays, so a second result
        // arriving while the first still waits does not add another pause.
        m_bFirstInsuranceResult = false;
        PushAction(CBJActionDelayTime::Create(2.0f));
    }
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, PlayerPtr, bool>::Create(
        Self(), &VC::ShowInsuranceResultImpl, player->Clone(), won));
}

void CBJInGameViewController::ShowInsurancePopup()
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowInsurancePopup");
    // The step is bound to the view itself, so there is nothing to queue without one.
    if (m_pView)
        PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold>::Create(ViewHold(m_pView),
                                                                       &CBJInGameView::ShowInsurancePopup));
}

void CBJInGameViewController::ShowActionPanel(int buttonBits, int hand, bool checkBoxForm)
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowActionPanel - bits %d, hand %d, check box %d", buttonBits,
                 hand, checkBoxForm ? 1 : 0);
    // Queued so that the buttons appear only after the steps pushed earlier, such as the deal,
    // have had their turn. ShowActionPanelImpl does the work then.
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, int, int, bool>::Create(
        Self(), &VC::ShowActionPanelImpl, buttonBits, hand, checkBoxForm));
}

void CBJInGameViewController::ShowSetBetPanel()
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowSetBetPanel");
    // Acts on the view at once, unlike AskForBetAgain, which waits behind the steps already
    // queued.
    if (m_pView)
        m_pView->AskForBetIfWaiting();
}

void CBJInGameViewController::CloseSetBetQuestion()
{
    QV_LOG_DEBUG("CBJInGameViewController::CloseSetBetQuestion");
    // Closing is also immediate, so the question does not stay open while earlier steps are still
    // playing.
    if (m_pView)
        m_pView->CloseSetBetQuestion();
}

void CBJInGameViewController::GiveBackBet(const PlayerPtr& player)
{
    QV_LOG_DEBUG("CBJInGameViewController::GiveBackBet - Player: %s", Describe(player).c_str());
    if (player.isNull())
        return;
    // The clone carries the player's state after the refund; GiveBackBetImpl copies it to the
    // record when the step runs.
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, PlayerPtr>::Create(Self(), &VC::GiveBackBetImpl,
                                                                                     player->Clone()));
}

void CBJInGameViewController::AskForBetAgain()
{
    QV_LOG_DEBUG("CBJInGameViewController::AskForBetAgain");
    if (m_pView)
        PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold>::Create(ViewHold(m_pView),
                                                                       &CBJInGameView::AskForBetAgain));
}

void CBJInGameViewController::EnablePanelMask(bool enable)
{
    QV_LOG_DEBUG("CBJInGameViewController::EnablePanelMask - %d", enable ? 1 : 0);
    // Takes effect immediately and so may overtake panel steps that are still queued.
    if (m_pView)
        m_pView->EnablePanelMask(enable);
}

// A null player is accepted and ignored. OnAction relies on this, since it passes on the user's
// own player without a test.
void CBJInGameViewController::StopTimer(const PlayerPtr& player)
{
    QV_LOG_DEBUG("CBJInGameViewController::StopTimer - Player: %s", Describe(player).c_str());
    if (m_pView && !player.isNull())
        PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold, int>::Create(
            ViewHold(m_pView), &CBJInGameView::StopTimer, Seat(player)));
}

void CBJInGameViewController::StartTimer(const PlayerPtr& player, int seconds)
{
    QV_LOG_DEBUG("CBJInGameViewController::StartTimer - Player: %s, %d s", Describe(player).c_str(), seconds);
    if (m_pView && !player.isNull())
        PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold, int, int>::Create(
            ViewHold(m_pView), &CBJInGameView::StartTimer, Seat(player), seconds));
}

void CBJInGameViewController::SetPlayerActive(const PlayerPtr& player)
{
    QV_LOG_DEBUG("CBJInGameViewController::SetPlayerActive - Player: %s", Describe(player).c_str());
    // Needs both a view to bind the step to and a player to take the seat from.
    if (m_pView && !player.isNull())
        PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold, int>::Create(
            ViewHold(m_pView), &CBJInGameView::SetPlayerActive, Seat(player)));
}

void CBJInGameViewController::ShowDealerFaceDownCard(const CardPtr& card)
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowDealerFaceDownCard - Card = %d",
                 card.isNull() ? 0 : card->GetCardActualValue());
    // A null card is passed on as it is; only the log line replaces it with 0.
    PushAction(CBJActionShowDealerFaceDownCard::Create(m_pView, m_spGameInfo, card));
}

void CBJInGameViewController::DealerHit(const DealerPtr& dealer, const CardPtr& card)
{
    QV_LOG_DEBUG("CBJInGameViewController::DealerHit - Card = %d",
                 card.isNull() ? 0 : card->GetCardActualValue());
    // A null dealer or card is passed through, because calling Clone on it would fail. The card
    // matters most here: DealerHitImpl adds it to the dealer's hand.
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, DealerPtr, CardPtr>::Create(
        Self(), &VC::DealerHitImpl, dealer.isNull() ? dealer : dealer->Clone(), card.isNull() ? card : card->Clone()));
}

void CBJInGameViewController::DealToDealer(const DealerPtr& dealer, const CardPtr& card)
{
    QV_LOG_DEBUG("CBJInGameViewController::DealToDealer");
    // The cloned dealer already holds his cards, and DealToDealerImpl shows the last card of that
    // hand, so the card itself is passed without a clone.
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, DealerPtr, CardPtr>::Create(
        Self(), &VC::DealToDealerImpl, dealer.isNull() ? dealer : dealer->Clone(), card));
}

void CBJInGameViewController::DealToPlayer(const PlayerPtr& player, const CardPtr& first,
                                           const CardPtr& second)
{
    QV_LOG_DEBUG("CBJInGameViewController::DealToPlayer - Player: %s", Describe(player).c_str());
    // Each argument is cloned only if it is there. The cards that get shown come from the cloned
    // player's first hand, which DealToPlayerImpl copies to the record.
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, PlayerPtr, CardPtr, CardPtr>::Create(
        Self(), &VC::DealToPlayerImpl, player.isNull() ? player : player->Clone(),
        first.isNull() ? first : first->Clone(), second.isNull() ? second : second->Clone()));
}

void CBJInGameViewController::ShowPlayerResult(const PlayerPtr& player, const long long& delta, int hand,
                                               bool won)
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowPlayerResult - Player: %s, delta %lld, hand %d, win %d",
                 Describe(player).c_str(), delta, hand, won ? 1 : 0);
    // The sign of delta and the won flag are passed on separately and are not checked against each
    // other here.
    PushAction(CBJActionShowPlayerResult::Create(m_pView, m_spGameInfo, player, delta, hand, won));
}

void CBJInGameViewController::JoinGame(const PlayerPtr& player)
{
    QV_LOG_DEBUG("CBJInGameViewController::JoinGame - Player: %s", Describe(player).c_str());
    if (player.isNull())
        return;
    // The chat line is written at once, while the seat changes only when the queued step runs, so
    // the message can appear before the player does.
    if (!m_spChatroom.isNull())
        m_spChatroom->AddMessage(player->GetName(), "joined the table", player->GetPlayerId());
    // This clone does not merely carry data: JoinGameImpl adds it to the game info as the player's
    // record.
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, PlayerPtr>::Create(
        Self(), &VC::JoinGameImpl, player->Clone()));
}

void CBJInGameViewController::LeaveGame(const PlayerPtr& player)
{
    QV_LOG_DEBUG("CBJInGameViewController::LeaveGame - Player: %s", Describe(player).c_str());
    if (player.isNull())
        return;
    // The name and id are taken from the event's player, so the message does not depend on the
    // record that LeaveGameImpl later removes.
    if (!m_spChatroom.isNull())
        m_spChatroom->AddMessage(player->GetName(), "left the table", player->GetPlayerId());
    PushAction(TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, PlayerPtr>::Create(
        Self(), &VC::LeaveGameImpl, player->Clone()));
}

void CBJInGameViewController::UseGift(const PlayerPtr& player, const long long& itemId, int seconds,
                                      int animationMode)
{
    QV_LOG_DEBUG("CBJInGameViewController::UseGift - Player: %s, item %lld", Describe(player).c_str(),
                 itemId);
    // The player is passed twice, as sender and as receiver, because he uses the item on himself.
    PushAction(
        CBJActionSendGift::Create(m_pView, m_spGameInfo, player, player, itemId, seconds, animationMode));
}

void CBJInGameViewController::SendGifts(const PlayerPtr& sender, const std::vector<long long>& receivers,
                                        const long long& itemId, int seconds, int animationMode)
{
    QV_LOG_DEBUG("CBJInGameViewController::SendGifts - Player: %s, item %lld, receivers %d",
                 Describe(sender).c_str(), itemId, static_cast<int>(receivers.size()));
    // The chat line is optional: without a sender or a chatroom only the gift action at the end is
    // queued.
    if (!sender.isNull() && !m_spChatroom.isNull())
    {
        std::string itemName;
        Poco::AutoPtr<QVTemplate::manager::CCore> core = Core();
        // The item's name needs the core and its game info manager. If either is missing, or the
        // item is unknown, the name stays empty and the message is still written.
        if (!core.isNull() && !core->GetGameInfoManager().isNull())
        {
            Poco::SharedPtr<QVTemplate::storage::CItem> item =
                core->GetGameInfoManager()->GetItemByItemId(static_cast<int>(itemId));
            if (!item.isNull())
                itemName = item->GetName();
        }
        std::string text;
        // Exactly one receiver is named; any other count uses the wording for the table. An item
        // called Rose sent to id 7, a player named Guest, gives "bought a Rose to Guest"; three
        // receivers give "bought a Rose for the table".
        if (receivers.size() == 1)
        {
            PlayerPtr receiver = m_spGameInfo->GetPlayer(receivers.front());
            if (!receiver.isNull())
                text = "bought a " + itemName + " to " + receiver->GetName();
        }
        else
            text = "bought a " + itemName + " for the table";
        m_spChatroom->AddMessage(sender->GetName(), text, sender->GetPlayerId());
    }
    // Queued whatever happened to the chat text, since the animation does not depend on it.
    PushAction(
        CBJActionSendGift::Create(m_pView, m_spGameInfo, sender, receivers, itemId, seconds, animationMode));
}

void CBJInGameViewController::RemoveGift(const PlayerPtr& player)
{
    QV_LOG_DEBUG("CBJInGameViewController::RemoveGift - Player: %s", Describe(player).c_str());
    // The seat is read now, which lets LeaveGameImpl call this just before it removes the player's
    // record.
    if (m_pView && !player.isNull())
        PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold, int>::Create(
            ViewHold(m_pView), &CBJInGameView::RemoveGift, Seat(player)));
}

void CBJInGameViewController::ShowSnapshot(const storage::CBJGameInfoPtr& gameInfo)
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowSnapshot");
    PushAction(CBJActionShowSnapshot::Create(Self(), m_pView, gameInfo));
}

void CBJInGameViewController::StartNewGame(const storage::CBJGameInfoPtr& gameInfo)
{
    QV_LOG_DEBUG("CBJInGameViewController::StartNewGame");
    // Set again as soon as the event arrives, so that the next insurance result pushed is preceded
    // by a pause once more.
    m_bFirstInsuranceResult = true;
    // The action gets its own clone of the game info, so later changes to the caller's object do
    // not show up in a deal that is still waiting.
    PushAction(
        CBJActionStartNewGame::Create(Self(), m_pView, gameInfo.isNull() ? gameInfo : gameInfo->Clone()));
}

void CBJInGameViewController::EndGame(transaction::CBJTransactionManager* manager,
                                      const long long& nextGameId)
{
    QV_LOG_DEBUG("CBJInGameViewController::EndGame - next game %lld", nextGameId);
    // The manager arrives as a plain pointer whose reference belongs to the caller. Passing true
    // adds one for the holder; without it the holder would release a reference it never took.
    Poco::AutoPtr<transaction::CBJTransactionManager> held(manager, true);
    // Starting the next game is itself a queued step, so the results pushed before it get their
    // turn first.
    PushAction(
        TBJAnimationInvoke<VC, CBJInGameViewControllerPtr, Poco::AutoPtr<transaction::CBJTransactionManager>,
                           long long>::Create(Self(), &VC::EndGameImpl, held, nextGameId));
}

void CBJInGameViewController::ShowConnectionProblemPopup()
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowConnectionProblemPopup");
    // The step holds the table controller as well as the view, because the popup method takes it
    // as an argument.
    if (m_pView)
        PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold, ControllerPtr>::Create(
            ViewHold(m_pView), &CBJInGameView::ShowConnectionProblemPopup, m_spController));
}

void CBJInGameViewController::RejoinGame()
{
    QV_LOG_DEBUG("CBJInGameViewController::RejoinGame");
    if (m_pView)
        PushAction(TBJAnimationInvoke<CBJInGameView, ViewHold, ControllerPtr>::Create(
            ViewHold(m_pView), &CBJInGameView::RejoinGame, m_spController));
}

// Prepares the controller before the table is shown. The room and table must be stored first,
// since the chatroom is created from the table id in the game info. A null room or table leaves
// the stored one unchanged.
void CBJInGameViewController::PreOnEnter(const Poco::AutoPtr<storage::CBJRoom>& room,
                                         const Poco::SharedPtr<storage::CBJTable>& table)
{
    QV_LOG_DEBUG("CBJInGameViewController::PreOnEnter");
    if (!room.isNull())
        m_spGameInfo->SetRoom(room->Clone());
    if (!table.isNull())
        m_spGameInfo->SetTable(table->Clone());
    // The old chatroom may be held elsewhere too, so it is told to forget this listener before the
    // pointer is replaced. Otherwise messages of the earlier table could still arrive here.
    if (!m_spChatroom.isNull())
        m_spChatroom->SetChatroomListener(nullptr);
    m_spChatroom = QVTemplate::controller::CChatroomControllerAbstract::Create(m_spGameInfo->GetTableId());
    if (!m_spChatroom.isNull())
        m_spChatroom->SetChatroomListener(this);
    if (Poco::AutoPtr<QVTemplate::manager::CCore> core = Core())
        core->PauseBgMusic();
}

void CBJInGameViewController::OnUseGift(Poco::AutoPtr<QVTemplate::storage::CWSGameActionUseGift> useGift,
                                        long long playerId,
                                        Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity)
{
    // The view controller keeps no gift state of its own; the request goes straight to the table
    // controller, or is dropped if there is none.
    if (!m_spController.isNull())
        m_spController->UseGift(useGift, playerId, identity);
}

// ---- Deferred halves ----------------------------------------------------------------------

void CBJInGameViewController::BetImpl(PlayerPtr player, long long amount)
{
    // The record is looked up by id only now, in the game info of this moment. A player who left
    // while the step waited is no longer found, and the step does nothing.
    PlayerPtr record = player.isNull() ? PlayerPtr() : m_spGameInfo->GetPlayer(player->GetPlayerId());
    if (record.isNull() || !m_pView)
        return;
    // Sync must come before the view calls: the position and the refreshed player info are read
    // from the record, not from the clone.
    record->Sync(*player);
    m_pView->Bet(record->GetPosition(), amount);
    m_pView->RefreshPlayerInfo(record);
}

void CBJInGameViewController::GiveBackBetImpl(PlayerPtr player)
{
    PlayerPtr record = player.isNull() ? PlayerPtr() : m_spGameInfo->GetPlayer(player->GetPlayerId());
    if (record.isNull() || !m_pView)
        return;
    record->Sync(*player);
    // Clears what lies on the table for this player once the record has the refunded state, then
    // redraws his info from it.
    m_pView->ClearTableInfo(record);
    m_pView->RefreshPlayerInfo(record);
}

void CBJInGameViewController::BuyInsuranceImpl(PlayerPtr player, long long amount)
{
    PlayerPtr record = player.isNull() ? PlayerPtr() : m_spGameInfo->GetPlayer(player->GetPlayerId());
    if (record.isNull() || !m_pView)
        return;
    // The record is brought up to date first, so the refresh below shows the chips left after the
    // insurance was paid.
    record->Sync(*player);
    m_pView->BuyInsurance(record->GetPosition(), amount);
    m_pView->RefreshPlayerInfo(record);
}

void CBJInGameViewController::ShowInsuranceResultImpl(PlayerPtr player, bool won)
{
    PlayerPtr record = player.isNull() ? PlayerPtr() : m_spGameInfo->GetPlayer(player->GetPlayerId());
    if (record.isNull() || !m_pView)
        return;
    // The clone brings the player's state as the result event gave it, so the redraw after the
    // result uses the same values.
    record->Sync(*player);
    m_pView->ShowInsuranceResult(record->GetPosition(), won);
    m_pView->RefreshPlayerInfo(record);
}

void CBJInGameViewController::JoinGameImpl(PlayerPtr player)
{
    if (player.isNull())
        return;
    // The clone made by JoinGame becomes the record that later steps find by its id. This happens
    // even without a view, so the game info stays complete.
    m_spGameInfo->AddPlayer(player);
    if (m_pView)
        m_pView->RefreshPlayerInfo(player);
}

void CBJInGameViewController::LeaveGameImpl(PlayerPtr player)
{
    PlayerPtr record = player.isNull() ? PlayerPtr() : m_spGameInfo->GetPlayer(player->GetPlayerId());
    // Nobody to remove: either the step has no player, logged as id 0, or his id is not in the
    // game info, for instance after an earlier leave step.
    if (record.isNull())
    {
        QV_LOG_WARNING("Unable to find player to leave room: %lld",
                       player.isNull() ? 0LL : player->GetPlayerId());
        return;
    }
    // This pushes another step that runs later, not now. It works after the record is gone because
    // RemoveGift stores the seat number at this point.
    RemoveGift(record);
    if (m_pView)
    {
        const int seat = record->GetPosition();
        // The view is cleared while the record still exists, since both clear methods take the
        // record itself. The timer and the active mark need only the seat.
        m_pView->ClearTableInfo(record);
        m_pView->ClearPlayerInfo(record);
        m_pView->StopTimer(seat);
        m_pView->SetPlayerInActive(seat);
    }
    // Has to stay last: removing the record earlier would make it unavailable to lookups during
    // the steps above.
    m_spGameInfo->RemovePlayer(record->GetPlayerId());
}

void CBJInGameViewController::DealToPlayerImpl(PlayerPtr player, CardPtr /*first*/, CardPtr /*second*/)
{
    PlayerPtr record = player.isNull() ? PlayerPtr() : m_spGameInfo->GetPlayer(player->GetPlayerId());
    if (record.isNull())
    {
        std::cout << "Player not found: DealToPlayerImpl" << std::endl;
        return;
    }
    // The cards reach the record with this call; the hand read below would otherwise be the one
    // from before the deal.
    record->Sync(*player);
    storage::CBJPerson::CardsList hands = record->GetCardsList();
    if (hands.empty())
    {
        std::cout << "Player has no deck: DealToPlayerImpl" << std::endl;
        return;
    }
    // The opening deal concerns the first hand only; further hands come from a split.
    Poco::SharedPtr<storage::CBJCards> first = hands.front();
    if (m_pView && !first.isNull() && first->GetSizeOfDeck() > 0)
        m_pView->DistributeCardToPlayer(record->GetPosition(), first->GetCard(0), first->GetCard(1));
}

void CBJInGameViewController::DealToDealerImpl(DealerPtr dealer, CardPtr /*card*/)
{
    DealerPtr own = m_spGameInfo->GetDealer();
    if (own.isNull())
        return;
    // Without a dealer in the event the stored one is used as he stands, and the last card he
    // already has is shown.
    if (!dealer.isNull())
        own->Sync(*dealer);
    storage::CBJPerson::CardsList hands = own->GetCardsList();
    if (hands.empty() || hands.front().isNull())
    {
        std::cout << "Dealer has no deck: DealToDealerImpl" << std::endl;
        return;
    }
    // The card just dealt is the last one of the dealer's first hand after the Sync.
    if (m_pView)
        m_pView->DistributeCardToDealer(hands.front()->GetLastCard());
}

void CBJInGameViewController::DealerHitImpl(DealerPtr /*dealer*/, CardPtr card)
{
    DealerPtr own = m_spGameInfo->GetDealer();
    if (own.isNull())
        return;
    // Here the record grows by the single card instead of a Sync. The card goes to hand 0 before
    // the view is called, so the view gets a dealer who already holds it.
    own->AddCard(card, 0);
    if (m_pView)
        m_pView->DealerHit(own, card);
}

void CBJInGameViewController::EndGameImpl(Poco::AutoPtr<transaction::CBJTransactionManager> manager,
                                          long long nextGameId)
{
    // EndGame accepts a null manager, so the test is made here, when the step runs.
    if (!manager.isNull())
        manager->StartNextGame(nextGameId);
}

void CBJInGameViewController::ShowActionPanelImpl(int buttonBits, int hand, bool checkBoxForm)
{
    if (!m_pView)
        return;
    m_pView->ShowActionPanel(buttonBits, hand, checkBoxForm);
    // The check box form only shows the panel. The seat and hand are highlighted below just for
    // the normal form, when the user is asked to decide.
    if (checkBoxForm)
        return;
    PlayerPtr own = m_spGameInfo->GetCurrentPlayer();
    if (own.isNull())
        return;
    m_pView->SetPlayerActive(own->GetPosition());
    // The hand index picks which of the user's hands is marked, which matters after a split: index
    // 1 marks his second hand.
    m_pView->SetCardValueActive(own->GetPosition(), hand, true);
}

} // namespace ui
} // namespace blackjack
