/*
 * Turns presses in the reward center into queued popups or a ticket purchase. GetMinigameInfo
 * caches the three games' settings for the user's level, and CheckEnoughTicketToPlayMinigame later
 * compares a cached cost with a freshly fetched ticket count, so the settings have to be loaded
 * before the check can know the real price. OnButtonPressed queues the chosen game's popup when
 * the check passes and otherwise joins the purchase path of the get-ticket button. When a purchase
 * reports back, OnIAPCompleted refreshes the displayed user info.
 */
#include "QVTemplate/controller/minigame/CRewardCenterControllerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/minigame/CMiniGameGoldenGoalPopupControllerAbstract.h"
#include "QVTemplate/controller/minigame/CMiniGameLottoScratchersPopupControllerAbstract.h"
#include "QVTemplate/controller/minigame/CMiniGameLuckySpinPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CMoreGamePopupControllerAbstract.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CMiniGameManager.h"
#include "engine/nodes/Node.h"

namespace QVTemplate { namespace controller {

namespace {

const int kButtonSound = 2;

// The AutoPtr adopts the reference that new created, so pass a freshly built controller and do not
// delete or release it afterwards.
void Queue(CBasePopupController* popup)
{
    CPopupQueueController::GetInstance()->AddPopup(Poco::AutoPtr<CBasePopupController>(popup),
                                                   new storage::CBaseInfo(), true);
}

} // namespace

Poco::AutoPtr<CRewardCenterControllerAbstract> CreateRewardCenterController()
{
    return Poco::AutoPtr<CRewardCenterControllerAbstract>(new CRewardCenterControllerAbstract());
}

// The slots start as default-built games rather than null, so the getters return an object even
// before GetMinigameInfo has run.
CRewardCenterControllerAbstract::CRewardCenterControllerAbstract()
    : m_spMinigame1(new storage::CMiniGame()),
      m_spMinigame2(new storage::CMiniGame()),
      m_spMinigame3(new storage::CMiniGame()),
      m_pViewHandler(nullptr)
{
}

CRewardCenterControllerAbstract::~CRewardCenterControllerAbstract() {}

void CRewardCenterControllerAbstract::OnActionCompleted(int, int, Poco::AutoPtr<storage::CAbstractManagerData>)
{
    QV_LOG_DEBUG("CRewardCenterControllerAbstract::OnActionCompleted");
}

void CRewardCenterControllerAbstract::OnServerCompleted(int, int, Poco::AutoPtr<server::CQVServerCommunicator>,
                                                        Poco::AutoPtr<server::CQVServerData>)
{
    QV_LOG_DEBUG("CRewardCenterControllerAbstract::OnServerCompleted");
}

// GetMinigameInfo does not call this itself: whoever reloads the slots calls it afterwards so that
// the view picks up the new data. Without a handler it does nothing.
void CRewardCenterControllerAbstract::CallViewHandlerUpdate()
{
    if (m_pViewHandler)
        m_pViewHandler->UpdateData();
}

storage::CUserPtr CRewardCenterControllerAbstract::GetCurrentUser()
{
    return manager::CCore::GetInstance()->GetAccountManager()->GetCurrentUserCopy();
}

// Slot numbers run against the game ids: slot 1 takes eMINIGAME_3 and slot 3 takes eMINIGAME_1.
// The switch in CheckEnoughTicketToPlayMinigame and the button cases rely on the same crossing, so
// change them together. With no current user the settings are requested for level 0.
void CRewardCenterControllerAbstract::GetMinigameInfo()
{
    storage::CUserPtr user = GetCurrentUser();
    const int level = user.isNull() ? 0 : user->GetLvl();
    Poco::SharedPtr<manager::CMiniGameManager> games = manager::CCore::GetInstance()->GetMiniGameManager();
    m_spMinigame1 = games->GetMiniGameInfo(storage::CMiniGame::eMINIGAME_3, level);
    m_spMinigame2 = games->GetMiniGameInfo(storage::CMiniGame::eMINIGAME_2, level);
    m_spMinigame3 = games->GetMiniGameInfo(storage::CMiniGame::eMINIGAME_1, level);
}

bool CRewardCenterControllerAbstract::CheckEnoughTicketToPlayMinigame(storage::CMiniGame::EMiniGameId id)
{
    storage::CUserPtr user = GetCurrentUser();
    const int tickets = user.isNull() ? 0 : user->GetTicket();
    QV_LOG_DEBUG("CRewardCenterControllerAbstract::CheckEnoughTicketToPlayMinigame current user get tickets: %d",
                 tickets);
    Poco::SharedPtr<storage::CMiniGame> game;
    switch (id)
    {
    case storage::CMiniGame::eMINIGAME_3:
        game = m_spMinigame1;
        break;
    case storage::CMiniGame::eMINIGAME_2:
        game = m_spMinigame2;
        break;
    case storage::CMiniGame::eMINIGAME_1:
        game = m_spMinigame3;
        break;
    default:
        return false;
    }
    const int cost = game.isNull() ? 0 : game->GetTicket();
    QV_LOG_DEBUG("MiniGame required tickets: %d", cost);
    // One ticket is the minimum even when the cost is 0 or the slot is null: 0 tickets against
    // cost 0 fails, 1 against 0 passes, 3 against 5 fails.
    return tickets >= 1 && tickets >= cost;
}

// Decides by the sender's own tag, not by the tag parameter, and ignores a sender that is not a
// Node. The cases only set buyTicket; the purchase itself starts in one place after the switch.
void CRewardCenterControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node)
        return;
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    iap::CIAPManager::CProductIdListPtr upsell = core->GetIAPManager()->GetIAPUpsellListByType(kTicketUpsellType);
    bool buyTicket = false;
    switch (node->getTag())
    {
    case eREWARDCENTERBTN_GET_TICKET:
        buyTicket = true;
        break;
    case eREWARDCENTERBTN_GAME_1:
        QV_LOG_DEBUG("CRewardCenterLayerAbstract::eREWARDCENTERBTN_GAME_1: LottoScratchers");
        core->PlaySound(kButtonSound, false);
        // Passing the check only queues the popup; no ticket is deducted here.
        if (CheckEnoughTicketToPlayMinigame(storage::CMiniGame::eMINIGAME_3))
            Queue(new CMiniGameLottoScratchersPopupControllerAbstract());
        else
            buyTicket = true;
        break;
    case eREWARDCENTERBTN_GAME_2:
        QV_LOG_DEBUG("CRewardCenterLayerAbstract::eREWARDCENTERBTN_GAME_2: golden goal");
        core->PlaySound(kButtonSound, false);
        if (CheckEnoughTicketToPlayMinigame(storage::CMiniGame::eMINIGAME_2))
            Queue(new CMiniGameGoldenGoalPopupControllerAbstract());
        else
            buyTicket = true;
        break;
    case eREWARDCENTERBTN_GAME_3:
        QV_LOG_DEBUG("CRewardCenterLayerAbstract::eREWARDCENTERBTN_GAME_3: LuckySpin");
        core->PlaySound(kButtonSound, false);
        if (CheckEnoughTicketToPlayMinigame(storage::CMiniGame::eMINIGAME_1))
            Queue(new CMiniGameLuckySpinPopupControllerAbstract());
        else
            buyTicket = true;
        break;
    case eREWARDCENTERBTN_MORE_GAME:
        QV_LOG_DEBUG("CRewardCenterLayerAbstract::eREWARDCENTERBTN_MORE_GAME");
        core->PlaySound(kButtonSound, false);
        Queue(new CMoreGamePopupControllerAbstract());
        break;
    default:
        break;
    }
    if (!buyTicket)
        return;
    QV_LOG_DEBUG("CRewardCenterLayerAbstract::bIsBuyTicket: TRUE");
    // The first product in the list is the one bought. A null or empty list starts no purchase.
    if (!upsell.isNull() && !upsell->empty())
        BuyProduct(upsell->front());
}

// The base class handles the result first. The code is not tested here, so the refresh follows a
// purchase answer whatever its outcome.
void CRewardCenterControllerAbstract::OnIAPCompleted(int code, int operation, task::CAbstractTaskPtr task)
{
    CBaseIAPController::OnIAPCompleted(code, operation, task);
    if (operation == kOperationPurchase)
        UpdateCurrentSenceUserInfo();
}

}} // namespace QVTemplate::controller
