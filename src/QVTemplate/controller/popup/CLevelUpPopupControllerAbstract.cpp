/*
 * Shows the level-up popup with its rewards and offers three mini games from it. Both constructors
 * end in Start, which fills in empty game records and posts the Facebook feed; Run then shows the
 * view and loads the real records for the user's level. A game button compares the user's tickets
 * with the loaded price and either queues the game's popup and closes this one, or starts a
 * purchase of the first ticket offer. Run also updates the rate-game status on certain levels.
 */
#include "QVTemplate/controller/popup/CLevelUpPopupControllerAbstract.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/minigame/CMiniGameGoldenGoalPopupControllerAbstract.h"
#include "QVTemplate/controller/minigame/CMiniGameLottoScratchersPopupControllerAbstract.h"
#include "QVTemplate/controller/minigame/CMiniGameLuckySpinPopupControllerAbstract.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/manager/CMiniGameManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/storage/model/user/CLevel.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "app/Config.h"

namespace QVTemplate { namespace controller {

namespace {

const int kButtonSound = 2;
// Rate-game statuses: 1 and 2 have the lobby show the prompt, 3 and 4 are the user's answer.
const int kRateStatusFirst = 1;
const int kRateStatusAgain = 2;
const int kRateStatusRated = 3;
const int kRateStatusNever = 4;

std::string Format(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    // Text beyond 511 characters is cut off, as the last byte of the buffer is for the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Gives a copy of the current user, which callers here check for null.
storage::CUserPtr CurrentUser()
{
    return manager::CCore::GetInstance()->GetAccountManager()->GetCurrentUserCopy();
}

} // namespace

// Takes chips before gold, while the members list gold first. All are ints, so a swapped call
// would still compile.
CLevelUpPopupControllerAbstract::CLevelUpPopupControllerAbstract(int level, int chips, int gold, int tickets)
    : m_iLevel(level), m_iRewardGold(gold), m_iRewardChips(chips), m_iRewardTickets(tickets)
{
    Start();
}

CLevelUpPopupControllerAbstract::CLevelUpPopupControllerAbstract(int level)
    : m_iLevel(level), m_iRewardGold(0), m_iRewardChips(0), m_iRewardTickets(0)
{
    // The rewards come from the level table; a level missing there keeps all three at 0.
    Poco::SharedPtr<storage::CLevel> reward = manager::CCore::GetInstance()->GetGameInfoManager()->GetLevelByLvl(level);
    if (!reward.isNull())
    {
        m_iRewardChips = reward->GetRewardChip();
        m_iRewardGold = reward->GetRewardGold();
        m_iRewardTickets = reward->GetRewardTicket();
    }
    Start();
}

CLevelUpPopupControllerAbstract::~CLevelUpPopupControllerAbstract() {}

// Needs m_iLevel to be set, as the feed text uses it. Since it runs during construction, the feed
// goes out even if Run is never called or fails.
void CLevelUpPopupControllerAbstract::Start()
{
    m_spLottoScratchersGame = new storage::CMiniGame();
    m_spGoldenGoalGame = new storage::CMiniGame();
    m_spLuckySpinGame = new storage::CMiniGame();
    PostFacebookFeed();
}

bool CLevelUpPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                          const Poco::AutoPtr<storage::CBaseInfo>&)
{
    QV_LOG_DEBUG("CLevelUpPopupControllerAbstract:: Run");
    ui::CLevelUpPopupAbstract* view =
        ui::CLevelUpPopupAbstract::s_fpCreateLevelUpPopup(m_iLevel, m_iRewardChips, m_iRewardGold, m_iRewardTickets);
    if (!m_popup.Attach(view, popupId, scene))
        return false;
    view->SetStardardViewEventListener(this);
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    // The prices of the user's level, before a button can be pressed: with the empty records
    // every game would cost nothing and one ticket would always do.
    GetMinigameInfo();
    // Level 3 writes the first status, and later multiples of 3 such as 6 or 9 write the second.
    // An answer already given makes the check fail, so it isn't overwritten.
    if (IsShowRateGamePopup())
        manager::CCore::GetInstance()->GetPlayerManager()->UpdateRateGameStatus(m_iLevel == 3 ? kRateStatusFirst
                                                                                             : kRateStatusAgain);
    return true;
}

void CLevelUpPopupControllerAbstract::GetMinigameInfo()
{
    storage::CUserPtr user = CurrentUser();
    // Prices follow the level in the user's record, not m_iLevel, and level 0 is asked for when
    // there is no user.
    const int level = user.isNull() ? 0 : user->GetLvl();
    Poco::SharedPtr<manager::CMiniGameManager> games = manager::CCore::GetInstance()->GetMiniGameManager();
    m_spLottoScratchersGame = games->GetMiniGameInfo(storage::CMiniGame::eMINIGAME_3, level);
    m_spGoldenGoalGame = games->GetMiniGameInfo(storage::CMiniGame::eMINIGAME_2, level);
    m_spLuckySpinGame = games->GetMiniGameInfo(storage::CMiniGame::eMINIGAME_1, level);
}

// Must pair ids and records as GetMinigameInfo does. An unknown id gives a null pointer, which the
// ticket check takes as not playable.
Poco::SharedPtr<storage::CMiniGame> CLevelUpPopupControllerAbstract::GetMiniGame(storage::CMiniGame::EMiniGameId id) const
{
    switch (id)
    {
    case storage::CMiniGame::eMINIGAME_1:
        return m_spLuckySpinGame;
    case storage::CMiniGame::eMINIGAME_2:
        return m_spGoldenGoalGame;
    case storage::CMiniGame::eMINIGAME_3:
        return m_spLottoScratchersGame;
    default:
        return Poco::SharedPtr<storage::CMiniGame>();
    }
}

bool CLevelUpPopupControllerAbstract::CheckEnoughTicketToPlayMinigame(storage::CMiniGame::EMiniGameId id)
{
    storage::CUserPtr user = CurrentUser();
    const int tickets = user.isNull() ? 0 : user->GetTicket();
    QV_LOG_DEBUG("CLevelUpPopupControllerAbstract::CheckEnoughTicketToPlayMinigame current user get tickets: %d",
                 tickets);
    Poco::SharedPtr<storage::CMiniGame> game = GetMiniGame(id);
    // At least one ticket is needed even if the game costs none. With 2 tickets a price of 2
    // passes and 3 doesn't; with 0 tickets a price of 0 is refused too.
    return !game.isNull() && tickets >= 1 && game->GetTicket() <= tickets;
}

void CLevelUpPopupControllerAbstract::PostFacebookFeed()
{
    storage::CUserPtr user = CurrentUser();
    const std::string name = user.isNull() ? std::string() : user->GetName();
    const std::string title = user.isNull() ? std::string() : user->GetTitle();
    // The configured texts are printf formats, and their conversions have to match the arguments:
    // a string and then an int here, an int and then a string for the subtitle. A mismatch is
    // undefined behaviour.
    const std::string caption = Format(Config::s_strMsgFBLvlTitle.c_str(), name.c_str(), m_iLevel);
    const std::string subtitle = Format(Config::s_strMsgFBLvlSubTitle.c_str(), m_iLevel, title.c_str());
    manager::CCore::GetInstance()->GetFbManager()->AutoFeed(caption, subtitle, Config::s_strMsgFBLvlDesc,
                                                            Config::s_strMsgFBLvlImg, Config::s_strAppDownloadLink,
                                                            true);
}

void CLevelUpPopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!m_popup || !node)
        return;
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    iap::CIAPManager::CProductIdListPtr upsell = core->GetIAPManager()->GetIAPUpsellListByType(kTicketUpsellType);

