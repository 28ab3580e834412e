#pragma once
#include "QVTemplate/controller/IChatroomListener.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/task/IServerHandler.h"
#include "blackjack/controller/IBJBlackJackControllerListener.h"
#include "blackjack/controller/IBJTableActionTarget.h"
#include "blackjack/storage/CBJCard.h"
#include "blackjack/storage/CBJDealer.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/storage/CBJTable.h"
#include "blackjack/storage/EBJDecisionType.h"
#include "blackjack/ui/CBJInGameViewControllerPtr.h"
#include "engine/base/Geometry.h"

#include <Poco/AtomicCounter.h>
#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include <functional>
#include <string>
#include <vector>

namespace QVTemplate
{
namespace controller
{
class CChatroomControllerAbstract;
}
namespace storage
{
class CInGameIdentity;
class CWSGameActionUseGift;
} // namespace storage
} // namespace QVTemplate

namespace blackjack
{
namespace controller
{
class CBJBlackJackController;
}
namespace transaction
{
class CBJTransactionManager;
}
namespace ui
{

class CBJAnimation;
class CBJAnimationQueue;
class CBJInGameScene;
class CBJInGameView;

// The view side of one open table. The table controller reports every event here; each becomes
// steps on the animation queue, played against the view's own copy of the table, so the
// picture never runs ahead of what has been shown. The user's commands, popup answers, chat and
// timers come back through here to the table controller. Render thread only.
class CBJInGameViewController : public QVTemplate::task::IServerHandler,
                                public QVTemplate::controller::IStandardViewEvent,
                                public controller::IBJBlackJackControllerListener,
                                public QVTemplate::controller::IChatroomListener,
                                public controller::IBJAnimationQueue
{
public:
    typedef Poco::SharedPtr<storage::CBJPlayer> PlayerPtr;
    typedef Poco::SharedPtr<storage::CBJCard> CardPtr;
    typedef Poco::SharedPtr<storage::CBJDealer> DealerPtr;
    typedef Poco::AutoPtr<controller::CBJBlackJackController> ControllerPtr;

    static constexpr int kProfileOperation = 21;
    static constexpr int kRejoinGetTableFailed = 3000;
    static constexpr int kRejoinJoinFailed = 3001;

    // Hands the table controller a holder of this object and takes a copy of its table.
    explicit CBJInGameViewController(const ControllerPtr& controller);

    void duplicate();
    void release();
    int referenceCount() const { return m_counter.value(); }

    // Completions and replies (operation 21 profile; 3000/3001 a failed rejoin).
    void OnTaskCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr task) override;
    void OnServerCompleted(int code, int operation,
                           Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<QVTemplate::server::CQVServerData> data) override;
    void OnPopupEvent(std::string popupTag, int button) override;

