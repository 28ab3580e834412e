#include "QVTemplate/controller/minigame/CMiniGameLottoScratchersPopupControllerAbstract.h"

#include <map>
#include <utility>

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/minigame/CMiniGameLottoScratchersPopupAbstract.h"
#include "QVTemplate/utils/CRandomSource.h"
#include "QVTemplate/utils/CWallClock.h"
#include "engine/nodes/Node.h"

namespace QVTemplate { namespace controller {

namespace {

const int kButtonSound = 2;

unsigned long Draw() { return static_cast<unsigned long>(utils::CRandomSource::Next()); }

} // namespace

CMiniGameLottoScratchersPopupControllerAbstract::FpCreateMiniGamePopup
    CMiniGameLottoScratchersPopupControllerAbstract::s_fpCreateMiniGamePopup = &ui::CreateMiniGameLottoScratchersPopup;

CMiniGameLottoScratchersPopupControllerAbstract::CMiniGameLottoScratchersPopupControllerAbstract()
{
    m_eMiniGameId = storage::CMiniGame::eMINIGAME_3;
    m_bIsBusy = true;
    m_vResultVector->resize(kCells);
}

ui::CMiniGamePopupAbstract* CMiniGameLottoScratchersPopupControllerAbstract::CreateMiniGamePopup(
    storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame)
{
    return s_fpCreateMiniGamePopup ? s_fpCreateMiniGamePopup(user, miniGame) : nullptr;
}

bool CMiniGameLottoScratchersPopupControllerAbstract::HasGame() const
{
    // The card is drawn from the cell list; without cells there is nothing to scratch.
    if (m_spMiniGame.isNull() || m_spMiniGame->GetMiniGameCellList().isNull())
        return false;
    return !m_spMiniGame->GetMiniGameCellList()->empty();
}

const storage::CMiniGameReward* CMiniGameLottoScratchersPopupControllerAbstract::WonReward() const
{
    CRewardListPtr rewards = Rewards();
    if (rewards.isNull() || m_iWinningIndex < 0 || static_cast<size_t>(m_iWinningIndex) >= rewards->size())
        return nullptr;
    return (*rewards)[static_cast<size_t>(m_iWinningIndex)].get();
}

void CMiniGameLottoScratchersPopupControllerAbstract::InitializeResult()
{
    typedef storage::CMiniGameResult R;
    ClearResults();
    CRewardListPtr rewards = Rewards();
    utils::CRandomSource::Seed(static_cast<long>(utils::CWallClock::Now()));
    m_iWinningIndex = WeightedRandom(rewards, true);
    Poco::SharedPtr<R> winner;
    if (m_iWinningIndex >= 0)
    {
        winner = UpdateGameResultInfo((*rewards)[static_cast<size_t>(m_iWinningIndex)]);
        if (!winner.isNull())
        {
            winner->SetRewardIndex(m_iWinningIndex);
            winner->SetIsWin(true);
            const unsigned long p0 = Draw() % kCells;
            const unsigned long p1 = (p0 + 1 + Draw() % 4) % kCells;
            const unsigned long p2 = (p0 + 5 + Draw() % 3) % kCells;
            (*m_vResultVector)[p0] = winner;
            (*m_vResultVector)[p1] = winner;
            (*m_vResultVector)[p2] = winner;
        }
    }
    else
        Log("Not Winning");
    if (!HasGame())
        return;

    const storage::CMiniGameCellList& cells = *m_spMiniGame->GetMiniGameCellList();
    const size_t n = cells.size();
    // A symbol is the kind shown (chips, or gold for any other type) and the amount.
    std::map<std::pair<bool, int>, int> shown;
    size_t start = Draw() % n;
    size_t i = 0;
    while (i < kCells)
    {
        bool advanced = false;
        for (size_t c = start; c < n && i < kCells; ++c)
        {
            const storage::CMiniGameCell* cell = cells[c].get();
            if (!cell)
                continue;
            const bool chips = cell->GetCellType() == storage::CMiniGameCell::eMINIGAMECELL_CHIP;
            const bool gold = cell->GetCellType() == storage::CMiniGameCell::eMINIGAMECELL_GOLD;
            if (!winner.isNull() && cell->GetAmount() == winner->GetAmount() &&
                ((chips && winner->GetCellType() == R::eMINIGAMECELL_CHIP) ||
                 (gold && winner->GetCellType() == R::eMINIGAMECELL_GOLD)))
                continue;
            if (!winner.isNull() && (*m_vResultVector)[i] == winner)
            {
                ++i;
                advanced = true;
                continue;
            }
            int& count = shown[std::make_pair(chips, cell->GetAmount())];
            if (count >= kMaxRepeats)
                continue;
            ++count;
            Poco::SharedPtr<R> filler(new R());
            filler->SetImagePath(chips ? m_strChipImg : m_strGoldImg);
            filler->SetBigImagePath(chips ? m_strChipBigImg : m_strGoldBigImg);
            filler->SetAmount(cell->GetAmount());
            filler->SetRewardIndex(static_cast<int>(c));
            (*m_vResultVector)[i++] = filler;
            advanced = true;
        }
        // A whole pass that fills nothing would repeat itself: the cells left stay empty. (The
        // first pass, from the offset, may hold only passed-over cells.)
        if (!advanced && start == 0)
            break;
        start = 0;
    }
}

void CMiniGameLottoScratchersPopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() != eBUTTONTAG_HIT_ZONE)
    {
        CMiniGamePopupControllerAbstract::OnButtonPressed(sender, tag);
        return;
    }
    if (!AcceptPlay(sender, tag))
        return;
    const storage::CMiniGameReward* won = WonReward();
    const bool sent = won ? SendClaim(won->GetLike(), 0, won->GetChip(), won->GetGold(), won->GetTicket(), true)
                          : SendClaim(0, 0, 0, 0, 0, false);
    if (!sent)
        return;
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
    OnHitZonePressed(sender, tag);
}

void CMiniGameLottoScratchersPopupControllerAbstract::OnHitZonePressed(engine::Object*, unsigned int) { ShowResult(); }

void CMiniGameLottoScratchersPopupControllerAbstract::OnPlayAgainBtnPressed(engine::Object*, unsigned int)
{
    m_bIsBusy = false;
    StartNewGame();
}

void CMiniGameLottoScratchersPopupControllerAbstract::OnAfterAnimation(int animationTag)
{
    if (animationTag != eANIMATIONTAG_SHOW_RESULT)
    {
        Log("Undefined AnimationTag");
        return;
    }
    manager::CCore::GetInstance()->StopSound();
    if (!m_pMiniGamePopup)
        return;
    const storage::CMiniGameReward* won = WonReward();
    if (!won)
        m_pMiniGamePopup->UpdateEndGameMessage(false, "", 0, "Try Again", nullptr, utils::eFORMAT_NUMBER_FULL);
    else if (won->GetChip() > 0)
        m_pMiniGamePopup->UpdateEndGameMessage(true, m_strChipImg, static_cast<int>(won->GetChip()), "Play Again",
                                               nullptr, utils::eFORMAT_NUMBER_ABBREVIATED);
    else if (won->GetGold() > 0)
        m_pMiniGamePopup->UpdateEndGameMessage(true, m_strGoldImg, static_cast<int>(won->GetGold()), "Play Again",
                                               nullptr, utils::eFORMAT_NUMBER_FULL);
    else
        Log("Reached impossible case for CMiniGameLottoScratchersPopupControllerAbstract");
}

}} // namespace QVTemplate::controller
