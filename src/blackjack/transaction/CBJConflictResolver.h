#pragma once

#include "blackjack/transaction/CBJConflictItem.h"
#include "blackjack/transaction/model/CBJGameTransaction.h"
#include "blackjack/transaction/TBJTransactionScheduler.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace blackjack {
namespace manager {
class CBJBlackJackManager;
}
namespace storage {
class CBJGameInfo;
}
namespace transaction {

class CBJGameAction;

// Decides whether an out-of-sync refusal can be sent again with the server's newer sequence
// number: only when the client holds every transaction in between and none is the player's own
// decision. A refusal whose range has not all arrived is kept, the gap asked for at once, and
// resolved again when the stream delivers more. When the range holds the server's record of the
// very request (his bet, or his first decision in the range when it is the refused move), the
// server took it: the handler is given the reply it missed.
// Render thread only.
class CBJConflictResolver
{
public:
    typedef Poco::SharedPtr<CBJConflictItem> ItemPtr;

    CBJConflictResolver();
    virtual ~CBJConflictResolver();

    void SetGameTranScheduler(const Poco::AutoPtr<TBJTransactionScheduler<CBJGameTransaction>>& scheduler);
    virtual void SetBlackJackManager(const Poco::SharedPtr<manager::CBJBlackJackManager>& manager);
    virtual Poco::SharedPtr<manager::CBJBlackJackManager> GetBlackJackManager() const;
    virtual Poco::SharedPtr<manager::CBJBlackJackManager> GetBlackJackManager();
    virtual std::vector<ItemPtr> GetConflictItemList() const;
    virtual std::vector<ItemPtr> GetConflictItemList();

    // How often one request of one hand is sent again before the resolver gives up on it.
    static const int kMaxResends = 5;

    void AddConflictItem(const ItemPtr& item);
    void Resolve();
    // Items kept for a gap that has not arrived yet.
    bool HasHeldItems() const;
    // The kept items waited as long as they may: each leaves the list unresolved, and its request
    // is not sent again.
    std::vector<ItemPtr> GiveUpHeld();
    // The items of the last passes whose range, all held, has nothing of the player: nothing there
    // explains the refusal, nothing is sent again; the caller lets the hand go on.
    std::vector<ItemPtr> TakeUnexplained();
    // The table was left: nothing of it is resolved any more.
    void Clear();
    void ResendRequest(const ItemPtr& item);
    bool IsNonByPassAction(const Poco::AutoPtr<CBJGameTransaction>& t);
    // The table state the replies are applied to: a taken move's reply lists the hands after it.
    void SetGameInfo(const Poco::SharedPtr<storage::CBJGameInfo>& state);
    // The last game status applied to that state: it holds every move of its game up to `tranId`.
    void SetAppliedGameStatus(long long gameId, long long tranId);
    // True when `t` is the player's own record of the move the request asked for: a bet for a bet,
    // a decision of the same kind (and hand) for a decision; one that has answered a refused request
    // already answers no other.
    bool AnswersRequest(const ItemPtr& item, const Poco::AutoPtr<CBJGameTransaction>& t) const;

private:
    // The request was taken by the server: its handler gets a successful reply built from `t`.
    void ReplyTaken(const ItemPtr& item, const Poco::AutoPtr<CBJGameTransaction>& t);
    // The player's hands after the move `t` records (hit, double or split): the hands the state holds
    // before it with the cards it dealt, or the state's hands when a game status applied since holds it.
    server::CBJGameActionServerData::CardList HandsAfter(long long pid, long long gameId,
                                                          const Poco::AutoPtr<CBJGameTransaction>& t) const;
    // `t` answers a refused request; it answers no other.
    void MarkAnswered(long long gameId, const Poco::AutoPtr<CBJGameTransaction>& t);
    // False once the request has been sent again as often as it may in its hand.
    bool CountResend(const ItemPtr& item);

    Poco::AutoPtr<TBJTransactionScheduler<CBJGameTransaction>> m_spGameScheduler;
    Poco::SharedPtr<manager::CBJBlackJackManager> m_spManager;
    Poco::SharedPtr<storage::CBJGameInfo> m_spGameInfo;
    std::vector<ItemPtr> m_vItems;
    std::vector<ItemPtr> m_vUnexplained;
    // Re-sends in the current hand by player, operation and hand index.
    long long m_llResendGameId;
    std::map<std::tuple<long long, int, int>, int> m_mapResends;
    // The transactions of that game that have answered a refused request.
    long long m_llAnsweredGameId;
    std::set<long long> m_setAnswered;
    long long m_llStatusGameId;
    long long m_llStatusTranId;
};

} // namespace transaction
} // namespace blackjack