    storage::CMiniGame::EMiniGameId game;
    switch (node->getTag())
    {
    case kLuckySpinTag:
        QV_LOG_DEBUG("CLevelUpPopupControllerAbstract::eLEVELUPBTN_GAME_1: LuckySpin");
        game = storage::CMiniGame::eMINIGAME_1;
        break;
    case kLottoScratchersTag:
        QV_LOG_DEBUG("CLevelUpPopupControllerAbstract::eLEVELUPBTN_GAME_2: LottoScratchers");
        // The button order differs from the game ids: the second button in the log is game 3, and
        // the third is game 2.
        game = storage::CMiniGame::eMINIGAME_3;
        break;
    case kGoldenGoalTag:
        QV_LOG_DEBUG("CLevelUpPopupControllerAbstract::eLEVELUPBTN_GAME_3: golden goal");
        game = storage::CMiniGame::eMINIGAME_2;
        break;
    default:
        // Other tags leave before the sound, and game therefore has a value on every path past the
        // switch.
        return;
    }
    core->PlaySound(kButtonSound, false);
    if (CheckEnoughTicketToPlayMinigame(game))
    {
        // The close may let the queue drop this controller.
        Poco::AutoPtr<CLevelUpPopupControllerAbstract> self(this, true);
        // Queued before this popup closes. The tickets have only been compared so far, not taken.
        OpenMiniGame(game);
        m_popup.Close();
        return;
    }
    // Too few tickets: the first offer is bought and this popup stays open for another press. With
    // no offers the press does nothing more than play the sound.
    if (!upsell.isNull() && !upsell->empty())
        BuyProduct(upsell->front());
}

// Any id other than 1 or 2 opens the lotto scratchers, so callers have to pass a valid one.
void CLevelUpPopupControllerAbstract::OpenMiniGame(storage::CMiniGame::EMiniGameId id)
{
    Poco::AutoPtr<CBasePopupController> popup;
    if (id == storage::CMiniGame::eMINIGAME_1)
        popup = new CMiniGameLuckySpinPopupControllerAbstract();
    else if (id == storage::CMiniGame::eMINIGAME_2)
        popup = new CMiniGameGoldenGoalPopupControllerAbstract();
    else
        popup = new CMiniGameLottoScratchersPopupControllerAbstract();
    CPopupQueueController::GetInstance()->AddPopup(popup, new storage::CBaseInfo(), true);
}

void CLevelUpPopupControllerAbstract::OnIAPCompleted(int code, int operation, task::CAbstractTaskPtr task)
{
    // Comes before the operation check, so any completion restores a missing registration, not
    // just that of a purchase.
    if (!IsIAPHandlerRegistered())
        RegIAPHandler();
    if (operation != kOperationPurchase)
        return;
    // The base class handles the purchase result; what follows merely logs the ignored code.
    CBaseIAPController::OnIAPCompleted(code, operation, task);
    if (code == kCodeIgnored)
        QV_LOG_WARNING("No APPublisher in android on this moment");
}

bool CLevelUpPopupControllerAbstract::IsShowRateGamePopup()
{
    int status = 0;
    // A status that was never stored counts as 0, meaning the user hasn't answered yet.
    if (!manager::CCore::GetInstance()->GetUserDefault()->GetInt(QVFramework::eUSERDEFAULT_RATE_GAME_STATUS, status))
        status = 0;
    std::cout << "CLevelUpPopupControllerAbstract::IsShowRateGamePopup - eRateGameStatus: " << status << std::endl;
    // True on levels 3, 6, 9 and so on until the user has rated or refused. The test for more than
    // 2 rules out 0, which is a multiple of 3 as well.
    return status != kRateStatusRated && status != kRateStatusNever && m_iLevel % 3 == 0 && m_iLevel > 2;
}

}} // namespace QVTemplate::controller
