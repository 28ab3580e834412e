/*
 * Deals and plays a scratch card of eight cells. InitializeResult draws the winner by percentage,
 * puts it in three cells and lets FillAroundWinner fill the others from the game's cell list. A
 * tap on the hit zone claims the result first and reveals the card only if the claim could be
 * sent. OnAfterAnimation then shows the end message, which waits for the server's reply through
 * EndMessageDue.
 */
#include "QVTemplate/controller/minigame/CMiniGameLottoScratchersPopupControllerAbstract.h"

#include <map>
#include <utility>

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/minigame/CMiniGameLottoScratchersPopupAbstract.h"
#include "QVTemplate/utils/CRandomSource.h"

namespace QVTemplate { namespace controller {

namespace {

const int kButtonSound = 2;

// The cast to unsigned keeps the remainders below from being negative, as they serve as cell
// indexes.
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

// AcceptPlay asks this before a play. Rewards are not required here: without them every card
// simply loses.
bool CMiniGameLottoScratchersPopupControllerAbstract::HasGame() const
{
    // The card is drawn from the cell list; without cells there is nothing to scratch.
    if (m_spMiniGame.isNull() || m_spMiniGame->GetMiniGameCellList().isNull())
        return false;
    return !m_spMiniGame->GetMiniGameCellList()->empty();
}

void CMiniGameLottoScratchersPopupControllerAbstract::InitializeResult()
{
    typedef storage::CMiniGameResult R;
    Poco::SharedPtr<R> winner = DrawWinner(true);
    if (!winner.isNull())
    {
        // The offsets from p0 are 0, 1 to 4 and 5 to 7, so the three cells always differ. With p0
        // = 6 and draws leaving 3 and 0, p1 is (6 + 1 + 3) % 8 = 2 and p2 is (6 + 5 + 0) % 8 = 3.
        const unsigned long p0 = Draw() % kCells;
        const unsigned long p1 = (p0 + 1 + Draw() % 4) % kCells;
        const unsigned long p2 = (p0 + 5 + Draw() % 3) % kCells;
        (*m_vResultVector)[p0] = winner;
        (*m_vResultVector)[p1] = winner;
        (*m_vResultVector)[p2] = winner;
    }
    else if (m_iWinningIndex < 0)
        Log("Not Winning");
    if (!HasGame())
        return;

    const storage::CMiniGameCellList& cells = *m_spMiniGame->GetMiniGameCellList();
    // A symbol is the kind shown (chips, or gold for any other type) and the amount.
    std::map<std::pair<bool, int>, int> shown;
    // Returning false passes the candidate over; returning true moves on to the next cell of the
    // card.
    FillAroundWinner(winner, cells.size(), [&](size_t c, bool atWinner, Poco::SharedPtr<R>& filler) {
        const storage::CMiniGameCell* cell = cells[c].get();
        if (!cell)
            return false;
        const bool chips = cell->GetCellType() == storage::CMiniGameCell::eMINIGAMECELL_CHIP;
        const bool gold = cell->GetCellType() == storage::CMiniGameCell::eMINIGAMECELL_GOLD;
        // A cell of the winner's own kind and amount is passed over, as it would add a fourth
        // match to the three placed above.
        if (!winner.isNull() && cell->GetAmount() == winner->GetAmount() &&
            ((chips && winner->GetCellType() == R::eMINIGAMECELL_CHIP) ||
             (gold && winner->GetCellType() == R::eMINIGAMECELL_GOLD)))
            return false;
        // Leaves before counting, because the winner's cell keeps its entry and this candidate is
        // not shown.
        if (atWinner)
            return true;
        // A new symbol starts at 0. Once each usable symbol has been shown twice, a whole pass
        // places nothing and FillAroundWinner stops, leaving the remaining cells null.
        int& count = shown[std::make_pair(chips, cell->GetAmount())];
        if (count >= kMaxRepeats)
            return false;
        ++count;
        filler = new R();
        filler->SetImagePath(chips ? m_strChipImg : m_strGoldImg);
        filler->SetBigImagePath(chips ? m_strChipBigImg : m_strGoldBigImg);
        filler->SetAmount(cell->GetAmount());
        // For a filler this is a position in the cell list, whereas the winner's index points into
        // the reward list.
        filler->SetRewardIndex(static_cast<int>(c));
        return true;
    });
}

void CMiniGameLottoScratchersPopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    if (!AcceptHitZonePlay(sender, tag))
        return;
    const storage::CMiniGameReward* won = WonReward();
    // A losing card is claimed too, with the win flag off, so that its ticket cost reaches the
    // server.
    const bool sent = won ? SendClaim(won->GetLike(), 0, won->GetChip(), won->GetGold(), won->GetTicket(), true)
                          : SendClaim(0, 0, 0, 0, 0, false);
    // The claim did not fit; the card stays covered and the busy flag down.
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
    // May run twice in a round: while the claim is pending the first call ends here, and
    // OnServerCompleted calls again after the reply.
    if (!m_pMiniGamePopup || !EndMessageDue())
        return;
    const storage::CMiniGameReward* won = WonReward();
    if (!won)
        m_pMiniGamePopup->UpdateEndGameMessage(false, "", 0, "Try Again", nullptr, utils::eFORMAT_NUMBER_FULL);
    else if (won->GetChip() > 0)
        m_pMiniGamePopup->UpdateEndGameMessage(true, m_strChipImg, won->GetChip(), "Play Again", nullptr,
                                               utils::eFORMAT_NUMBER_ABBREVIATED);
    else if (won->GetGold() > 0)
        m_pMiniGamePopup->UpdateEndGameMessage(true, m_strGoldImg, won->GetGold(), "Play Again", nullptr,
                                               utils::eFORMAT_NUMBER_FULL);
    else
        Log("Reached impossible case for CMiniGameLottoScratchersPopupControllerAbstract");
}

}} // namespace QVTemplate::controller
