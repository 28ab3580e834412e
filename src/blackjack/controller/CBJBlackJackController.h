#pragma once

#include "blackjack/controller/IBJBlackJackControllerListener.h"
#include "blackjack/controller/IBJTableActionTarget.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/transaction/CBJTransactionManager.h"
#include "blackjack/transaction/IBJTransactionListener.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/gift/CGiftConsumer.h"
#include "QVTemplate/controller/gift/CGiftForTablePopupControllerAbstract.h"
#include "QVTemplate/controller/gift/IGiftConsumerHandler.h"
#include "QVTemplate/storage/action/game/CWSGameActionUseGift.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "app/IAppEventListener.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>
#include <Poco/Timestamp.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace QVTemplate
{
namespace storage
{
class CActionGameJoin;
class CCoreManagerGroup;
class CTable;
} // namespace storage
namespace manager
{
class CCore;
class CMessageManager;
} // namespace manager
} // namespace QVTemplate

namespace blackjack
{
namespace manager
{
class CBJBlackJackManager;
}
namespace transaction
{
class CBJConflictItem;
class CBJConflictResolver;
}
namespace virtualPlayer
{
class CBJVirtualPlayer;
class CBJVirtualPlayerDecision;
} // namespace virtualPlayer
namespace controller
{

class CBJIdlePlayerActionController;
class CBJVirtualPlayerActionController;

// Runs one blackjack table on the client: gets a table, opens its socket, joins the game, then
// follows every hand from the ordered transaction stream and the replies to its own requests and
// tells the table's view controller what to show. Render thread only.
class CBJBlackJackController : public QVTemplate::controller::CBaseController,
                               public transaction::IBJTransactionListener,
                               public QVTemplate::controller::IGiftConsumerHandler,
                               public IAppEventListener,
                               public IBJTableActionTarget
{
public:
    typedef Poco::SharedPtr<storage::CBJPlayer> PlayerPtr;
    typedef std::vector<Poco::AutoPtr<transaction::CBJTransactionBase>> TransactionList;

    // How the table's stream is carried; the defaults are the app's (the core's message manager,
    // the Java bridge socket, the in-game manager for missing transactions).
    struct Options
    {
        transaction::CBJTransactionManager::Options transactions;
    };

    CBJBlackJackController();
    explicit CBJBlackJackController(const Options& options);

    void SetViewController(const ui::CBJInGameViewControllerPtr& view);
    // Stops the virtual player's actions and the idle players' timers (the table scene goes).
    void Shutdown();
    // The signed-in user's chips into the user's seat, shown at once.
    void UpdateCurrentPlayerInfo();
    void EnterGame(const Poco::AutoPtr<storage::CBJRoom>& room, storage::ETableMode mode,
                   IBJBlackJackControllerListener* listener, const long long& tableId);
    // A screen that goes away before its reply withdraws itself; it is never called afterwards.
    void WithdrawListener(IBJBlackJackControllerListener* listener);

    virtual storage::CBJGameInfoPtr GetGameInfo() const { return m_pGameInfo; }
    virtual Poco::AutoPtr<transaction::CBJTransactionManager> GetTranMgr() const { return m_pTranMgr; }
    virtual const long long& GetCurrentGameTranId() const { return m_iCurrentGameTranId; }
    void SetCallLeaveRoomByIdle60sec(bool called) override { m_bCallLeaveRoomByIdle60sec = called; }
    virtual void ResetIdleStandCnt() { m_iIdleStandCnt = 3; }
    bool ShouldUpdateGameInfo() const { return m_iCurrentGameTranId > m_iGameStatusTranId; }
    void InitForNewTable(bool armLeaveTimer);
    void ScheduleGameStart(int seconds);
    void StopIdlePlayerTimer();
    void StopIdleTableInsuracnePlayerTimer(const long long& playerId);
    void OnXSellLoadingCompleted() override;
    void StopTransactionManager();

    // Moves; isVirtual sends the move as the virtual player's.
    void SetBet(const long long& amount, bool isVirtual);
    void SetBet(const long long& gameId, const long long& amount, bool isVirtual);
    void Hit(int hand, bool isVirtual) override;
    void Stand(int hand, bool isVirtual) override;
    void Double(int hand, bool isVirtual) override;
    void Split(int hand, bool isVirtual) override;
    void Insurance(bool buy, bool isVirtual);
    void NotifyServerStartGame() override;
    void NotifyServerEndGame() override;
    void IdleAutoStand(int hand);
    void LeaveGame(bool immediately, bool virtualPlayer) override;
    // The user follows an invitation to another table: leave now, then the view shuts down.
    void LeaveGameByInvitation();
    // The user chose to leave (the table's leave question): wherever the stay ends after it, he
    // goes to the lobby as he asked.
    void LeaveGameByUser(bool immediately);
    void LeaveRoomByInvitation();
    void StandIdlePlayer(const long long& playerId) override;
    void RejectInsuranceIdlePlayer(const long long& playerId) override;

    // The hand.
    void StartNewGame();
    void QueueHandForRecovery(long long gameId = 0);
    void InitPlayerTurn();
    bool ShowActionPanelForCurrentPlayer(int hand, bool preSelect);
    void StandPlayer(const long long& tranId, const long long& playerId, int hand);
    void SetDealerAction(const Poco::AutoPtr<transaction::CBJTransactionBase>& tran, bool animate);
    void UpdatePlayerInsuranceResult(bool dealerBlackJack);
    void ShowInsuranceResult(bool dealerBlackJack);
    void CalcGameResult();
    void EndGame(const long long& nextGameId);
    void ClearGameState(bool offerRejoin);
    // Why the table is given up decides what the user is told: nothing, the offer to rejoin after
    // an idle removal, the offer to rejoin after the connection was lost, or (the session is over)
    // nothing of the table's own, the sign-in again taking over.
    enum EStayEnd
    {
        eStayEndQuiet,
        eStayEndIdle,
        eStayEndConnection,
        eStayEndSession,
    };
    void ClearGameState(EStayEnd why);
    // The view's turn timer of a player ran out.
    void PlayerActionTimeout(const PlayerPtr& player);

    // The stream.
    void SetGameTransactions(const TransactionList& list, bool queued);
    void SetGameTransaction(const Poco::AutoPtr<transaction::CBJTransactionBase>& tran, bool animate);
    void SetGameAction(const std::vector<Poco::AutoPtr<transaction::CBJGameTransaction>>& list, bool queued);
    void ApplyGameStatus(const Poco::SharedPtr<transaction::CBJGameStatus>& status, long long statusTranId,
                         const std::map<long long, int>& leaves);
    void SetPlayerAction(const Poco::AutoPtr<transaction::CBJTransactionBase>& tran, bool animate);
    static int GetGameStageByGameTransType(transaction::EBJTransactionType type);

    // One hand against the dealer's hand: chips returned (stake included), experience and the outcome.
    static bool CalculateReward(long long& chips, int& exp, bool& win, bool& push, bool& natural,
                                const Poco::SharedPtr<storage::CBJCards>& dealerHand,
                                const Poco::SharedPtr<storage::CBJCards>& playerHand, const long long& bet);
    // Every hand of the player against the dealer's hand by that rule, totalled; told of each hand
    // settled (index, hand, chips, won) when asked.
    struct HandsResult
    {
        long long chips = 0, biggest = 0;
        int exp = 0, wins = 0, pushes = 0, losses = 0, naturals = 0;
    };
    typedef std::function<void(int, const Poco::SharedPtr<storage::CBJCards>&, long long, bool)> HandSettled;
    static HandsResult SettleHands(const PlayerPtr& player, const Poco::SharedPtr<storage::CBJCards>& dealerHand,
                                   const HandSettled& settled = HandSettled());
    // The win patterns of the player's hands this game, in the table's order; {-1} when none.
    static std::vector<int> CalculateWinPattern(const PlayerPtr& player,
                                                const Poco::SharedPtr<storage::CBJDealer>& dealer);
    void PostToFacebook(const std::string& title, const std::string& subtitle, const std::string& description,
                        const std::string& picture);

    // IGiftConsumerHandler: the panels are masked while a gift plays; the view shows each gift on
    // its receiver's seat until it is consumed.
    void OnPreGiftUse() override;
    void OnGiftUse(const Poco::SharedPtr<QVTemplate::storage::CConsumedGift>& gift) override;
    void OnPostGiftUse() override;
    void OnGiftConsumed(const Poco::SharedPtr<QVTemplate::storage::CConsumedGift>& gift) override;
    // A gift used at this table (from the stream, or started elsewhere with the table's identity)
    // goes to the gift consumer.
    virtual void UseGift(Poco::AutoPtr<QVTemplate::storage::CWSGameActionUseGift> useGift, long long playerId,
                         Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity);
    // After every game status: the gift consumer knows the user's and the virtual player's seats.
    void UpdateGiftConsumerPlayers();
    // The user's own gift use answered: the number its transaction took, which the reply wrote to
    // his seat, is what his next request carries, and the stream owes that transaction.
    void TakeGiftUseNumber();
    // After a won hand, once a table: a gift for everyone at the table suggested by how much the
    // user won against the room's minimum bet; false when none is offered.
    bool ShowGiftForTablePopup();

    // IAppEventListener: delivery waits while the app is in the background.
    void OnAppWillEnterForeground() override;
    void OnAppDidEnterBackground() override;

    // CBaseController
    void OnServerCompleted(int code, int operation,
                           Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<QVTemplate::server::CQVServerData> data) override;

    // IBJTransactionListener
    void OnTableActionMsgReceived(transaction::CBJTransactionManager*,
                                  const std::vector<Poco::AutoPtr<transaction::CBJTableTransaction>>&,
                                  bool) override
    {
    }
    void OnTableTransactionReceived(transaction::CBJTransactionManager*, const TransactionList&,
                                    bool) override
    {
    }
    void OnGameActionMsgReceived(transaction::CBJTransactionManager* manager,
                                 const std::vector<Poco::AutoPtr<transaction::CBJGameTransaction>>& run,
                                 bool queued) override;
    void OnGameTransactionReceived(transaction::CBJTransactionManager* manager, const TransactionList& list,
                                   bool queued) override;
    void OnPlayerActionMsgReceived(transaction::CBJTransactionManager* manager,
                                   const std::vector<Poco::AutoPtr<transaction::CBJPlayerTransaction>>& run,
                                   bool queued) override;
    void OnTransactionConnectionFailed(transaction::CBJTransactionManager* manager, int error) override;
    void OnTransactionConnectionEstablised(transaction::CBJTransactionManager* manager) override;
    void OnTransactionConnectionInitialized(transaction::CBJTransactionManager* manager) override;
    void OnTransactionRetryFailed(transaction::CBJTransactionManager* manager) override;

    CBJIdlePlayerActionController* GetIdlePlayerActionController() const
    {
        return m_pIdlePlayerActionController;
    }
    // The virtual player's last decision and the controller that plays it.
    Poco::AutoPtr<virtualPlayer::CBJVirtualPlayerDecision> GetVirtualPlayerDecision() const;
    CBJVirtualPlayerActionController* GetVirtualPlayerActionController() const
    {
        return m_pVirtualPlayerActionController;
    }
    int GetIdleStandCnt() const { return m_iIdleStandCnt; }
    int GetInsuranceCount() const { return m_iInsuranceCount; }
    bool IsOwnPlayerBet() const { return m_bOwnPlayerBet; }
    // The table's first status has been shown: who sits where and what the hand holds are known.
    bool IsSnapshotShown() const { return m_bSnapshotShown; }
    Poco::SharedPtr<QVTemplate::controller::CGiftConsumer> GetGiftConsumer() const { return m_pGiftConsumer; }
    // The gift-for-table popup while it is open at this table.
    void SetGiftForTablePopupController(
        const Poco::AutoPtr<QVTemplate::controller::CGiftForTablePopupControllerAbstract>& popup)
    {
        m_pGiftForTablePopupController = popup;
    }

protected:
    ~CBJBlackJackController() override;

private:
    void ResetFlags();
    void Build();
    long long NewTaskId() const;
    Poco::Timestamp ServerNow() const;
    void ReadOwnPlayerId();
    bool IsOwn(long long pid) const;
    bool IsVirtual(long long pid) const;
    PlayerPtr MoveOwner(bool isVirtual) const;
    bool HasView() const;
    void StopVirtualPlayerTimer(bool isVirtual);
    void NextStage(int stage);
    void CountInsuranceAnswer();
    void ApplyOwnMoveReply(int operation, const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data);
    // Ignores, repairs, resends or gives the table up, by the server's error code.
    void OnServerError(int operation, Poco::AutoPtr<QVTemplate::server::CQVServerData> data);
    void GiveBackFailedBet(const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data);
    // The table would not take the user's bet (the hand past betting, a stake above what the
    // server holds for him): true when the refusal is handled here. The table's status is read to
    // learn what it holds for him before anything is shown.
    bool OnOwnBetRefused(const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data);
    // That status: the server's chips for the user, the bet given back and asked for again.
    void OnRefusedBetStatus(int code, const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data);
    // Asks the user for a bet again, and the minute without one counts again.
    void AskForBetAgain();
    // The user's bet is in: the hand's start is scheduled from its start time, unless it is.
    void ScheduleStartAfterBet(const Poco::Timestamp& replied);
    void ResolveHeldConflicts();
    // After the resolver's pass: a refusal that nothing explains lets the hand go on now; one kept
    // for transactions that do not come waits a bounded time, then it is left unresolved and the
    // hand goes on: the bet panel or the move's panel is back.
    void AfterConflictsResolved();
    void OnHeldConflictsWaitedOut();
    void GoOnAfterUnresolved(const Poco::SharedPtr<transaction::CBJConflictItem>& item);
    void OnGetTableReply(int code,
                         const Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator>& communicator,
                         const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data);
    void OnJoinReply(int code, const Poco::AutoPtr<QVTemplate::server::CQVServerCommunicator>& communicator,
                     const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data);
    void ApplyOwnPlayerAction(const Poco::AutoPtr<transaction::CBJTransactionBase>& tran);
    void ApplyVirtualPlayerAction(const Poco::AutoPtr<transaction::CBJTransactionBase>& tran);
    void OtherPlayerLeaves(const Poco::AutoPtr<transaction::CBJTransactionBase>& tran,
                           const PlayerPtr& player);
    void FinishHandAfterMove(const PlayerPtr& player, bool isVirtual, int hand, bool finished);
    // A game status applied since the move `tranId` of `gameId` holds it already.
    bool HeldByAppliedStatus(long long gameId, long long tranId) const;
    Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> TableIdentity(const PlayerPtr& player) const;

    // The virtual player, seated where the user would play alone (lobby tables only) and played
    // from this client.
    void CreateVirtualPlayer();
    void ShowVirtualPlayerLeft(const PlayerPtr& player);
    // At once over the table, with the level's rewards.
    void ShowLevelUp(int level);
    void DeleteVirtualPlayer(bool immediately);
    void VirtualPlayerSetBet();
    void VirtualPlayerBuyInsurence();
    // The view has been told whose turn it is; state 2 or 3 (more than two hands).
    void VirtualPlayerDoCardAction(int hand, int state);
    // Other players who leave the insurance question unanswered are declined for after 25 s.
    void StartIdlePlayerRejectInsuranceTimer();
    // Viewers who sit the hand out get their idle mark; GetIdlePlayerLeaveGameList those over 10 s.
    void UpdateStartGameWaitingList();
    std::vector<long long> GetIdlePlayerLeaveGameList() const;
    void CalcAndClaimReward(const PlayerPtr& player, bool claim);
    void ClaimReward(bool won, const long long& chips, int exp, const long long& playerId, const long long& sn);
    void UpdateStat(int hands, int naturals, int wins, int losses, int pushes, const long long& chips,
                    const long long& biggest, const std::vector<int>& patterns);
    void PlayerClaimReward(const long long& tranId, const long long& playerId, int level,
                           const long long& chipDelta, int expDelta);
    // afterOwnLeave: the user's own immediate leave, which goes through the cross-sell overlay.
    void LeaveRoom(bool afterOwnLeave);
    void OnLeaveReply(int code, const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data);
    // The own join sent again once the table socket came back.
    void OnRepeatJoinReply(int code, const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data,
                           const Poco::SharedPtr<QVTemplate::storage::CActionGameJoin>& action);
    void ApplyOwnJoin(const Poco::SharedPtr<QVTemplate::storage::CActionGameJoin>& action);
    // The table socket is lost for good: a seated user is shown the connection problem, an entry
    // still under way fails once, its screen told.
    void TableSocketLost();
    // The first status at the table shows the user a stake in the hand on: it is his hand.
    void TakeUpOwnStake();
    // The status asked for after a join into a seat the server already held for the user.
    void OnGameStatusReply(int code, const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data);

    // Plain flags first, as the table keeps them.
    bool m_bRejoinAfterLeave;
    bool m_bSnapshotShown;
    int m_iIdleStandCnt;
    bool m_bOwnPlayerBet;
    bool m_bGameStartScheduled;
    bool m_bNotEnoughChips;
    bool m_bOwnPlayerLeaving;
    bool m_bVirtualPlayerLeaving;
    bool m_bGameStateCleared;
    bool m_bVirtualPlayerJoining;
    bool m_bInsuranceWins;
    bool m_bCallLeaveRoomByIdle60sec;
    bool m_bWaitingWsInit;
    bool m_bLeaveByInvitation;
    bool m_bGiftForTablePopupShown;
    bool m_bJoined = false;      // the own join applied at this table
    bool m_bUserLeaving = false; // the user answered the leave question
    // Opening exchanges the table socket began again without the table answering the last one
    // (it closed it and the socket reopened); reset by an answer.
    int m_iUnansweredOpenings = 0;
    // The status asked after a refused bet (0: none on its way), the game of that bet, and
    // whether the user is to be asked for a bet when the next hand opens for bets.
    long long m_llRefusedBetStatusTask = 0;
    long long m_llRefusedBetGameId = 0;
    bool m_bAskForBetNextHand = false;
    int m_iInsuranceCount;
    ui::CBJInGameViewControllerPtr m_pViewController;
    storage::CBJGameInfoPtr m_pGameInfo;
    Poco::AutoPtr<transaction::CBJTransactionManager> m_pTranMgr;
    Poco::SharedPtr<manager::CBJBlackJackManager> m_pBlackJackManager;
    long long m_iCurrentGameTranId;
    long long m_iGameStatusTranId;
    long long m_llGameStatusGameId = 0; // the game of that status
    int m_iCurrentHand;
    Poco::SharedPtr<QVTemplate::storage::CTable> m_pTable;
    std::string m_strToken;
    long long m_iJoinTaskId;
    long long m_llVirtualJoinTaskId;
    long long m_llVirtualBetGameId; // the game the virtual player last bet in
    long long m_llVirtualLeaveShownPid; // the virtual player whose leave the view was told
    Poco::SharedPtr<QVTemplate::controller::CGiftConsumer> m_pGiftConsumer;
    std::map<long long, PlayerPtr> m_mapGameStatusPlayers;
    Poco::SharedPtr<transaction::CBJConflictResolver> m_pConflictResolver;
    Poco::AutoPtr<QVTemplate::controller::CGiftForTablePopupControllerAbstract> m_pGiftForTablePopupController;
    std::map<long long, IBJBlackJackControllerListener*> m_mapListeners;
    Poco::SharedPtr<virtualPlayer::CBJVirtualPlayer> m_pVirtualPlayer;
    Poco::AutoPtr<virtualPlayer::CBJVirtualPlayerDecision> m_pVirtualPlayerDecision;
    CBJVirtualPlayerActionController* m_pVirtualPlayerActionController;
    CBJIdlePlayerActionController* m_pIdlePlayerActionController;

    Options m_options;
    Poco::AutoPtr<QVTemplate::manager::CCore> m_pCore;
    // Resends of "not idle yet" answers this hand, by the player asked about.
    std::map<long long, int> m_mapNotIdleResends;
    // The user's gift use on its way: the hand it was sent in and his seat's number then.
    long long m_llGiftUseGameId = 0;
    long long m_llGiftUseSn = -1;
};

typedef Poco::AutoPtr<CBJBlackJackController> CBJBlackJackControllerPtr;

} // namespace controller
} // namespace blackjack
