/*
 * Carries the round that the mini-games share: load the settings for the user's level, draw and
 * lay out results, vet a tap, claim the reward and show the outcome. Run attaches the view and
 * starts the first round; each game supplies its own layout through InitializeResult and its own
 * reaction to taps. The result vector is shared with the view, so it is refilled in place and not
 * replaced. A claim's reply and the end of the result animation can come in either order; the
 * claim state and m_bResultAnimated let whichever comes last bring up the message. The busy flag
 * admits one play at a time.
 */
#include "QVTemplate/controller/minigame/CMiniGamePopupControllerAbstract.h"

#include <limits>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CMiniGameManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/utils/CRandomSource.h"
#include "QVTemplate/utils/CWallClock.h"
#include "app/Config.h"
#include "engine/nodes/Node.h"

namespace QVTemplate { namespace controller {

namespace {

const int kButtonSound = 2;
const int kAnalyticsUpsell = 1;
const int kAnalyticsPopIAP = 4;

// The claim carries chips and gold as int. With a 32-bit int, 2147483647 still fits and 3000000000
// does not.
bool FitsWire(long long amount)
{
    return amount >= std::numeric_limits<int>::min() && amount <= std::numeric_limits<int>::max();
}

} // namespace

const char* const CMiniGamePopupControllerAbstract::kMsgPlayRefused = "Your play did not go through.";

CMiniGamePopupControllerAbstract::CMiniGamePopupControllerAbstract()
    : m_eMiniGameId(storage::CMiniGame::eMINIGAME_NONE),
      m_bIsBusy(false),
      m_iUserLevel(0),
      m_iWinningIndex(-1),
      m_vResultVector(new std::vector<Poco::SharedPtr<storage::CMiniGameResult>>()),
      m_eClaimState(eCLAIM_NONE),
      m_bResultAnimated(false)
{
    const std::string p = "media/" + Config::s_strCommonImgFolderName + "/popup/11_miniGame";
    m_strChipImg = p + "/common/small_clip.png";
    m_strChipBigImg = p + "/Lucky_spin/gift2.png";
    m_strGoldImg = p + "/common/small_gold.png";
    m_strGoldBigImg = p + "/Lucky_spin/gift4.png";
    m_strTicketImg = p + "/icon_1.png";
    m_strTicketBigImg = p + "/Lucky_spin/gift3.png";
    m_strLikeImg = p + "/common/small_like_icon.png";
    m_strLikeBigImg = p + "/Lucky_spin/gift5.png";
    m_strGiftImg = p + "/Lucky_spin/gift1.png";
    m_strGiftBigImg = m_strGiftImg;
}

CMiniGamePopupControllerAbstract::~CMiniGamePopupControllerAbstract()
{
    // The core may be gone when a controller is destroyed late, hence the existing one with a null
    // test.
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting();
    if (!core.isNull())
        core->StopSound();
}

void CMiniGamePopupControllerAbstract::Log(const char* text) { QV_LOG_DEBUG("%s", text); }

storage::CUserPtr CMiniGamePopupControllerAbstract::CurrentUser() const
{
    return manager::CCore::GetInstance()->GetAccountManager()->GetCurrentUserCopy();
}

CMiniGamePopupControllerAbstract::CRewardListPtr CMiniGamePopupControllerAbstract::Rewards() const
{
    // Null without settings for this game and level, so callers test for null as well as for an
    // empty list.
    return m_spMiniGame.isNull() ? CRewardListPtr() : m_spMiniGame->GetMiniGameRewardList();
}

void CMiniGamePopupControllerAbstract::ClearResults()
{
    // Empties the entries but keeps the vector's size, which FillAroundWinner uses as the number
    // of places to fill.
    for (Poco::SharedPtr<storage::CMiniGameResult>& entry : *m_vResultVector)
        entry = nullptr;
}

// The result is a raw pointer without a reference of its own: use it at once. Null means that the
// round is lost or nothing was drawn.
const storage::CMiniGameReward* CMiniGamePopupControllerAbstract::WonReward() const
{
    CRewardListPtr rewards = Rewards();
    if (rewards.isNull() || m_iWinningIndex < 0 || static_cast<size_t>(m_iWinningIndex) >= rewards->size())
        return nullptr;
    return (*rewards)[static_cast<size_t>(m_iWinningIndex)].get();
}

// Draws and marks the winner but does not place it; the caller chooses its entries. The winning
// index is stored as well, because the claim and the end message read it later through WonReward.
Poco::SharedPtr<storage::CMiniGameResult> CMiniGamePopupControllerAbstract::DrawWinner(bool hundredBased)
{
    ClearResults();
    CRewardListPtr rewards = Rewards();
    utils::CRandomSource::Seed(static_cast<long>(utils::CWallClock::Now()));
    m_iWinningIndex = WeightedRandom(rewards, hundredBased);
    if (m_iWinningIndex < 0)
        return nullptr;
    // An index of 0 or more implies a non-null list, so the list is dereferenced after the test
    // above.
    Poco::SharedPtr<storage::CMiniGameResult> winner =
        UpdateGameResultInfo((*rewards)[static_cast<size_t>(m_iWinningIndex)]);
    if (!winner.isNull())
    {
        winner->SetRewardIndex(m_iWinningIndex);
        winner->SetIsWin(true);
    }
    return winner;
}

// Walks the candidates in list order from a random offset, then from 0 again and again until the
// entries are full. With 3 candidates, offset 2 and 8 accepted entries the order is 2, 0, 1, 2, 0,
// 1, 2, 0.
void CMiniGamePopupControllerAbstract::FillAroundWinner(const Poco::SharedPtr<storage::CMiniGameResult>& winner,
                                                        size_t count, const CCandidateFn& candidate)
{
    // An empty list would make the remainder below divide by zero.
    if (count == 0)
        return;
    std::vector<Poco::SharedPtr<storage::CMiniGameResult>>& entries = *m_vResultVector;
    size_t start = static_cast<unsigned long>(utils::CRandomSource::Next()) % count;
    size_t i = 0;
    while (i < entries.size())
    {
        bool advanced = false;
        for (size_t c = start; c < count && i < entries.size(); ++c)
        {
            // The null test matters: without a winner, an empty entry would equal the null winner,
            // be taken for its place and never get a filler.
            const bool atWinner = !winner.isNull() && entries[i] == winner;
            Poco::SharedPtr<storage::CMiniGameResult> filler;
            // A refused candidate is skipped while the entry stays the same, so the next candidate
            // is tried for it.
            if (!candidate(c, atWinner, filler))
                continue;
            // The winner's entry is kept, yet it uses up a candidate like any other entry.
            if (!atWinner)
                entries[i] = filler;
            ++i;
            advanced = true;
        }
        // The first pass, from the offset, may hold only passed-over candidates.
        if (!advanced && start == 0)
            break;
        // Later passes cover the full list, so one that places nothing proves that no candidate
        // fits, and the loop ends with the remaining entries as they are.
        start = 0;
    }
}

bool CMiniGamePopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                           const Poco::AutoPtr<storage::CBaseInfo>&)
{
    storage::CUserPtr user = CurrentUser();
    // Read once per popup. The claim sends this same level, so it matches the settings the round
    // was drawn from even if the user rises a level meanwhile.
    m_iUserLevel = user.isNull() ? 0 : user->GetLvl();
    m_spMiniGame = manager::CCore::GetInstance()->GetMiniGameManager()->GetMiniGameInfo(m_eMiniGameId, m_iUserLevel);
    ui::CMiniGamePopupAbstract* view = CreateMiniGamePopup(user, m_spMiniGame);
    if (!m_pMiniGamePopup.Attach(view, popupId, scene))
        return false;
    // The listener goes in before the round starts and the popup is shown, so that the view's
    // events already have a receiver.
    view->SetStardardViewEventListener(this);
    StartNewGame();
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

void CMiniGamePopupControllerAbstract::StartNewGame()
{
    // Both are reset before the new draw, so the last round's claim cannot settle this round's
    // message.
    m_eClaimState = eCLAIM_NONE;
    m_bResultAnimated = false;
    InitializeResult();
    if (m_pMiniGamePopup)
        m_pMiniGamePopup->StartNewGame(m_vResultVector, m_spMiniGame);
    // Lowered last, once the results are drawn and handed to the view; a tap before that would
    // claim an unfinished round.
    m_bIsBusy = false;
}

// The base draws nothing, and -1 makes WonReward return null.
void CMiniGamePopupControllerAbstract::InitializeResult() { m_iWinningIndex = -1; }

// Takes each chance off x until x falls within one. With chances 10, 20 and 30 the total is 60,
// and x = 25 passes the first (25 - 10 = 15) and lands in the second, index 1. With a total of 100
// the same list loses for x from 60 on.
int CMiniGamePopupControllerAbstract::WeightedRandom(CRewardListPtr rewards, bool hundredBased)
{
    long total = 0;
    if (hundredBased)
        total = 100;
    else if (!rewards.isNull())
        for (const Poco::SharedPtr<storage::CMiniGameReward>& reward : *rewards)
            total += reward.isNull() ? 0 : reward->GetChance();
    // Covers an empty list and one with no chances at all, where the remainder below would divide
    // by zero.
    if (total <= 0)
        return -1;
    long x = utils::CRandomSource::Next() % total;
    if (!rewards.isNull())
    {
        for (size_t i = 0; i < rewards->size(); ++i)
        {
            // A null reward counts as chance 0, so it cannot be picked but keeps its index.
            const long chance = (*rewards)[i].isNull() ? 0 : (*rewards)[i]->GetChance();
            if (x < chance)
                return static_cast<int>(i);
            x -= chance;
        }
    }
    if (hundredBased)
        Log("Not winning");
    else
        Log("Total Not 100, so you should not reach here, something is wrong");
    return -1;
}

// Shows one kind per reward, the first one present in the order below. With 500 chips and 2
// tickets, the slot shows 500 chips. A reward with nothing in it gives a result with none of these
// fields set.
Poco::SharedPtr<storage::CMiniGameResult>
CMiniGamePopupControllerAbstract::UpdateGameResultInfo(Poco::SharedPtr<storage::CMiniGameReward> reward)
{
    if (reward.isNull())
        return nullptr;
    typedef storage::CMiniGameResult R;
    Poco::SharedPtr<R> result(new R());
    auto set = [&result](R::EMiniGameCellType type, const std::string& image, const std::string& big,
                         long long amount)
    {
        result->SetCellType(type);
        result->SetImagePath(image);
        result->SetBigImagePath(big);
        result->SetAmount(amount);
    };
    // Shown whole; a reward beyond the claim's int is refused at the claim, not cut here.
    if (reward->GetChip() > 0)
        set(R::eMINIGAMECELL_CHIP, m_strChipImg, m_strChipBigImg, reward->GetChip());
    else if (reward->GetGold() > 0)
        set(R::eMINIGAMECELL_GOLD, m_strGoldImg, m_strGoldBigImg, reward->GetGold());
    else if (reward->GetTicket() >= 1)
        set(R::eMINIGAMECELL_TICKET, m_strTicketImg, m_strTicketBigImg, reward->GetTicket());
    else if (reward->GetLike() >= 1)
        set(R::eMINIGAMECELL_LIKE, m_strLikeImg, m_strLikeBigImg, reward->GetLike());
    else if (!reward->GetGiftIds()->empty())
        set(R::eMINIGAMECELL_GIFT, m_strGiftImg, m_strGiftBigImg, 0);
    return result;
}

void CMiniGamePopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node)
        return;
    // The sender's own tag decides; the tag argument is not read.
    const unsigned int tag = static_cast<unsigned int>(node->getTag());
    switch (tag)
    {
    case eBUTTONTAG_PLAY_AGAIN:
        manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
        OnPlayAgainBtnPressed(sender, tag);
        break;
    case eBUTTONTAG_GET_TICKET:
        manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
        OnGetTicketBtnPressed(sender, tag);
        break;
    default:
        break;
    }
}

