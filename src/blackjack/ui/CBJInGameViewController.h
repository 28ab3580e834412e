#pragma once

#include "blackjack/controller/IBJTableActionTarget.h"
#include "blackjack/storage/CBJCard.h"
#include "blackjack/storage/CBJDealer.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/storage/CBJTable.h"
#include "blackjack/ui/CBJInGameView.h"

#include <Poco/AutoPtr.h>
#include <Poco/RefCountedObject.h>
#include <Poco/SharedPtr.h>

#include <string>
#include <vector>

namespace blackjack {
namespace transaction {
class CBJTransactionManager;
}
namespace ui {

// The table's view controller: every operation queues one animation step of the table view and
// returns at once. This body only keeps the calls' contract; the table view fills it.
class CBJInGameViewController : public Poco::RefCountedObject, public controller::IBJAnimationQueue
{
public:
    typedef Poco::SharedPtr<storage::CBJPlayer> PlayerPtr;
    typedef Poco::SharedPtr<storage::CBJCard> CardPtr;

    CBJInGameViewController() {}

    // IBJAnimationQueue
    void SetParentName(const char* name) override { m_strParentName = name ? name : ""; }
    void PushAction(const std::function<void()>& step) override
    {
        if (step)
            step();
    }
    const std::string& GetParentName() const { return m_strParentName; }

    virtual void PreOnEnter(const Poco::AutoPtr<storage::CBJRoom>& /*room*/,
                            const Poco::SharedPtr<storage::CBJTable>& /*table*/) {}
    virtual void JoinGame(const PlayerPtr& /*player*/) {}
    virtual void ShowSetBetPanel() {}
    virtual void ShowSnapshot(const storage::CBJGameInfoPtr& /*state*/) {}
    virtual void StartNewGame(const storage::CBJGameInfoPtr& /*state*/) {}
    virtual void ShowInsurancePopup() {}
    virtual void ShowActionPanel(int /*allowedActions*/, int /*hand*/, bool /*preSelect*/) {}
    virtual CBJInGameView* GetInGameView() { return nullptr; }
    virtual void NextPlayer(const PlayerPtr& /*player*/) {}
    virtual void NextPlayerPreAction() {}
    virtual void Stand(const PlayerPtr& /*player*/, int /*hand*/) {}
    virtual void Hit(const PlayerPtr& /*player*/, const CardPtr& /*card*/, int /*hand*/) {}
    virtual void Double(const PlayerPtr& /*player*/, const CardPtr& /*card*/, int /*hand*/) {}
    virtual void Split(const PlayerPtr& /*player*/, const CardPtr& /*card*/, const CardPtr& /*splitCard*/,
                       int /*splitHand*/, int /*hand*/) {}
    virtual void BuyInsurance(const PlayerPtr& /*player*/, const long long& /*amount*/) {}
    virtual void Bet(const PlayerPtr& /*player*/, const long long& /*amount*/) {}
    virtual void StopTimer(const PlayerPtr& /*player*/) {}
    virtual void ShowPlayerResult(const PlayerPtr& /*player*/, const long long& /*chips*/, int /*hand*/,
                                  bool /*won*/) {}
    virtual void ShowDealerFaceDownCard(const CardPtr& /*card*/) {}
    virtual void DealerHit(const Poco::SharedPtr<storage::CBJDealer>& /*dealer*/, const CardPtr& /*card*/) {}
    virtual void ShowInsuranceResult(const PlayerPtr& /*player*/, bool /*dealerBlackJack*/) {}
    // When its step has played the stream moves on to the next game.
    virtual void EndGame(transaction::CBJTransactionManager* manager, const long long& nextGameId);
    virtual void LeaveGame(const PlayerPtr& /*player*/) {}
    virtual void SendGifts(const PlayerPtr& /*sender*/, const std::vector<long long>& /*receivers*/,
                           const long long& /*itemId*/, int /*duration*/, int /*animationMode*/) {}
    virtual void EnablePanelMask(bool /*enable*/) {}
    virtual void RejoinGame() {}
    virtual void ShowConnectionProblemPopup() {}
    virtual void LeaveRoom(bool /*notEnoughChips*/, bool /*afterOwnLeave*/) {}
    virtual void Shutdown() { m_bShutdown = true; }
    virtual bool IsShutdown() const { return m_bShutdown; }

protected:
    ~CBJInGameViewController() override {}

private:
    std::string m_strParentName;
    bool m_bShutdown = false;
};

typedef Poco::AutoPtr<CBJInGameViewController> CBJInGameViewControllerPtr;

} // namespace ui
} // namespace blackjack
