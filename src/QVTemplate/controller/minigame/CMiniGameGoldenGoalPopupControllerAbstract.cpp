/*
 * Runs a round of a card-picking game: deals two posts and three hidden cards, takes a tap on one
 * card, claims the outcome from the server and shows the end message once the reply is in.
 * InitializeResult deals, OnButtonPressed vets the tap, records the pick through OnHitZonePressed
 * and sends the claim, and OnAfterAnimation carries the round from one view animation to the next.
 * Win or loss follows from the picked value, not from a drawn prize, so the pick must be stored
 * before IsGoal is asked. The busy flag stays up from a pick until the next round's start
 * animation ends.
 */
#include "QVTemplate/controller/minigame/CMiniGameGoldenGoalPopupControllerAbstract.h"

#include <cstdio>

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/minigame/CMiniGameGoldenGoalPopupAbstract.h"
#include "QVTemplate/utils/CRandomSource.h"
#include "QVTemplate/utils/CWallClock.h"
#include "app/Config.h"
#include "engine/nodes/Node.h"

namespace QVTemplate { namespace controller {

namespace {

const int kButtonSound = 2;
const int kCards = 5;

long Draw() { return utils::CRandomSource::Next(); }

} // namespace

CMiniGameGoldenGoalPopupControllerAbstract::FpCreateMiniGamePopup
    CMiniGameGoldenGoalPopupControllerAbstract::s_fpCreateMiniGamePopup = &ui::CreateMiniGameGoldenGoalPopup;

CMiniGameGoldenGoalPopupControllerAbstract::CMiniGameGoldenGoalPopupControllerAbstract()
    : m_vCardValues(kCards, 0), m_vCardImages(kCards), m_iPickedTag(0), m_iPickedValue(0)
{
    m_eMiniGameId = storage::CMiniGame::eMINIGAME_2;
    m_bIsBusy = true;
    m_vResultVector->resize(1);
    m_strCardFolder = "media/" + Config::s_strCommonImgFolderName + "/common/poker/";
}

ui::CMiniGamePopupAbstract* CMiniGameGoldenGoalPopupControllerAbstract::CreateMiniGamePopup(
    storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame)
{
    return s_fpCreateMiniGamePopup ? s_fpCreateMiniGamePopup(user, miniGame) : nullptr;
}

ui::CMiniGameGoldenGoalPopupAbstract* CMiniGameGoldenGoalPopupControllerAbstract::View() const
{
    // Null without a popup, and also when the creator function made a popup of another class, so
    // callers test the result.
    return dynamic_cast<ui::CMiniGameGoldenGoalPopupAbstract*>(m_pMiniGamePopup.Get());
}

bool CMiniGameGoldenGoalPopupControllerAbstract::IsGoal(int value) const
{
    // Both ends are exclusive: with posts 4 and 10, a 5 or a 9 scores, while a 4, a 10 or a 12
    // misses.
    return m_vCardValues[eCARD_LEFT] < value && value < m_vCardValues[eCARD_RIGHT];
}

int CMiniGameGoldenGoalPopupControllerAbstract::CardOfTag(int tag) const
{
    // Relies on the hit-zone tags of the cards being consecutive: the first card's tag gives slot
    // 2, just after the two posts.
    return tag - eHITZONETAG_CARD_1 + eCARD_1;
}

void CMiniGameGoldenGoalPopupControllerAbstract::StartNewGame()
{
    m_eClaimState = eCLAIM_NONE;
    m_bResultAnimated = false;
    InitializeResult();
    // Unlike the base version this leaves the busy flag alone; it drops when the start animation
    // reports its end, so no card can be picked before that.
    if (ui::CMiniGameGoldenGoalPopupAbstract* view = View())
    {
        view->StartNewGame(m_vResultVector, m_spMiniGame);
        view->StartGameAnimation(m_vCardImages[eCARD_LEFT], m_vCardImages[eCARD_RIGHT]);
    }
    else if (m_pMiniGamePopup)
        m_pMiniGamePopup->StartNewGame(m_vResultVector, m_spMiniGame);
}

void CMiniGameGoldenGoalPopupControllerAbstract::InitializeResult()
{
    ClearResults();
    m_vCardValues.assign(kCards, 0);
    CRewardListPtr rewards = Rewards();
    utils::CRandomSource::Seed(static_cast<long>(utils::CWallClock::Now()));
    // The prize is always the first reward.
    m_iWinningIndex = 0;
    if (!rewards.isNull() && !rewards->empty())
    {
        Poco::SharedPtr<storage::CMiniGameResult> result = UpdateGameResultInfo(rewards->front());
        if (!result.isNull())
        {
            // Not marked as a win, because the outcome is open until a card is picked.
            result->SetRewardIndex(0);
            result->SetIsWin(false);
        }
        (*m_vResultVector)[0] = result;
    }
    else
        Log("Not Winning, which is not correct");

    char suits[kCards];
    // Builds the image path from value and suit letter, so both must be set first: 11 and 'c' give
    // "11c.png".
    auto face = [this, &suits](int card) {
        char name[32];
        std::snprintf(name, sizeof name, "%d%c.png", m_vCardValues[card], suits[card]);
        m_vCardImages[card] = m_strCardFolder + name;
    };
    m_vCardValues[eCARD_LEFT] = static_cast<int>(Draw() % 6) + 1;
    suits[eCARD_LEFT] = static_cast<char>('a' + Draw() % 4);
    face(eCARD_LEFT);
    // The right post is 8 to 13 and the left one 1 to 6, so at least one value, 7, lies between
    // them.
    m_vCardValues[eCARD_RIGHT] = static_cast<int>(Draw() % 6) + 8;
    suits[eCARD_RIGHT] = static_cast<char>('a' + Draw() % 4);
    face(eCARD_RIGHT);
    for (int card = eCARD_1; card <= eCARD_3; ++card)
    {
        int v = static_cast<int>(Draw() % 13) + 1;
        // A card equal to a post moves one step inwards: with a left post of 6, a drawn 6 becomes
        // 7. The posts are at least 2 apart, so the moved card cannot land on the other post, and
        // it always scores.
        if (v == m_vCardValues[eCARD_LEFT])
            v = v + 1;
        else if (v == m_vCardValues[eCARD_RIGHT])
            v = v - 1;
        m_vCardValues[card] = v;
    }
    for (int card = eCARD_1; card <= eCARD_3; ++card)
    {
        suits[card] = static_cast<char>('a' + Draw() % 4);
        face(card);
    }
}

void CMiniGameGoldenGoalPopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() < eHITZONETAG_CARD_1 || node->getTag() > eHITZONETAG_CARD_3)
    {
        CMiniGamePopupControllerAbstract::OnButtonPressed(sender, tag);
        return;
    }
    const unsigned int pick = static_cast<unsigned int>(node->getTag());
    if (!AcceptPlay(sender, pick))
        return;
    CRewardListPtr rewards = Rewards();
    // AcceptPlay has refused a game without rewards, so there is a first entry; the entry itself
    // may be null and then counts as 0 chips.
    const long long chips = rewards->front().isNull() ? 0 : rewards->front()->GetChip();
    // Tested before the pick is recorded, so that a refused amount leaves the cards hidden and the
    // busy flag down.
    if (!ClaimFits(chips, 0))
    {
        SendClaim(0, 0, chips, 0, 0, true); // logs the refusal
        return;
    }
    // Has to come before IsGoal, since it stores the picked value.
    OnHitZonePressed(sender, pick);
    const bool goal = IsGoal(m_iPickedValue);
    // A miss is claimed as well, with zero amounts, because the claim also carries the ticket
    // cost.
    SendClaim(0, 0, goal ? chips : 0, 0, 0, goal);
    manager::CCore::GetInstance()->PlaySound(kButtonSound, false);
}