// Serves the ticket button and also AcceptPlay, when the user cannot pay for a play.
void CMiniGamePopupControllerAbstract::OnGetTicketBtnPressed(engine::Object*, unsigned int)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    iap::CIAPManager::CProductIdListPtr upsell = core->GetIAPManager()->GetIAPUpsellListByType(kTicketUpsellType);
    if (upsell.isNull() || upsell->empty())
    {
        Log("No Avaiable IAP Item");
        return;
    }
    // Copied, so that the analytics event below names the product whatever the purchase does to
    // the list.
    const std::string id = upsell->front();
    BuyProduct(id);
    core->GetGAManager()->SendEvent(kAnalyticsUpsell, kAnalyticsPopIAP, id);
}

void CMiniGamePopupControllerAbstract::OnPlayAgainBtnPressed(engine::Object*, unsigned int)
{
    Log("CMiniGamePopupControllerAbstract::OnPlayAgainBtnPressed");
}

void CMiniGamePopupControllerAbstract::OnAfterAnimation(int)
{
    Log("CMiniGamePopupControllerAbstract::OnAfterAnimation");
}

void CMiniGamePopupControllerAbstract::OnIAPCompleted(int code, int operation, task::CAbstractTaskPtr task)
{
    // The base handles the purchase first, so that the user read below is the one it left behind.
    CBaseIAPController::OnIAPCompleted(code, operation, task);
    if (operation == kOperationProductList)
        RemoveLoading();
    else if (operation == kOperationPurchase)
    {
        UpdateCurrentSenceUserInfo();
        if (m_pMiniGamePopup)
            m_pMiniGamePopup->UpdateUserInfo(CurrentUser());
    }
}

