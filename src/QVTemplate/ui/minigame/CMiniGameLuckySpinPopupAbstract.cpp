/*
 * Runs a light round the wheel's eight slots and stops it on the winning one. StartNewGame clears
 * the lights, returns the position to slot 0 and fills in the rewards. ShowResultAnimation queues
 * the whole spin as one action sequence, in which SpinOn and SpinOff share m_iSpinPosition and
 * AfterShowResultAnimation comes last. The step count assumes a start at slot 0, so StartNewGame
 * has to come before each spin.
 */
#include "QVTemplate/ui/minigame/CMiniGameLuckySpinPopupAbstract.h"

#include <vector>

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace ui {

namespace {
const int kSpinSound = 13;
} // namespace

std::string CMiniGameLuckySpinPopupAbstract::s_strCCBPath = "ccb/MinigameLuckySpin.ccbi";

CMiniGamePopupAbstract* CreateMiniGameLuckySpinPopup(storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame)
{
    return CMiniGameLuckySpinPopupAbstract::MakePopup(user, miniGame);
}

CMiniGameLuckySpinPopupAbstract* CMiniGameLuckySpinPopupAbstract::MakePopup(storage::CUserPtr user,
                                                                            Poco::SharedPtr<storage::CMiniGame> miniGame)
{
    return MakeMiniGamePopup<CMiniGameLuckySpinPopupAbstract>(user, miniGame);
}

CMiniGameLuckySpinPopupAbstract::CMiniGameLuckySpinPopupAbstract() : m_iSpinPosition(0)
{
    m_strCCBPath = s_strCCBPath;
    m_iImageTagBase = 1001;
    m_iAmountTagBase = 2001;
}

CMiniGameLuckySpinPopupAbstract::~CMiniGameLuckySpinPopupAbstract() = default;

bool CMiniGameLuckySpinPopupAbstract::StartNewGame(CResultListPtr results, Poco::SharedPtr<storage::CMiniGame> miniGame)
{
    HideHighlights(kSlots);
    // A leftover position would shift the stop: starting from 3, a winner at index 2 would end on
    // (3 + 40 + 2) % 8 = 5.
    m_iSpinPosition = 0;
    UpdateStartGameMessage(true, utils::CStringUtil::IntToString(miniGame.isNull() ? 0 : miniGame->GetTicket()),
                           "per spin - Tap to win");
    AssignResult(results);
    return true;
}

void CMiniGameLuckySpinPopupAbstract::ShowResultAnimation(CResultListPtr results)
{
    // The first winning entry decides the stop. With no results or no win this stays 0, and the
    // light rests on the first slot after the fast rounds.
    int winner = 0;
    if (!results.isNull())
        for (size_t i = 0; i < results->size(); ++i)
            if (!(*results)[i].isNull() && (*results)[i]->GetIsWin())
            {
                winner = static_cast<int>(i);
                break;
            }
    std::vector<engine::FiniteTimeAction*> steps;
    // One step lights the current slot, waits, puts it out while moving on, then plays the sound.
    // The reference to steps is used only while the list is built; the queued callbacks capture
    // just the popup, so they do not depend on this function's locals.
    auto step = [this, &steps](float delay) {
        steps.push_back(engine::CallFunc::create([this] { SpinOn(); }));
        steps.push_back(engine::DelayTime::create(delay));
        steps.push_back(engine::CallFunc::create([this] { SpinOff(); }));
        steps.push_back(engine::CallFunc::create([this] { SpinSoundEffect(); }));
    };
    // 40 steps over 8 slots are five full rounds, about 4 seconds, and end at the starting slot. A
    // count that is not a multiple of kSlots would move the final stop.
    for (int i = 0; i < kFastSteps; ++i)
        step(kFastDelay);
    // A winner at index 3 lights slots 0, 1 and 2 for 0.3 seconds each and leaves the position at
    // 3.
    for (int i = 0; i < winner; ++i)
        step(kSlowDelay);
    // Has no matching SpinOff, so the winner stays lit until the next game clears it.
    steps.push_back(engine::CallFunc::create([this] { SpinOn(); }));
    steps.push_back(engine::CallFuncN::create([this](engine::Node* node) { AfterShowResultAnimation(node); }));
    runAction(engine::Sequence::createWithArray(steps));
}

void CMiniGameLuckySpinPopupAbstract::SpinOn()
{
    if (engine::Node* light = RewardNode(kHighlightTagBase + m_iSpinPosition))
        light->setVisible(true);
}

void CMiniGameLuckySpinPopupAbstract::SpinOff()
{
    if (engine::Node* light = RewardNode(kHighlightTagBase + m_iSpinPosition))
        light->setVisible(false);
    // Moves on only after the light is out, or the wrong slot would be darkened. The remainder
    // wraps slot 7 to 0, and the position advances even when the slot has no light node.
    m_iSpinPosition = (m_iSpinPosition + 1) % kSlots;
}

void CMiniGameLuckySpinPopupAbstract::SpinSoundEffect() { manager::CCore::GetInstance()->PlaySound(kSpinSound, false); }

void CMiniGameLuckySpinPopupAbstract::UpdateEndGameMessage(bool isWin, std::string image, long long amount,
                                                           std::string buttonText,
                                                           Poco::SharedPtr<storage::CItem> item,
                                                           utils::EFormatNumber numberStyle)
{
    // Comes first because on a win it shows the chip sprite and the amount label, which the gift
    // case below hides again. A win without an item keeps that standard display.
    CMiniGamePopupAbstract::UpdateEndGameMessage(isWin, image, amount, buttonText, item, numberStyle);
    if (!isWin || item.isNull())
        return;
    // A gift shows its name in place of an image and an amount.
    if (m_pYouveWonLabel)
        m_pYouveWonLabel->setString("You've won " + item->GetName() + ".");
    if (m_pChipSprite)
        m_pChipSprite->setVisible(false);
    if (m_pWonChipLabel)
        m_pWonChipLabel->setVisible(false);
}

}} // namespace QVTemplate::ui