void CMiniGameGoldenGoalPopupControllerAbstract::OnHitZonePressed(engine::Object*, unsigned int tag)
{
    if (m_bIsBusy)
        return;
    m_bIsBusy = true;
    m_iPickedTag = static_cast<int>(tag);
    m_iPickedValue = m_vCardValues[static_cast<size_t>(CardOfTag(m_iPickedTag))];
    if (ui::CMiniGameGoldenGoalPopupAbstract* view = View())
        view->ShowGameAnimation(IsGoal(m_iPickedValue));
}

void CMiniGameGoldenGoalPopupControllerAbstract::OnPlayAgainBtnPressed(engine::Object*, unsigned int)
{
    m_bIsBusy = true;
    StartNewGame();
}

void CMiniGameGoldenGoalPopupControllerAbstract::OnAfterAnimation(int animationTag)
{
    ui::CMiniGameGoldenGoalPopupAbstract* view = View();
    switch (animationTag)
    {
    case eANIMATIONTAG_SHOW_GAME:
        if (m_iPickedTag >= eHITZONETAG_CARD_1 && m_iPickedTag <= eHITZONETAG_CARD_3)
        {
            // Looked up again from the tag; the view gets the card's number counted from 1, not
            // its slot.
            const int card = CardOfTag(m_iPickedTag);
            m_iPickedValue = m_vCardValues[static_cast<size_t>(card)];
            if (view)
                view->EndGameAnimation(m_vCardImages[static_cast<size_t>(card)], m_iPickedTag - eHITZONETAG_CARD_1 + 1);
        }
        break;
    case eANIMATIONTAG_START_GAME:
        m_bIsBusy = false;
        break;
    case eANIMATIONTAG_SHOW_RESULT:
    {
        // Reached when the animation ends and again from OnServerCompleted if the reply came
        // later; EndMessageDue holds the message back until the claim is settled.
        if (!view || !EndMessageDue())
            break;
        if (IsGoal(m_iPickedValue))
        {
            CRewardListPtr rewards = Rewards();
            const bool chips = !rewards.isNull() && !rewards->empty() && !rewards->front().isNull() &&
                               rewards->front()->GetChip() > 0;
            if (chips)
                view->UpdateEndGameMessage(true, m_strChipImg, rewards->front()->GetChip(), "Play Again",
                                           nullptr, utils::eFORMAT_NUMBER_ABBREVIATED);
            else
                Log("Reached impossible case for CMiniGameGoldenGoalPopupControllerAbstract");
        }
        else
        {
            view->UpdateEndGameMessage(false, "", 0, "Try Again", nullptr, utils::eFORMAT_NUMBER_FULL);
            view->ShowMissedAnimation();
        }
        break;
    }
    default:
        Log("Undefined AnimationTag");
        break;
    }
}

}} // namespace QVTemplate::controller