void CMiniGamePopupControllerAbstract::OnServerCompleted(int code, int operation,
                                                         Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                                         Poco::AutoPtr<server::CQVServerData> data)
{
    if (operation == manager::CPlayerManager::kOperationUserInfo)
    {
        // The account read after a refused claim: what the server holds, shown.
        if (code == 0)
        {
            UpdateCurrentSenceUserInfo();
            if (m_pMiniGamePopup)
                m_pMiniGamePopup->UpdateUserInfo(CurrentUser());
        }
        // Leaves the claim state and the loading overlay alone; the claim's own reply deals with
        // both.
        return;
    }
    if (operation != kOperationClaim)
        return;
    if (HandleGeneralServerErr(code, communicator, data))
    {
        QV_LOG_INFO("mini-game %d: the claim was refused (code %d)", static_cast<int>(m_eMiniGameId), code);
        // Changed only while pending, so a reply that arrives after a new round has begun does not
        // mark that round.
        if (m_eClaimState == eCLAIM_PENDING)
            m_eClaimState = eCLAIM_REFUSED;
        // What the claim's reply would have refreshed, read on its own.
        manager::CCore::GetInstance()->GetPlayerManager()->GetUserInfo(task::CAbstractTask::GenerateTaskId(), this);
    }
    else
    {
        if (m_eClaimState == eCLAIM_PENDING)
            m_eClaimState = eCLAIM_PAID;
        UpdateCurrentSenceUserInfo();
        if (m_pMiniGamePopup)
            m_pMiniGamePopup->UpdateUserInfo(CurrentUser());
    }
    // Comes after the state change on both paths, as the repeated call below asks EndMessageDue,
    // which would still refuse a pending claim.
    RemoveLoading();
    // The animation ended before the reply, so its end is replayed to show the message or the
    // refusal. Otherwise the animation's own end does it.
    if (m_bResultAnimated)
        OnAfterAnimation(eANIMATIONTAG_SHOW_RESULT);
}

