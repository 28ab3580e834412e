#pragma once
#include "blackjack/storage/CBJCard.h"
#include "blackjack/storage/CBJDealer.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/CBJBottomLayer.h"
#include "blackjack/ui/widget/CBJBaseLayer.h"
#include "QVTemplate/storage/model/game/CChatMessageInfo.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include <vector>

namespace blackjack
{
namespace controller
{
class CBJBlackJackController;
}
namespace ui
{

// The table view: five seats (0 to 4), the dealer, the bars, the panels and the table's popups.
// Every operation the steps and the view controller call is virtual; this body draws nothing
// yet, so the table runs headless and tests can record what the view is asked to show.
class CBJInGameView : public CBJBaseLayer
{
public:
    typedef Poco::SharedPtr<storage::CBJPlayer> PlayerPtr;
    typedef Poco::SharedPtr<storage::CBJCard> CardPtr;
    typedef Poco::AutoPtr<controller::CBJBlackJackController> ControllerPtr;

    CBJInGameView();
    ~CBJInGameView() override;

    // Takes the table's view controller; the room chooses the table's look.
    virtual bool Init(const CBJInGameViewControllerPtr& controller,
                      const Poco::AutoPtr<storage::CBJRoom>& room);
    using CBJBaseLayer::Init;

    // Seats and players.
    virtual void RefreshPlayerInfo(const PlayerPtr& /*player*/) {}
    virtual void ClearTableInfo(const PlayerPtr& /*player*/) {}
    virtual void ClearPlayerInfo(const PlayerPtr& /*player*/) {}
    virtual void SetPlayerActive(int /*seat*/) {}
    virtual void SetPlayerInActive(int /*seat*/) {}
    virtual void SetAllPlayerInActive() {}
    virtual void StartTimer(int /*seat*/, int /*seconds*/) {}
    virtual void StopTimer(int /*seat*/) {}
    virtual void StopAllTimer() {}
    virtual void ClearAll() {}

    // Bets and cards.
    virtual void Bet(int /*seat*/, const long long& /*amount*/) {}
    virtual void UpdateBetValue(int /*seat*/, long long /*amount*/) {}
    virtual void BuyInsurance(int /*seat*/, const long long& /*amount*/) {}
    virtual void ShowInsuranceResult(int /*seat*/, bool /*won*/) {}
    virtual void Hit(int /*seat*/, const CardPtr& /*card*/, int /*hand*/) {}
    virtual void Double(int /*seat*/, const CardPtr& /*card*/, int /*hand*/) {}
    virtual void Split(int /*seat*/, const CardPtr& /*first*/, const CardPtr& /*second*/, int /*splitHand*/,
                       int /*affectedHand*/)
    {
    }
    virtual void Stand(int /*seat*/, int /*hand*/) {}
    virtual void SetCardValueActive(int /*seat*/, int /*hand*/, bool /*active*/) {}
    virtual void DistributeCardToPlayer(int /*seat*/, const CardPtr& /*first*/, const CardPtr& /*second*/) {}
    virtual void DistributeCardToDealer(const CardPtr& /*card*/) {}
    virtual void DealerHit(const Poco::SharedPtr<storage::CBJDealer>& /*dealer*/, const CardPtr& /*card*/) {}
    virtual void ShowDealerFaceDownCard(const CardPtr& /*card*/) {}
    virtual void WinBet(int /*seat*/, int /*hand*/) {}
    virtual void LoseBet(int /*seat*/, int /*hand*/) {}
    virtual void PushBet(int /*seat*/, int /*hand*/) {}
    virtual void ShowCardsLayerSnapshot(const storage::CBJGameInfoPtr& /*snapshot*/, int /*seat*/) {}
    virtual void ShowDealerLayerSnapshot(const storage::CBJGameInfoPtr& /*snapshot*/) {}
    virtual void UpdateEndGameCardValue() {}

    // Gifts.
    virtual void SendGift(int /*senderSeat*/, const std::vector<int>& /*receiverSeats*/,
                          const long long& /*itemId*/, int /*seconds*/, int /*displayType*/)
    {
    }
    virtual void RemoveGift(int /*seat*/) {}

    // Panels, popups and chat.
    virtual void ShowActionPanel(int /*buttonBits*/, int /*hand*/, bool /*checkBoxForm*/) {}
    virtual void HideActionPanel(bool /*preSelected*/) {}
    virtual void EnablePanelMask(bool /*enable*/) {}
    virtual CBJBottomLayer* GetBottomLayer() { return nullptr; }
    virtual void ShowInsurancePopup() {}
    virtual void ShowConnectionProblemPopup(const ControllerPtr& /*controller*/) {}
    virtual void RejoinGame(const ControllerPtr& /*controller*/) {}
    virtual void
    UpdateChatroomMessage(const Poco::SharedPtr<QVTemplate::storage::CChatMessageInfo>& /*message*/)
    {
    }
};

} // namespace ui
} // namespace blackjack
