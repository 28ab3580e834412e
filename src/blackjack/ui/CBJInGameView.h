#pragma once
#include "blackjack/storage/CBJCard.h"
#include "blackjack/storage/CBJDealer.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/CBJBottomLayer.h"
#include "blackjack/ui/widget/CBJBaseLayer.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/game/CChatMessageInfo.h"
#include "QVTemplate/task/ITaskHandler.h"
#include "app/IAppEventListener.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include <string>
#include <vector>

namespace engine
{
class Label;
class Layer;
class MenuItemImage;
class Node;
} // namespace engine
namespace QVTemplate
{
namespace manager
{
class CMessageManager;
}
namespace ui
{
class CLabel;
}
} // namespace QVTemplate

namespace blackjack
{
namespace controller
{
class CBJBlackJackController;
}
namespace ui
{
class CBJButtonBlocker;
class CBJCardsLayer;
class CBJDealerLayer;
class CBJHeaderLayer;
class CBJPlayerLayer;
class CBJTableLayer;

// The table view: five seats (0 to 4), the dealer, the bars, the panels and the table's popups.
// Every operation the steps and the view controller call is virtual, so tests can record what
// the view is asked to show. The layout gives per seat the chip, cards and gift anchors the
// flights aim at and the bet label.
class CBJInGameView : public CBJBaseLayer,
                      public QVTemplate::controller::IStandardViewEvent,
                      public IAppEventListener,
                      public QVTemplate::task::ITaskHandler
{
public:
    typedef Poco::SharedPtr<storage::CBJPlayer> PlayerPtr;
    typedef Poco::SharedPtr<storage::CBJCard> CardPtr;
    typedef Poco::AutoPtr<controller::CBJBlackJackController> ControllerPtr;

    static const int kSeatCount = 5;
    static const char* const kCCBPath;
    static const char* const kMaskCCBPath;
    static const char* const kInsurancePopupTag;
    static const char* const kSetBetPopupTag;
    // The foreground's deferred flush of the animation queue.
    static const int kFlushAnimationOperation = 3015;

    CBJInGameView();
    ~CBJInGameView() override;

    // Takes the table's view controller; the room chooses the table's look.
    virtual bool Init(const CBJInGameViewControllerPtr& controller,
                      const Poco::AutoPtr<storage::CBJRoom>& room);
    using CBJBaseLayer::Init;

    // Seats and players.
    virtual void RefreshPlayerInfo(const PlayerPtr& player);
    // Empties the player's bet label.
    virtual void ClearTableInfo(const PlayerPtr& player);
    // The table plate refreshed and every bet label empty.
    virtual void ClearTableInfo();
    // Empties the player's seat and his hands.
    virtual void ClearPlayerInfo(const PlayerPtr& player);
    // The player's seat layer, null for a position outside the table.
    virtual CBJPlayerLayer* GetPlayerLayer(const PlayerPtr& player);
    // Exactly that seat is the active one.
    virtual void SetPlayerActive(int seat);
    virtual void SetPlayerInActive(int seat);
    virtual void SetAllPlayerInActive();
    virtual void StartTimer(int seat, int seconds);
    virtual void StopTimer(int seat);
    virtual void StopAllTimer();
    // Every seat layer reset.
    virtual void ClearPlayerInfo();
    virtual void ClearAll();

    // Bets and cards.
    // The seat's bet label shows the amount (zero included).
    virtual void Bet(int seat, const long long& amount);
    // The seat's bet label shows the amount; zero empties it.
    virtual void UpdateBetValue(int seat, long long amount);
    virtual void DoubleBet(int seat, int hand);
    virtual void BuyInsurance(int seat, const long long& amount);
    virtual void ShowInsuranceResult(int seat, bool won);
    virtual void Hit(int seat, const CardPtr& card, int hand);
    virtual void Double(int seat, const CardPtr& card, int hand);
    // The first card goes to the hand that was split (oldHand), the second to the new hand.
    virtual void Split(int seat, const CardPtr& first, const CardPtr& second, int newHand, int oldHand);
    virtual void Stand(int seat, int hand);
    virtual void SetCardValueActive(int seat, int hand, bool active);
    virtual void StopAnimateCardValue(int seat, int hand);
    virtual void StopAnimateAllCardValue(int seat);
    // Both cards to hand 0, the first first.
    virtual void DistributeCardToPlayer(int seat, const CardPtr& first, const CardPtr& second);
    // The face-down hole card, then the up card.
    virtual void DistributeCardToDealer(const CardPtr& card);
    virtual void DealerHit(const Poco::SharedPtr<storage::CBJDealer>& dealer, const CardPtr& card);
    virtual void ShowDealerFaceDownCard(const CardPtr& card);
    virtual void WinBet(int seat, int hand);
    virtual void LoseBet(int seat, int hand);
    virtual void PushBet(int seat, int hand);
    virtual void ShowCardsLayerSnapshot(const storage::CBJGameInfoPtr& snapshot, int seat);
    virtual void ShowDealerLayerSnapshot(const storage::CBJGameInfoPtr& snapshot);
    // Every hand and the dealer's cards gone.
    virtual void CleanAllDeck();
    // Queues the end-of-hand step that marks the user's hands tying with the dealer.
    virtual void UpdateEndGameCardValue();

    // Gifts.
    static const int kGiftTagBase = 1000;
    // One gift sprite per receiver flies from the sender's gift anchor, all together; mode 1
    // plays its frames forever, mode 2 once over the gift's seconds.
    virtual void SendGift(int senderSeat, const std::vector<int>& receiverSeats, const long long& itemId,
                          int seconds, int displayType);
    virtual void RemoveGift(int seat);

    // Panels, popups and chat.
    // The bottom bar's action panel with the buttons of the mask, and hiding it.
    virtual void ShowActionPanel(int buttonBits, int hand, bool checkBoxForm);
    virtual void HideActionPanel(bool preSelected);
    // Shows or hides the blocker over the panels.
    virtual void EnablePanelMask(bool enable);
    // Yes buys, No (counting down from 9 seconds) declines.
    virtual void ShowInsurancePopup();
    // Both stop the table's transactions and ask whether to rejoin; the view controller answers.
    virtual void ShowConnectionProblemPopup(const ControllerPtr& controller);
    virtual void RejoinGame(const ControllerPtr& controller);
    // Closes the table's own questions still open (set bet, insurance, leave, an earlier rejoin
    // offer): once the table is given up none of them applies, and none stays under what follows.
    virtual void CloseTableQuestions();
    // The user holds a bet in the hand on: the "Set Bet" question, when it is open, goes until he
    // can bet again.
    virtual void CloseSetBetQuestion();
    // The table is known and the user has no bet in its hand: the question that waited for it.
    virtual void AskForBetIfWaiting();
    // The table did not take the user's bet: the "Set Bet" question again (it waits while the
    // user cannot bet).
    virtual void AskForBetAgain();
    // Seated with fewer chips than the room's minimum bet: the chip store opens, true; the bet
    // panel has nothing to offer him.
    bool OpenStoreIfOutOfChips();
    virtual void ShowSetBetPopup(float delta);
    // The bottom bar's bet panel with its maximum brought up to date.
    virtual void ShowChangeBetPanel();
    // The header bar shows the table's latest chat line.
    virtual void UpdateChatroomMessage(const Poco::SharedPtr<QVTemplate::storage::CChatMessageInfo>& message);

    // Anchors in world space; a seat outside 0 to 4 or a missing node gives the zero point
    // converted the same way.
    virtual engine::Point GetDefaultChipBetNodePosition(int seat);
    virtual engine::Point GetDefaultCardsLayerPosition(int seat);
    virtual engine::Point GetDefaulPlayerGiftPosition(int seat);
    virtual engine::Point GetDefaultDealerChipPosition();

    virtual CBJHeaderLayer* GetHeaderLayer() const { return m_pHeaderLayer; }
    virtual CBJHeaderLayer* GetHeaderLayer() { return m_pHeaderLayer; }
    virtual CBJBottomLayer* GetBottomLayer() const { return m_pBottomLayer; }
    virtual CBJBottomLayer* GetBottomLayer() { return m_pBottomLayer; }
    virtual CBJDealerLayer* GetDealerLayer() const { return m_pDealerLayer; }
    virtual CBJDealerLayer* GetDealerLayer() { return m_pDealerLayer; }
    virtual std::vector<CBJCardsLayer*> GetCardsLayerList() const { return m_vCardsLayerList; }
    virtual std::vector<CBJCardsLayer*> GetCardsLayerList() { return m_vCardsLayerList; }
    virtual QVTemplate::ui::CLabel* GetChangeBetAmountLabel() const { return m_pChangeBetAmountLabel; }
    virtual QVTemplate::ui::CLabel* GetChangeBetAmountLabel() { return m_pChangeBetAmountLabel; }
    virtual void SetGameInfo(const storage::CBJGameInfoPtr& gameInfo) { m_spGameInfo = gameInfo; }

    void onEnter() override;
    void OnPopupEvent(std::string popupTag, int button) override;
    void OnAppWillEnterForeground() override;
    void OnAppDidEnterBackground() override;
    void OnTaskCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr task) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    virtual void OnChangeBetButtonPressed(engine::Object* sender, unsigned int tag);

