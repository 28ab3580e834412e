/*
 * Settles game requests that were refused as out of sync by looking at the transactions in each
 * item's id range. Items come in through AddConflictItem, and Resolve sorts them: a move found in
 * the range is answered as a success, a range without a decision leads to a new send, and a range
 * not yet complete is held for a later call. Items with an empty range are collected for
 * TakeUnexplained, and GiveUpHeld hands back the waiting ones. The scheduler must be set before
 * Resolve, and the manager before a request has to be sent again. Answered ids and resend counts
 * are kept for one game at a time.
 */
#include "blackjack/transaction/CBJConflictResolver.h"

#include "blackjack/manager/CBJBlackJackManager.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/transaction/model/CBJGameAction.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/task/CAbstractTask.h"

#include <Poco/Exception.h>

namespace blackjack {
namespace transaction {

CBJConflictResolver::CBJConflictResolver()
    : m_llResendGameId(0), m_llAnsweredGameId(0), m_llStatusGameId(0), m_llStatusTranId(0)
{
}

CBJConflictResolver::~CBJConflictResolver() {}

void CBJConflictResolver::SetGameTranScheduler(const Poco::AutoPtr<TBJTransactionScheduler<CBJGameTransaction>>& s)
{
    m_spGameScheduler = s;
}

void CBJConflictResolver::SetGameInfo(const Poco::SharedPtr<storage::CBJGameInfo>& state) { m_spGameInfo = state; }

// HandsAfter reads this pair to tell whether the game state already contains a move. It must be
// updated whenever a status is applied, or a card could be added to a hand twice.
void CBJConflictResolver::SetAppliedGameStatus(long long gameId, long long tranId)
{
    m_llStatusGameId = gameId;
    m_llStatusTranId = tranId;
}

void CBJConflictResolver::SetBlackJackManager(const Poco::SharedPtr<manager::CBJBlackJackManager>& manager)
{
    m_spManager = manager;
}

Poco::SharedPtr<manager::CBJBlackJackManager> CBJConflictResolver::GetBlackJackManager() const { return m_spManager; }
Poco::SharedPtr<manager::CBJBlackJackManager> CBJConflictResolver::GetBlackJackManager() { return m_spManager; }
// Returns a copy of the list, so adding or removing entries there leaves the resolver alone; the
// items themselves are shared.
std::vector<CBJConflictResolver::ItemPtr> CBJConflictResolver::GetConflictItemList() const { return m_vItems; }
std::vector<CBJConflictResolver::ItemPtr> CBJConflictResolver::GetConflictItemList() { return m_vItems; }

void CBJConflictResolver::AddConflictItem(const ItemPtr& item)
{
    m_vItems.push_back(item);
}

// Tells whether a transaction is a decision that blocks a plain resend. A bet is not one, so a
// range holding only bets can be stepped over. A null transaction throws, while an action that is
// not a CBJGameAction gives false.
bool CBJConflictResolver::IsNonByPassAction(const Poco::AutoPtr<CBJGameTransaction>& t)
{
    if (t.isNull())
        throw Poco::NullPointerException("CBJConflictResolver::IsNonByPassAction");
    Poco::AutoPtr<CBJGameTransaction> tran = t;
    CBJTransactionBase::ActionPtr action = tran->GetAction();
    CBJGameAction* game = dynamic_cast<CBJGameAction*>(action.get());
    if (!game)
        return false;
    switch (game->GetTranType())
    {
    case EBJTransactionType_Hit:
    case EBJTransactionType_Stand:
    case EBJTransactionType_Double:
    case EBJTransactionType_Split:
    case EBJTransactionType_Insure:
    case EBJTransactionType_Next:
        return true;
    default:
        return false;
    }
}

namespace {

// The transaction type that records a request of this kind (None for requests that are not moves).
EBJTransactionType RecordOf(storage::EBJActionType type)
{
    switch (type)
    {
    case storage::EBJActionType_SetBet:
        return EBJTransactionType_SetBet;
    case storage::EBJActionType_Hit:
        return EBJTransactionType_Hit;
    case storage::EBJActionType_Stand:
        return EBJTransactionType_Stand;
    case storage::EBJActionType_Double:
        return EBJTransactionType_Double;
    case storage::EBJActionType_Split:
        return EBJTransactionType_Split;
    case storage::EBJActionType_Insure:
        return EBJTransactionType_Insure;
    default:
        return EBJTransactionType_None;
    }
}

} // namespace

// True when the transaction records the very move the item asked for: same player, same kind, not
// used for another request and, where it matters, same hand. The game id of the transaction is not
// compared, so callers must pass one taken from the request's game.
bool CBJConflictResolver::AnswersRequest(const ItemPtr& item, const Poco::AutoPtr<CBJGameTransaction>& t) const
{
    if (item.isNull() || item->GetServerDataAction().isNull() || t.isNull() || t->GetPlayerId() != item->GetPid())
        return false;
    CBJTransactionBase::ActionPtr action = t->GetAction();
    const CBJGameAction* game = dynamic_cast<const CBJGameAction*>(action.get());
    Poco::SharedPtr<server::CBJGameActionServerData> request = item->GetServerDataAction();
    // Requests without a matching record give None and can match nothing. No request maps to Next
    // either, so a Next decision never counts as an answer.
    const EBJTransactionType expected = RecordOf(request->GetActionType());
    if (!game || expected == EBJTransactionType_None || game->GetTranType() != expected)
        return false;
    // One transaction can answer one request. If two Hit requests both have tid 12 in their range,
    // the first takes it and the second has to find another. The set holds ids of the last
    // answered game only, hence the game check before the lookup.
    if (request->GetGameId() == m_llAnsweredGameId && m_setAnswered.count(t->GetTranId()))
        return false;
    // A player bets once a hand: a bet of his that the request did not know of is this one. A
    // decision is his first one in the range, of the same kind and for the same hand.
    if (expected == EBJTransactionType_SetBet || expected == EBJTransactionType_Insure || request->GetHand() < 0)
        return true;
    return game->GetHandIndex() == request->GetHand();
}

bool CBJConflictResolver::HasHeldItems() const
{
    for (const ItemPtr& item : m_vItems)
        if (!item.isNull() && item->GetHeld())
            return true;
    return false;
}

// Takes the held items out of the list and returns them; the rest keep their order. The handlers
// are not called here, so what becomes of the returned items is up to the caller.
std::vector<CBJConflictResolver::ItemPtr> CBJConflictResolver::GiveUpHeld()
{
    std::vector<ItemPtr> given, kept;
    for (const ItemPtr& item : m_vItems)
    {
        if (item.isNull() || !item->GetHeld())
        {
            kept.push_back(item);
            continue;
        }
        const long long gameId = item->GetServerDataAction().isNull() ? 0 : item->GetServerDataAction()->GetGameId();
        QV_LOG_DEBUG("CBJConflictResolver::Resolve unable to resolve the conflict for game id %lld pid %lld from tid "
                     "%lld to tid %lld: the transactions it waited for did not come",
                     gameId, item->GetPid(), item->GetFromGameTransId(), item->GetTargetGameTransId());
        given.push_back(item);
    }
    m_vItems.swap(kept);
    return given;
}

std::vector<CBJConflictResolver::ItemPtr> CBJConflictResolver::TakeUnexplained()
{
    // The swap leaves the member empty, so each unexplained item is handed out once.
    std::vector<ItemPtr> taken;
    taken.swap(m_vUnexplained);
    return taken;
}

// Forgets everything tied to requests and games, including the applied status. The scheduler, game
// info and manager stay set.
void CBJConflictResolver::Clear()
{
    m_vItems.clear();
    m_vUnexplained.clear();
    m_mapResends.clear();
    m_llResendGameId = 0;
    m_setAnswered.clear();
    m_llAnsweredGameId = 0;
    m_llStatusGameId = 0;
    m_llStatusTranId = 0;
}

void CBJConflictResolver::MarkAnswered(long long gameId, const Poco::AutoPtr<CBJGameTransaction>& t)
{
    // The first answer for another game drops the old ids, which keeps the set small and its
    // contents tied to m_llAnsweredGameId.
    if (gameId != m_llAnsweredGameId)
    {
        m_setAnswered.clear();
        m_llAnsweredGameId = gameId;
    }
    m_setAnswered.insert(t->GetTranId());
}

// Counts one more send and returns true, or returns false without counting once the limit is
// reached. The count belongs to the player, operation and hand together, so a Hit on hand 0 does
// not use up the sends of a Hit on hand 1. A request from another game starts all counts afresh.
bool CBJConflictResolver::CountResend(const ItemPtr& item)
{
    Poco::SharedPtr<server::CBJGameActionServerData> request = item->GetServerDataAction();
    if (request->GetGameId() != m_llResendGameId)
    {
        m_mapResends.clear();
        m_llResendGameId = request->GetGameId();
    }
    // A missing key is created with the value 0, so the first send needs no special case.
    int& count = m_mapResends[std::make_tuple(item->GetPid(), item->GetOp(), request->GetHand())];
    if (count >= kMaxResends)
        return false;
    ++count;
    return true;
}

// Makes one pass over the items, only noting what to send or answer, then stores the remaining
// list and acts on the notes. Needs a scheduler and throws on an item that is null or has no
// action. The pass stops early at a decision that does not answer its request.
void CBJConflictResolver::Resolve()
{
    if (m_spGameScheduler.isNull())
        throw Poco::NullPointerException("CBJConflictResolver has no game scheduler");
    // What the pass decides is done after it: a reply handed on may bring a new item.
    std::vector<ItemPtr> kept;
    std::vector<ItemPtr> resend;
    std::vector<std::pair<ItemPtr, Poco::AutoPtr<CBJGameTransaction>>> taken;
    bool askForGap = false;
    // Declared outside the loop because its final value marks where the untouched rest of the list
    // begins.
    size_t i = 0;
    for (; i < m_vItems.size(); ++i)
    {
        ItemPtr item = m_vItems[i];
        if (item.isNull() || item->GetServerDataAction().isNull())
            throw Poco::NullPointerException("CBJConflictResolver::Resolve empty item");
        Poco::SharedPtr<server::CBJGameActionServerData> request = item->GetServerDataAction();
        const long long gameId = request->GetGameId();
        const long long pid = item->GetPid();
        const long long from = item->GetFromGameTransId();
        const long long to = item->GetTargetGameTransId();
        const bool currentHand = gameId == m_spGameScheduler->GetCurrentTranCatId();
        // Only the current hand's stream can fill a gap, so a held item leaves the list once
        // another hand is current. An item that is not held is still looked up, even for an
        // earlier hand.
        if (item->GetHeld() && !currentHand)
        {
            QV_LOG_DEBUG("CBJConflictResolver::Resolve gave up waiting, the hand is over, for game id %lld pid %lld "
                         "from tid %lld to tid %lld",
                         gameId, pid, from, to);
            continue;
        }
        std::vector<Poco::AutoPtr<CBJGameTransaction>> list;
        // A false result means the range could not be delivered in full, which differs from a true
        // result with an empty list further down.
        if (!m_spGameScheduler->GetTransaction(list, gameId, pid, from, to))
        {
            QV_LOG_DEBUG("CBJConflictResolver::Resolve failed to get tran list for game id %lld pid %lld from tid %lld "
                         "to tid %lld",
                         gameId, pid, from, to);
            // The stream of the hand being played brings the gap; the request waits for it.
            if (currentHand)
            {
                // Must be read before SetHeld below: the gap is asked for when the item first
                // becomes held, not on every later call that finds it still waiting.
                if (!item->GetHeld())
                    askForGap = true;
                item->SetHeld(true);
                kept.push_back(item);
            }
            continue;
        }
        Poco::AutoPtr<CBJGameTransaction> decision;
        for (const Poco::AutoPtr<CBJGameTransaction>& t : list)
        {
            if (IsNonByPassAction(t))
            {
                decision = t;
                break;
            }
        }
        // The player's first decision in the range is the refused move itself: the server took it.
        if (!decision.isNull() && AnswersRequest(item, decision))
        {
            MarkAnswered(gameId, decision);
            taken.push_back(std::make_pair(item, decision));
            continue;
        }
        // A different decision stands in the range, so the request no longer fits the hand and is
        // not sent again. Stepping i past it takes this item out of the list: with three items and
        // the conflict at the second, i becomes 2 and only the third is carried over, along with
        // any held earlier.
        if (!decision.isNull())
        {
            QV_LOG_DEBUG("CBJConflictResolver::Resolve unable to resolve the conflict for game id %lld pid %lld "
                         "from tid %lld to tid %lld",
                         gameId, pid, from, to);
            ++i;
            break;
        }
        // No decision is in the range at this point, and every request kind except SetBet is
        // recorded as a decision, so only a bet can match here. The loop does not stop at a match;
        // the last one is used.
        Poco::AutoPtr<CBJGameTransaction> answer;
        for (const Poco::AutoPtr<CBJGameTransaction>& t : list)
            if (AnswersRequest(item, t))
                answer = t;
        if (!answer.isNull())
        {
            MarkAnswered(gameId, answer);
            taken.push_back(std::make_pair(item, answer));
            continue;
        }
        // The range is complete but holds nothing that explains the refusal. The item is set aside
        // for the caller, and the return to the loop also guarantees that back() below has an
        // element.
        if (list.empty())
        {
            m_vUnexplained.push_back(item);
            continue;
        }
        if (!CountResend(item))
        {
            QV_LOG_DEBUG("CBJConflictResolver::Resolve stopped re-sending for game id %lld pid %lld OP %d after %d "
                         "times",
                         gameId, pid, item->GetOp(), kMaxResends);
            continue;
        }
        // The request moves up to the newest transaction of the range: with tids 41, 42 and 43 it
        // is sent again with 43. This is written to the item's own request, from which
        // ResendRequest makes its copy.
        request->SetSnForCheck(list.back()->GetTranId());
        resend.push_back(item);
    }
    // Items after a decision wait for the next call.
    kept.insert(kept.end(), m_vItems.begin() + static_cast<long>(i), m_vItems.end());
    // Has to happen before any call below. An item added by a handler during those calls lands in
    // the new list; swapping afterwards would throw it away.
    m_vItems.swap(kept);
    // One query serves all items that became held in this pass.
    if (askForGap)
        m_spGameScheduler->QueryMissingNow();
    for (const ItemPtr& item : resend)
        ResendRequest(item);
    for (const auto& entry : taken)
        ReplyTaken(entry.first, entry.second);
}

// Makes up the success reply that the refused request would have had and gives it to the item's
// handler. The communicator argument is null, so the handler has to take what it needs from the
// data.
void CBJConflictResolver::ReplyTaken(const ItemPtr& item, const Poco::AutoPtr<CBJGameTransaction>& t)
{
    Poco::SharedPtr<server::CBJGameActionServerData> request = item->GetServerDataAction();
    QV_LOG_DEBUG("CBJConflictResolver::Resolve the request was taken for game id %lld pid %lld OP %d as tid %lld",
                 request->GetGameId(), item->GetPid(), item->GetOp(), t->GetTranId());
    // Works on a copy so that the item's request stays as it was. The reset comes first, so it
    // cannot wipe the values set after it.
    Poco::SharedPtr<server::CBJGameActionServerData> copy(new server::CBJGameActionServerData(*request));
    copy->ResetResponseData();
    copy->SetTransId(t->GetTranId());
    // The server's record of the move, not what the request asked for.
    CBJTransactionBase::ActionPtr action = t->GetAction();
    const CBJGameAction* game = dynamic_cast<const CBJGameAction*>(action.get());
    if (game)
    {
        switch (request->GetActionType())
        {
        case storage::EBJActionType_SetBet:
            // A record without a positive bet leaves the amount from the request in place.
            if (game->GetBet() > 0)
                copy->SetInputParam1(std::to_string(game->GetBet()));
            break;
        case storage::EBJActionType_Hit:
        case storage::EBJActionType_Double:
        case storage::EBJActionType_Split:
            copy->SetCardList(HandsAfter(item->GetPid(), request->GetGameId(), t));
            break;
        case storage::EBJActionType_Insure:
            copy->SetBuyInsurance(game->GetIsInsuranceBought());
            break;
        default:
            break;
        }
    }
    Poco::AutoPtr<QVTemplate::server::CQVServerData> data(new QVTemplate::server::CQVServerData());
    data->SetAction(copy);
    data->SetSuc(true);
    data->SetRetryCount(0);
    Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> none;
    if (item->GetHandler())
        item->GetHandler()->OnServerCompleted(0, item->GetOp(), none, data);
}

server::CBJGameActionServerData::CardList CBJConflictResolver::HandsAfter(
    long long pid, long long gameId, const Poco::AutoPtr<CBJGameTransaction>& t) const
{
    // A reply lists every hand of the player after the move. The player's own moves are applied
    // from replies, not from the stream, so the state holds his hands as they were before it,
    // unless a game status applied since (a player who sat down, a run that brought the lost frame
    // with a status after it) holds the move already.
    server::CBJGameActionServerData::CardList hands;
    // Without game info or a known player there is nothing to build on, and the list stays empty.
    Poco::SharedPtr<storage::CBJPlayer> player = m_spGameInfo ? m_spGameInfo->GetPlayer(pid) : nullptr;
    if (!player)
        return hands;
    for (int i = 0; i < player->GetNumOfHands(); ++i)
    {
        Poco::SharedPtr<storage::CBJCards> cards = player->GetCards(i);
        // Cloned because cards are added below, and the live game state must not change with them.
        // A missing hand becomes an empty one, so that list positions still equal hand indexes.
        hands.push_back(cards ? cards->Clone() : Poco::SharedPtr<storage::CBJCards>(new storage::CBJCards()));
    }
    // With a status applied at tid 50, a move with tid 48 is already in the hands and they go back
    // unchanged; a move with tid 51 still has to be added.
    if (gameId == m_llStatusGameId && t->GetTranId() <= m_llStatusTranId)
        return hands;
    CBJTransactionBase::ActionPtr action = t->GetAction();
    const CBJGameAction* move = dynamic_cast<const CBJGameAction*>(action.get());
    if (!move)
        return hands;
    const int hand = move->GetHandIndex();
    Poco::SharedPtr<storage::CBJCards> drawn = move->GetCards();
    // A hand index outside the list or a move without cards leaves the hands as they are.
    if (hand < 0 || hand >= static_cast<int>(hands.size()) || !drawn)
        return hands;
    // For a move other than a split the drawn cards join the hand played: 5 and 6 with a drawn 9
    // become 5, 6, 9.
    if (move->GetTranType() != EBJTransactionType_Split)
    {
        hands[hand]->AddCards(*drawn);
        return hands;
    }
    Poco::SharedPtr<storage::CBJCards> other = move->GetSplitCards();
    // Only a hand of exactly two cards can be divided, and the reads of card 0 and card 1 below
    // rely on it.
    if (!other || hands[hand]->GetSizeOfDeck() != 2)
        return hands;
    // Each card of the pair starts a hand of its own and gets one card drawn for it.
    Poco::SharedPtr<storage::CBJCards> first(new storage::CBJCards());
    Poco::SharedPtr<storage::CBJCards> second(new storage::CBJCards());
    first->AddCard(hands[hand]->GetCard(0));
    first->AddCards(*drawn);
    second->AddCard(hands[hand]->GetCard(1));
    second->AddCards(*other);
    // Splitting 8, 8 with 3 and K drawn turns this hand into 8, 3 and adds 8, K at the end of the
    // list. With two hands before the split, the new one gets index 2, even if hand 0 was split.
    hands[hand] = first;
    hands.push_back(second);
    return hands;
}

// Sends a fresh copy of the request under a new task id, with the same operation and handler, so
// the new reply reaches whoever waited for the first. The check number must have been updated
// beforehand, as Resolve does. Throws if the item is empty or no manager is set.
void CBJConflictResolver::ResendRequest(const ItemPtr& item)
{
    if (item.isNull() || item->GetServerDataAction().isNull())
        throw Poco::NullPointerException("CBJConflictResolver::ResendRequest empty item");
    if (m_spManager.isNull())
        throw Poco::NullPointerException("CBJConflictResolver has no blackjack manager");
    Poco::SharedPtr<server::CBJGameActionServerData> request = item->GetServerDataAction();
    QV_LOG_DEBUG("CBJConflictResolver::ResendRequest for game id %lld pid %lld OP %d with SN %lld",
                 request->GetGameId(), item->GetPid(), item->GetOp(), request->GetSnForCheck());
    Poco::SharedPtr<server::CBJGameActionServerData> copy(new server::CBJGameActionServerData(*request));
    copy->ResetResponseData();
    Poco::AutoPtr<QVTemplate::server::CQVServerData> data(new QVTemplate::server::CQVServerData());
    data->SetAction(copy);
    data->SetRetryCount(5);
    m_spManager->SendServerData(QVTemplate::task::CAbstractTask::GenerateTaskId(), item->GetHandler(), data,
                                item->GetOp());
}

} // namespace transaction
} // namespace blackjack
