/*
 * Builds the table controller with its helpers, takes them down again, and answers the small
 * questions its moves rest on: whose id this is, whose seat moves, whether a view can be used,
 * what time the server has. Build links the helpers back to this object, and the destructor cuts
 * those links before the members go. The view comes later through SetViewController, so code that
 * shows something asks HasView first.
 */
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/controller/CBJBlackJackControllerPrivate.h"

namespace blackjack
{
namespace controller
{

using namespace manager;

namespace
{

// The own player's id as the log-in stored it; 0 when there is none.
long long StoredPlayerId(const CorePtr& core)
{
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = UserDefault(core);
    long long id = 0;
    if (!store.isNull() && store->GetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, id))
        return id;
    return 0;
}

} // namespace

CBJBlackJackController::CBJBlackJackController() : CBJBlackJackController(Options()) {}

CBJBlackJackController::CBJBlackJackController(const Options& options) : m_options(options)
{
    Build();
}

void CBJBlackJackController::Build()
{
    // Kept from here on: asking for the core takes its lock, which must not nest inside a delivery.
    m_pCore = QVTemplate::manager::CCore::GetExisting();
    const CorePtr& core = m_pCore;
    Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group;
    if (!core.isNull())
        group = core->GetCoreManagerGroup();
    m_pGameInfo = new storage::CBJGameInfo();
    // The stored id is the fallback. With 7 stored and user 9 signed in, the transaction manager
    // gets 9; with neither it gets 0.
    long long ownId = StoredPlayerId(m_pCore);
    if (QVTemplate::storage::CUserPtr me = SignedInUser(m_pCore))
        ownId = me->GetPid();
    m_pTranMgr = new transaction::CBJTransactionManager(ownId, m_options.transactions);
    m_pBlackJackManager = new manager::CBJBlackJackManager(group);
    m_pVirtualPlayer = new virtualPlayer::CBJVirtualPlayer();
    m_pTranMgr->SetTransactionListener(this);
    m_iCurrentGameTranId = 0;
    m_iGameStatusTranId = 0;
    m_iCurrentHand = 0;
    m_iJoinTaskId = 0;
    m_llVirtualJoinTaskId = 0;
    m_llVirtualBetGameId = 0;
    m_llVirtualLeaveShownPid = 0;
    m_iInsuranceCount = 0;
    // Also sets the idle stand count to 3 through a virtual call, which during construction runs
    // this class's version.
    ResetFlags();
    // Kept as a raw pointer, like the idle players' controller below; the destructor gives both
    // back with release().
    m_pVirtualPlayerActionController = new CBJVirtualPlayerActionController();
    m_pVirtualPlayerActionController->SetBlackJackController(this);
    m_pIdlePlayerActionController = new CBJIdlePlayerActionController();
    m_pIdlePlayerActionController->SetBlackJackController(this);
    // Without a core the consumer gets null managers, so the controller can still be built.
    m_pGiftConsumer = new QVTemplate::controller::CGiftConsumer(
        core.isNull() ? Poco::AutoPtr<QVTemplate::manager::CPlayerManager>() : core->GetPlayerManager(),
        core.isNull() ? Poco::SharedPtr<QVTemplate::manager::CGiftManager>() : core->GetGiftManager());
    m_pGiftConsumer->SetHandler(this);
    m_pConflictResolver = new transaction::CBJConflictResolver();
    m_pConflictResolver->SetBlackJackManager(m_pBlackJackManager);
    m_pConflictResolver->SetGameInfo(m_pGameInfo);
    m_pTranMgr->AssignScheduler(m_pConflictResolver);
    // Registered last, so that an app event meets a fully built controller.
    if (CAppHost* host = CAppHost::GetInstance())
        host->AddAppEventListener(this);
}

// Order matters: app events end first, then the stream's listener is cleared before the stream
// stops, so stopping cannot call back into an object being destroyed. The action controllers are
// stopped and unlinked before release(), which drops one reference and need not destroy them.
CBJBlackJackController::~CBJBlackJackController()
{
    if (CAppHost* host = CAppHost::GetInstance())
        host->RemoveAppEventListener(this);
    m_pTranMgr->SetTransactionListener(nullptr);
    m_pTranMgr->StopListeningTransaction();
    m_pVirtualPlayerActionController->StopTakingAction();
    m_pVirtualPlayerActionController->SetBlackJackController(nullptr);
    m_pVirtualPlayerActionController->release();
    m_pIdlePlayerActionController->StopAllAction();
    m_pIdlePlayerActionController->SetBlackJackController(nullptr);
    m_pGiftConsumer->SetHandler(nullptr);
    m_pIdlePlayerActionController->release();
}

// Stops actions and timers but leaves the links and the transaction stream in place until
// destruction or a separate stop.
void CBJBlackJackController::Shutdown()
{
    m_pVirtualPlayerActionController->StopTakingAction();
    m_pIdlePlayerActionController->StopAllAction();
    if (m_pGiftConsumer)
        m_pGiftConsumer->StopTimer();
}

void CBJBlackJackController::UpdateCurrentPlayerInfo()
{
    PlayerPtr own = m_pGameInfo->GetCurrentPlayer();
    QVTemplate::storage::CUserPtr user = SignedInUser(m_pCore);
    if (own.isNull() || user.isNull())
        return;
    // The seat is updated even without a view; showing it is a separate step.
    own->SetChipStock(user->GetChip());
    if (HasView())
        m_pViewController->UpdateCurrentPlayerInfo(own);
}

// Transaction numbers, join task ids and the insurance count are not reset here; Build sets their
// first values.
void CBJBlackJackController::ResetFlags()
{
    m_bRejoinAfterLeave = false;
    m_bSnapshotShown = false;
    m_bOwnPlayerBet = false;
    m_bGameStartScheduled = false;
    m_bNotEnoughChips = false;
    m_bOwnPlayerLeaving = false;
    m_bVirtualPlayerLeaving = false;
    m_bGameStateCleared = false;
    m_bVirtualPlayerJoining = false;
    m_bInsuranceWins = false;
    m_bCallLeaveRoomByIdle60sec = false;
    m_bWaitingWsInit = false;
    m_bLeaveByInvitation = false;
    m_bGiftForTablePopupShown = false;
    m_bJoined = false;
    m_bUserLeaving = false;
    m_iUnansweredOpenings = 0;
    m_llRefusedBetStatusTask = 0;
    m_llRefusedBetGameId = 0;
    m_bAskForBetNextHand = false;
    ResetIdleStandCnt();
}

long long CBJBlackJackController::NewTaskId() const
{
    return QVTemplate::task::CAbstractTask::GenerateTaskId();
}

Poco::Timestamp CBJBlackJackController::ServerNow() const
{
    // The cast gives null when there is no core or it is of another type; the device's current
    // time then stands in for the server's.
    Poco::AutoPtr<QVTemplate::manager::CCoreExt> core = m_pCore.cast<QVTemplate::manager::CCoreExt>();
    if (!core.isNull())
        return core->GetServerTime().timestamp();
    return Poco::Timestamp();
}

void CBJBlackJackController::ReadOwnPlayerId()
{
    const long long id = StoredPlayerId(m_pCore);
    // A missing id leaves the one already in the game info untouched.
    if (id != 0)
        m_pGameInfo->SetCurrentPlayerId(id);
}

bool CBJBlackJackController::IsOwn(long long pid) const
{
    // Zero means no player, so it is ruled out before the comparison. A negative id is still
    // compared here, while IsVirtual refuses it: -5 passes this test but not that one.
    return pid != 0 && m_pGameInfo->IsCurrentPlayer(pid);
}

bool CBJBlackJackController::IsVirtual(long long pid) const
{
    return pid > 0 && m_pGameInfo->IsVirtualPlayer(pid);
}

CBJBlackJackController::PlayerPtr CBJBlackJackController::MoveOwner(bool isVirtual) const
{
    // The result can be null when that seat is empty, so callers check it.
    return isVirtual ? m_pGameInfo->GetVirtualPlayer() : m_pGameInfo->GetCurrentPlayer();
}

bool CBJBlackJackController::HasView() const
{
    // A view that is set but already shut down counts as none.
    return !m_pViewController.isNull() && !m_pViewController->IsShutdown();
}

void CBJBlackJackController::SetViewController(const ui::CBJInGameViewControllerPtr& view)
{
    m_pViewController = view;
    if (m_pViewController.isNull())
    {
        // The action controller is given a raw pointer while this object holds the reference, so
        // removing the view must clear it there too.
        m_pVirtualPlayerActionController->SetInGameViewController(nullptr);
        return;
    }
    m_pViewController->SetParentName("CBJBlackJackController");
    m_pVirtualPlayerActionController->SetInGameViewController(m_pViewController.get());
}

} // namespace controller
} // namespace blackjack