// Call it when the result animation has ended: it records that fact as well as answering. True
// means that the game should show its message; on a refusal it shows the refusal itself and
// returns false.
bool CMiniGamePopupControllerAbstract::EndMessageDue()
{
    m_bResultAnimated = true;
    switch (m_eClaimState)
    {
    case eCLAIM_PENDING:
        return false;
    case eCLAIM_REFUSED:
        ShowPlayRefused();
        return false;
    default:
        return true;
    }
}

void CMiniGamePopupControllerAbstract::ShowPlayRefused()
{
    if (m_pMiniGamePopup)
        m_pMiniGamePopup->ShowPlayRefused(kMsgPlayRefused, "Try Again");
}

bool CMiniGamePopupControllerAbstract::HasGame() const
{
    CRewardListPtr rewards = Rewards();
    return !rewards.isNull() && !rewards->empty();
}

// Decides whether a play may start, but takes no ticket and does not raise the busy flag; the
// caller does that when it reveals the result.
bool CMiniGamePopupControllerAbstract::AcceptPlay(engine::Object* sender, unsigned int tag)
{
    storage::CUserPtr user = CurrentUser();
    // Without settings the cost is 0, so a known user gets past the ticket test and is stopped by
    // HasGame.
    const int cost = m_spMiniGame.isNull() ? 0 : m_spMiniGame->GetTicket();
    if (user.isNull() || user->GetTicket() < cost)
    {
        Log("Not enough ticket");
        OnGetTicketBtnPressed(sender, tag);
        return false;
    }
    if (m_bIsBusy)
        return false;
    if (!HasGame())
    {
        Log("No mini-game settings for this level");
        return false;
    }
    return true;
}

