#include "QVTemplate/controller/minigame/CMiniGameLuckySpinPopupControllerAbstract.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/ui/minigame/CMiniGameLuckySpinPopupAbstract.h"
#include "QVTemplate/utils/CRandomSource.h"
#include "QVTemplate/utils/CWallClock.h"
#include "engine/nodes/Node.h"

namespace QVTemplate { namespace controller {

namespace {
const int kButtonSound = 2;
} // namespace

CMiniGameLuckySpinPopupControllerAbstract::FpCreateMiniGamePopup
    CMiniGameLuckySpinPopupControllerAbstract::s_fpCreateMiniGamePopup = &ui::CreateMiniGameLuckySpinPopup;

CMiniGameLuckySpinPopupControllerAbstract::CMiniGameLuckySpinPopupControllerAbstract()
{
    m_eMiniGameId = storage::CMiniGame::eMINIGAME_1;
    m_bIsBusy = true;
    m_vResultVector->resize(kSlots);
}

ui::CMiniGamePopupAbstract* CMiniGameLuckySpinPopupControllerAbstract::CreateMiniGamePopup(
    storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame)
{
    return s_fpCreateMiniGamePopup ? s_fpCreateMiniGamePopup(user, miniGame) : nullptr;
}

void CMiniGameLuckySpinPopupControllerAbstract::InitializeResult()
{
    typedef storage::CMiniGameResult R;
    ClearResults();
    CRewardListPtr rewards = Rewards();
    utils::CRandomSource::Seed(static_cast<long>(utils::CWallClock::Now()));
    m_iWinningIndex = WeightedRandom(rewards, false);
    Poco::SharedPtr<R> winner;
    if (m_iWinningIndex >= 0)
    {
        winner = UpdateGameResultInfo((*rewards)[static_cast<size_t>(m_iWinningIndex)]);
        winner->SetRewardIndex(m_iWinningIndex);
        winner->SetIsWin(true);
        const size_t p = static_cast<unsigned long>(utils::CRandomSource::Next()) % kSlots;
        (*m_vResultVector)[p] = winner;
    }
    else
        Log("Not Winning, which is not correct");
    if (rewards.isNull() || rewards->empty())
        return;

    const size_t n = rewards->size();
    size_t start = static_cast<unsigned long>(utils::CRandomSource::Next()) % n;
    size_t j = 0;
    while (j < kSlots)
    {
        // A whole pass that fills no slot would repeat itself for ever: the rest stays empty. (The
        // first pass, from the offset, may hold only the winner's look.)
        bool advanced = false;
        for (size_t i = start; i < n && j < kSlots; ++i)
        {
            Poco::SharedPtr<R> filler = UpdateGameResultInfo((*rewards)[i]);
            if (!winner.isNull() && !filler.isNull() && filler->GetAmount() == winner->GetAmount() &&
                filler->GetCellType() == winner->GetCellType())
                continue;
            if (!winner.isNull() && (*m_vResultVector)[j] == winner)
            {
                ++j;
                advanced = true;
                continue;
            }
            (*m_vResultVector)[j++] = filler;
            advanced = true;
        }
        if (!advanced && start == 0)
            break;
        start = 0;
    }
}

void CMiniGameLuckySpinPopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() != eBUTTONTAG_HIT_ZONE)
    {
        CMiniGamePopupControllerAbstract::OnButtonPressed(sender, tag);
        return;
    }
    if (!AcceptPlay(sender, tag))
        return;
    CRewardListPtr rewards = Rewards();
    const bool valid = !rewards.isNull() && m_iWinningIndex >= 0 &&
                       static_cast<size_t>(m_iWinningIndex) < rewards->size() &&
                       !(*rewards)[static_cast<size_t>(m_iWinningIndex)].isNull();
    int like = 0, gift = 0, ticket = 0;
    long long chip = 0, gold = 0;
    if (valid)
    {
        // One kind of the reward is paid, likes first.
        const storage::CMiniGameReward& r = *(*rewards)[static_cast<size_t>(m_iWinningIndex)];
        if (r.GetLike() >= 1)
            like = r.GetLike();
        else if (r.GetChip() > 0)
            chip = r.GetChip();
        else if (r.GetGold() > 0)
            gold = r.GetGold();
        else if (r.GetTicket() >= 1)
            ticket = r.GetTicket();
        else if (!r.GetGiftIds()->empty())
            gift = (*r.GetGiftIds())[static_cast<unsigned long>(utils::CRandomSource::Next()) % r.GetGiftIds()->size()];
    }
    if (!SendClaim(like, gift, chip, gold, ticket, valid))
        return;
    m_spGiftItem = manager::CCore::GetInstance()->GetGameInfoManager()->GetItemByItemId(gift);
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
    OnHitZonePressed(sender, tag);
}

void CMiniGameLuckySpinPopupControllerAbstract::OnHitZonePressed(engine::Object*, unsigned int) { ShowResult(); }

void CMiniGameLuckySpinPopupControllerAbstract::OnPlayAgainBtnPressed(engine::Object*, unsigned int)
{
    m_bIsBusy = true;
    StartNewGame();
}

void CMiniGameLuckySpinPopupControllerAbstract::OnAfterAnimation(int animationTag)
{
    if (animationTag != eANIMATIONTAG_SHOW_RESULT)
    {
        Log("Undefined AnimationTag");
        return;
    }
    if (!m_pMiniGamePopup)
        return;
    CRewardListPtr rewards = Rewards();
    const bool valid = !rewards.isNull() && m_iWinningIndex >= 0 &&
                       static_cast<size_t>(m_iWinningIndex) < rewards->size() &&
                       !(*rewards)[static_cast<size_t>(m_iWinningIndex)].isNull();
    if (!valid)
    {
        m_pMiniGamePopup->UpdateEndGameMessage(false, "", 0, "Try Again", nullptr, utils::eFORMAT_NUMBER_FULL);
        return;
    }
    const storage::CMiniGameReward& r = *(*rewards)[static_cast<size_t>(m_iWinningIndex)];
    if (r.GetLike() >= 1)
        m_pMiniGamePopup->UpdateEndGameMessage(true, m_strLikeImg, r.GetLike(), "Play Again", nullptr,
                                               utils::eFORMAT_NUMBER_FULL);
    else if (r.GetChip() > 0)
        m_pMiniGamePopup->UpdateEndGameMessage(true, m_strChipImg, static_cast<int>(r.GetChip()), "Play Again", nullptr,
                                               utils::eFORMAT_NUMBER_ABBREVIATED);
    else if (r.GetGold() > 0)
        m_pMiniGamePopup->UpdateEndGameMessage(true, m_strGoldImg, static_cast<int>(r.GetGold()), "Play Again", nullptr,
                                               utils::eFORMAT_NUMBER_FULL);
    else if (r.GetTicket() >= 1)
        m_pMiniGamePopup->UpdateEndGameMessage(true, m_strTicketImg, r.GetTicket(), "Play Again", nullptr,
                                               utils::eFORMAT_NUMBER_FULL);
    else if (!r.GetGiftIds()->empty())
        m_pMiniGamePopup->UpdateEndGameMessage(true, m_strGiftImg, 1, "Play Again", m_spGiftItem,
                                               utils::eFORMAT_NUMBER_FULL);
    else
        Log("Reached impossible case for CMiniGameLuckySpinPopupControllerAbstract");
}

}} // namespace QVTemplate::controller