    // Read-only views for the table's own tests and tools.
    engine::Label* GetBetLabel(int seat) const;
    CBJButtonBlocker* GetPanelMask() const { return m_pPanelMask; }
    engine::MenuItemImage* GetChangeBetButton() const { return m_pChangeBetButton; }
    engine::Layer* GetChangeBetLayer() const { return m_pChangeBetLayer; }
    CBJTableLayer* GetTableLayer() const { return m_pTableLayer; }
    const std::vector<CBJPlayerLayer*>& GetPlayerLayerList() const { return m_vPlayerLayerList; }

protected:
    virtual void InitLayerVectorList();
    CBJCardsLayer* CardsLayerAt(int seat) const;
    CBJPlayerLayer* PlayerLayerAt(int seat) const;
    engine::Point AnchorPosition(const std::vector<engine::Node*>& anchors, int seat);
    void ShowRejoinQuestion(const ControllerPtr& controller, const std::string& title,
                            const std::string& message);
    // The table's questions left open, those of one tag when it is not empty.
    void CloseQuestions(const std::string& tag);

    bool m_bLayerListsBuilt;
    storage::CBJGameInfoPtr m_spGameInfo;
    engine::MenuItemImage* m_pChangeBetButton;
    engine::Layer* m_pChangeBetLayer;
    engine::Label* m_pPlayerBet[kSeatCount];
    std::vector<engine::Label*> m_vBetLabelList;
    QVTemplate::ui::CLabel* m_pChangeBetAmountLabel;
    CBJTableLayer* m_pTableLayer;
    CBJPlayerLayer* m_pPlayerLayer[kSeatCount];
    std::vector<CBJPlayerLayer*> m_vPlayerLayerList;
    engine::Node* m_pChipBet[kSeatCount];
    std::vector<engine::Node*> m_vChipBetNodeList;
    engine::Node* m_pCardsLayerNode[kSeatCount];
    std::vector<engine::Node*> m_vCardsLayerNodeList;
    engine::Node* m_pPlayerGiftNode[kSeatCount];
    std::vector<engine::Node*> m_vPlayerGiftNodeList;
    engine::Node* m_pDealerChipNode;
    CBJHeaderLayer* m_pHeaderLayer; // a child, z-order 1
    CBJBottomLayer* m_pBottomLayer; // a child, z-order 1
    CBJDealerLayer* m_pDealerLayer; // a child
    CBJButtonBlocker* m_pPanelMask;
    std::vector<CBJCardsLayer*> m_vCardsLayerList; // children, one per seat
    Poco::AutoPtr<storage::CBJRoom> m_spRoom;
    // The "Set Bet" question of the entry waits for the table's first status and for a hand the
    // user can bet in.
    bool m_bSetBetQuestionWaits = false;
    // The registry the view joined, left again in the destructor.
    Poco::SharedPtr<QVTemplate::manager::CMessageManager> m_spMessages;
};

} // namespace ui
} // namespace blackjack