bool CMiniGamePopupControllerAbstract::AcceptHitZonePlay(engine::Object* sender, unsigned int tag)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() != eBUTTONTAG_HIT_ZONE)
    {
        // The qualified name is needed: a virtual call would go back to the game's
        // OnButtonPressed, which calls this method, and never end.
        CMiniGamePopupControllerAbstract::OnButtonPressed(sender, tag);
        return false;
    }
    return AcceptPlay(sender, tag);
}

void CMiniGamePopupControllerAbstract::ShowResult()
{
    // Raises the busy flag for the length of the round, so a second tap cannot start the animation
    // or another claim.
    if (m_bIsBusy)
        return;
    m_bIsBusy = true;
    if (m_pMiniGamePopup)
        m_pMiniGamePopup->ShowResultAnimation(m_vResultVector);
}

bool CMiniGamePopupControllerAbstract::ClaimFits(long long chip, long long gold)
{
    return FitsWire(chip) && FitsWire(gold);
}

// False means that nothing was sent and no state changed, so the caller must not reveal the
// result. True means that the request was issued, not that it was accepted.
bool CMiniGamePopupControllerAbstract::SendClaim(int like, int gift, long long chip, long long gold, int ticket,
                                                 bool win)
{
    if (!ClaimFits(chip, gold))
    {
        QV_LOG_ERROR("mini-game %d: reward of %lld chips and %lld gold does not fit the claim, not sent",
                     static_cast<int>(m_eMiniGameId), chip, gold);
        return false;
    }
    // The cost goes out on a loss too, while the amounts and the win flag become 0.
    const int cost = m_spMiniGame.isNull() ? 0 : m_spMiniGame->GetTicket();
    manager::CCore::GetInstance()->GetMiniGameManager()->ClaimMiniGameReward(
        task::CAbstractTask::GenerateTaskId(), this, static_cast<int>(m_eMiniGameId), m_iUserLevel, cost,
        win ? like : 0, win ? gift : 0, win ? static_cast<int>(chip) : 0, win ? static_cast<int>(gold) : 0,
        win ? ticket : 0, win ? 1 : 0);
    // From here on EndMessageDue withholds the message until OnServerCompleted settles the claim.
    m_eClaimState = eCLAIM_PENDING;
    m_bResultAnimated = false;
    return true;
}

}} // namespace QVTemplate::controller
