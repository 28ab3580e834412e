/*
 * Plays a spin over eight slots. InitializeResult draws a winner by relative weight, drops it into
 * a random slot and surrounds it with other rewards of the same list. A tap on the hit zone picks
 * the one kind of the reward to pay, claims it and starts the result animation. OnAfterAnimation
 * names the same kind in the end message, so the order in which the kinds are tested must stay
 * alike in both methods.
 */
#include "QVTemplate/controller/minigame/CMiniGameLuckySpinPopupControllerAbstract.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/ui/minigame/CMiniGameLuckySpinPopupAbstract.h"
#include "QVTemplate/utils/CRandomSource.h"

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
    // The chances are weights against their own sum here, not percentages, so they need not add up
    // to 100.
    Poco::SharedPtr<R> winner = DrawWinner(false);
    if (!winner.isNull())
    {
        // Cast to unsigned before the remainder, so that the slot index cannot be negative.
        const size_t p = static_cast<unsigned long>(utils::CRandomSource::Next()) % kSlots;
        (*m_vResultVector)[p] = winner;
    }
    else if (m_iWinningIndex < 0)
        Log("Not Winning, which is not correct");
    CRewardListPtr rewards = Rewards();
    // The filler draw needs at least one reward; without any, all slots stay null.
    if (rewards.isNull() || rewards->empty())
        return;

    // No filler looks like the winner (same kind and amount).
    FillAroundWinner(winner, rewards->size(), [&](size_t i, bool, Poco::SharedPtr<R>& filler) {
        // A null reward gives a null filler, which is accepted and leaves its slot empty. If every
        // reward looks like the winner, all other slots stay empty.
        filler = UpdateGameResultInfo((*rewards)[i]);
        return winner.isNull() || filler.isNull() || filler->GetAmount() != winner->GetAmount() ||
               filler->GetCellType() != winner->GetCellType();
    });
}

void CMiniGameLuckySpinPopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    if (!AcceptHitZonePlay(sender, tag))
        return;
    const storage::CMiniGameReward* won = WonReward();
    int like = 0, gift = 0, ticket = 0;
    long long chip = 0, gold = 0;
    if (won)
    {
        // One kind of the reward is paid, likes first.
        const storage::CMiniGameReward& r = *won;
        // A reward with 2 likes and 500 chips pays just the 2 likes; the other amounts go out as
        // 0.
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
    // Nothing spins if the claim could not be sent, and the player may tap again.
    if (!SendClaim(like, gift, chip, gold, ticket, won != nullptr))
        return;
    // Stored before the spin starts, because the end message for a gift reads it once the
    // animation is over.
    m_spGiftItem = manager::CCore::GetInstance()->GetGameInfoManager()->GetItemByItemId(gift);
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
    OnHitZonePressed(sender, tag);
}

void CMiniGameLuckySpinPopupControllerAbstract::OnHitZonePressed(engine::Object*, unsigned int) { ShowResult(); }

void CMiniGameLuckySpinPopupControllerAbstract::OnPlayAgainBtnPressed(engine::Object*, unsigned int)
{
    // Holds off taps while the new round is set up; the base StartNewGame lowers the flag as its
    // last step.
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
    // With the claim still pending this returns, and OnServerCompleted calls the method again when
    // the reply is in.
    if (!m_pMiniGamePopup || !EndMessageDue())
        return;
    const storage::CMiniGameReward* won = WonReward();
    if (!won)
    {
        m_pMiniGamePopup->UpdateEndGameMessage(false, "", 0, "Try Again", nullptr, utils::eFORMAT_NUMBER_FULL);
        return;
    }
    const storage::CMiniGameReward& r = *won;
    // Same order as in OnButtonPressed, so the message shows the kind that was claimed.
    if (r.GetLike() >= 1)
        m_pMiniGamePopup->UpdateEndGameMessage(true, m_strLikeImg, r.GetLike(), "Play Again", nullptr,
                                               utils::eFORMAT_NUMBER_FULL);
    else if (r.GetChip() > 0)
        m_pMiniGamePopup->UpdateEndGameMessage(true, m_strChipImg, r.GetChip(), "Play Again", nullptr,
                                               utils::eFORMAT_NUMBER_ABBREVIATED);
    else if (r.GetGold() > 0)
        m_pMiniGamePopup->UpdateEndGameMessage(true, m_strGoldImg, r.GetGold(), "Play Again", nullptr,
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