    virtual void SetGameInfo(const storage::CBJGameInfoPtr& gameInfo);
    virtual storage::CBJGameInfoPtr GetGameInfo() const;
    virtual storage::CBJGameInfoPtr GetGameInfo();
    virtual void SetActivePlayer(const PlayerPtr& player);
    virtual CBJAnimationQueue* GetAnimationQueue() const;
    virtual CBJAnimationQueue* GetAnimationQueue();
    void OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable* action) override;
    void OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin* action) override;
    void OnReceiveChatMessage(const Poco::SharedPtr<QVTemplate::storage::CChatMessageInfo>& message) override;

    // Wiring.
    void SetInGameView(CBJInGameView* view);
    virtual CBJInGameView* GetInGameView();
    PlayerPtr GetActivePlayer() const { return m_spActivePlayer; }
    void PushAction(CBJAnimation* step);
    void PushAnimation(CBJAnimation* step);
    void FlushAllAnimation();
    virtual void Shutdown();
    virtual bool IsShutdown() const { return m_bShutdown; }
    // The holder name the table controller gives its hold (diagnostics only).
    void SetParentName(const char* name) override;
    // A deferred call from the table logic (the virtual player's decision).
    void PushAction(const std::function<void()>& call) override;

    // Table events (each queues its steps unless it says otherwise).
    virtual void UpdateCurrentPlayerInfo(const PlayerPtr& player);
    virtual void NextPlayer(const PlayerPtr& player);
    virtual void NextPlayerPreAction();
    virtual void Stand(const PlayerPtr& player, int hand);
    virtual void Hit(const PlayerPtr& player, const CardPtr& card, int hand);
    virtual void Double(const PlayerPtr& player, const CardPtr& card, int hand);
    virtual void Split(const PlayerPtr& player, const CardPtr& first, const CardPtr& second, int splitHand,
                       int affectedHand);
    virtual void Bet(const PlayerPtr& player, const long long& amount);
    virtual void BuyInsurance(const PlayerPtr& player, const long long& amount);
    virtual void ShowInsuranceResult(const PlayerPtr& player, bool won);
    virtual void ShowInsurancePopup();
    virtual void ShowActionPanel(int buttonBits, int hand, bool checkBoxForm);
    virtual void ShowSetBetPanel();
    // The user holds a bet in the hand on: the question asking him for one goes, if it is open.
    virtual void CloseSetBetQuestion();
    // The table did not take the user's bet: his seat shows no stake and the chips the player
    // record now holds (the server's), after what is already queued.
    virtual void GiveBackBet(const PlayerPtr& player);
    // The user is asked for a bet again, after what is already queued.
    virtual void AskForBetAgain();
    virtual void EnablePanelMask(bool enable);
    virtual void StopTimer(const PlayerPtr& player);
    virtual void StartTimer(const PlayerPtr& player, int seconds);
    virtual void SetPlayerActive(const PlayerPtr& player);
    virtual void ShowDealerFaceDownCard(const CardPtr& card);
    virtual void DealerHit(const DealerPtr& dealer, const CardPtr& card);
    virtual void DealToDealer(const DealerPtr& dealer, const CardPtr& card);
    virtual void DealToPlayer(const PlayerPtr& player, const CardPtr& first, const CardPtr& second);
    virtual void ShowPlayerResult(const PlayerPtr& player, const long long& delta, int hand, bool won);
    virtual void JoinGame(const PlayerPtr& player);
    virtual void LeaveGame(const PlayerPtr& player);
    virtual void UseGift(const PlayerPtr& player, const long long& itemId, int seconds, int animationMode);
    virtual void SendGifts(const PlayerPtr& sender, const std::vector<long long>& receivers,
                           const long long& itemId, int seconds, int animationMode);
    virtual void RemoveGift(const PlayerPtr& player);
    virtual void ShowSnapshot(const storage::CBJGameInfoPtr& gameInfo);
    virtual void StartNewGame(const storage::CBJGameInfoPtr& gameInfo);
    // The stream moves to the next game once every step queued before has played.
    virtual void EndGame(transaction::CBJTransactionManager* manager, const long long& nextGameId);
    virtual void ShowConnectionProblemPopup();
    virtual void RejoinGame();
    virtual void LeaveRoom(bool outOfChips, bool leaveNow);
    virtual void PreOnEnter(const Poco::AutoPtr<storage::CBJRoom>& room,
                            const Poco::SharedPtr<storage::CBJTable>& table);
    // A gift still running when a snapshot arrives is shown again for the time it has left.
    virtual void OnUseGift(Poco::AutoPtr<QVTemplate::storage::CWSGameActionUseGift> useGift,
                           long long playerId,
                           Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity);

    // The deferred halves, run when their steps are reached.
    void BetImpl(PlayerPtr player, long long amount);
    void GiveBackBetImpl(PlayerPtr player);
    void BuyInsuranceImpl(PlayerPtr player, long long amount);
    void ShowInsuranceResultImpl(PlayerPtr player, bool won);
    void JoinGameImpl(PlayerPtr player);
    void LeaveGameImpl(PlayerPtr player);
    void DealToPlayerImpl(PlayerPtr player, CardPtr first, CardPtr second);
    void DealToDealerImpl(DealerPtr dealer, CardPtr card);
    void DealerHitImpl(DealerPtr dealer, CardPtr card);
    void EndGameImpl(Poco::AutoPtr<transaction::CBJTransactionManager> manager, long long nextGameId);
    void ShowActionPanelImpl(int buttonBits, int hand, bool checkBoxForm);
    void NextPlayerPreActionImpl() {}

    // The user's side.
    virtual void OnAction(storage::EBJDecisionType decision, int hand);
    virtual void OnBetAction(long long amount);
    virtual void OnLeaveGame(bool leaveNow);
    virtual void ResetIdleStandCnt();
    virtual void ShowChatroom();
    virtual void ShowGiftPopup();
    virtual void ShowProfilePopup(const long long& pid);
    virtual void OnProgressTimerEnds(PlayerPtr player);
    virtual void RemoveRetryClaimRewardRecord();
    virtual void RemoveRetryClaimRewardRecord(const long long& gambleId, const long long& roomId,
                                              const long long& tableId, const long long& gameId);
    static engine::Point GetCardsLayerDefaultPosition(int seat);
    virtual void PopScene();
    // The scene a rejoin enters (CBJInGameScene::scene()); null when it cannot be made.
    virtual CBJInGameScene* MakeRejoinScene();

    Poco::AutoPtr<QVTemplate::controller::CChatroomControllerAbstract> GetChatroom() const;
    ControllerPtr GetController() const;

protected:
    // Not attached to a table controller (views that stand in for the table).
    CBJInGameViewController();
    ~CBJInGameViewController() override;

private:
    void Register();
    CBJInGameViewControllerPtr Self();
    Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> TableIdentity(bool withOwnPlayer) const;
    void ShowRejoinFailure(int code, const std::string& message);

    Poco::AtomicCounter m_counter;
    CBJInGameView* m_pView;
    storage::CBJGameInfoPtr m_spGameInfo;
    CBJAnimationQueue* m_pAnimationQueue;
    ControllerPtr m_spController;
    Poco::AutoPtr<QVTemplate::controller::CChatroomControllerAbstract> m_spChatroom;
    PlayerPtr m_spActivePlayer;
    engine::Object* m_pPendingScene;
    bool m_bFirstInsuranceResult;
    bool m_bShutdown;
    std::string m_strParentName;
};

} // namespace ui
} // namespace blackjack
