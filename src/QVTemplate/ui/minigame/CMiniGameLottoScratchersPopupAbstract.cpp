/*
 * Runs the scratch card popup from a fresh card to the reported end. StartNewGame writes the cost
 * line, fills the reward cells, puts out old win lights and sets the cover back to its first
 * frame. ShowResultAnimation then lights the winning cells, plays the scratch sound and runs the
 * cover's frames, with AfterShowResultAnimation as the last step. Both calls take the result list
 * and match entry i to cell i, so they need the list in the same order.
 */
#include "QVTemplate/ui/minigame/CMiniGameLottoScratchersPopupAbstract.h"

#include <cstdio>

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/utils/CAnimationUtil.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "app/Config.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/motion/Animate.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace ui {

namespace {
const int kScratchSound = 11;
} // namespace

// The constructor copies this path, so a change here reaches only popups made afterwards.
std::string CMiniGameLottoScratchersPopupAbstract::s_strCCBPath = "ccb/MinigameLottoScratchers.ccbi";

CMiniGamePopupAbstract* CreateMiniGameLottoScratchersPopup(storage::CUserPtr user,
                                                           Poco::SharedPtr<storage::CMiniGame> miniGame)
{
    return CMiniGameLottoScratchersPopupAbstract::MakePopup(user, miniGame);
}

CMiniGameLottoScratchersPopupAbstract* CMiniGameLottoScratchersPopupAbstract::MakePopup(
    storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame)
{
    return MakeMiniGamePopup<CMiniGameLottoScratchersPopupAbstract>(user, miniGame);
}

CMiniGameLottoScratchersPopupAbstract::CMiniGameLottoScratchersPopupAbstract()
    : m_pScratchSprite(nullptr)
{
    // Must be set before Init, which loads the layout from m_strCCBPath; MakeMiniGamePopup
    // constructs first and then calls Init.
    m_strCCBPath = s_strCCBPath;
    // AssignResult adds the result's index to these bases: cell 0 uses tags 1001 and 2001, cell 7
    // uses 1008 and 2008.
    m_iImageTagBase = 1001;
    m_iAmountTagBase = 2001;
    // A printf pattern with one integer, padded to four digits: frame 1 gives scratcher0001.png.
    // The folder name is read here once, so changing it later does not affect this popup.
    m_strCoverFrames = "media/" + Config::s_strCommonImgFolderName +
                       "/popup/11_miniGame/animation/scratcher/scratcher%04d.png";
}

CMiniGameLottoScratchersPopupAbstract::~CMiniGameLottoScratchersPopupAbstract()
{
    QV_RELEASE_MEMBER(m_pScratchSprite);
}

bool CMiniGameLottoScratchersPopupAbstract::StartNewGame(CResultListPtr results,
                                                         Poco::SharedPtr<storage::CMiniGame> miniGame)
{
    // A null game shows a cost of 0 instead of being dereferenced.
    UpdateStartGameMessage(true, utils::CStringUtil::IntToString(miniGame.isNull() ? 0 : miniGame->GetTicket()),
                           "per card - Scratch to Win");
    AssignResult(results);
    // Puts out the lights of the previous game, since ShowResultAnimation only turns lights on.
    HideHighlights(kCells);
    char first[256];
    // The pattern is used as the format string, so it must keep exactly one integer conversion.
    // snprintf writes at most 255 characters and the terminator.
    std::snprintf(first, sizeof first, m_strCoverFrames.c_str(), 1);
    utils::CCommonUtil::SetSpriteTexture(m_pScratchSprite, first, "");
    return true;
}

void CMiniGameLottoScratchersPopupAbstract::ShowResultAnimation(CResultListPtr results)
{
    // A null entry is skipped but still counts as a position, so later wins keep their own cell: a
    // win at index 2 lights tag 3003. Several cells can be lit.
    if (!results.isNull())
        for (size_t i = 0; i < results->size(); ++i)
            if (!(*results)[i].isNull() && (*results)[i]->GetIsWin())
                if (engine::Node* light = RewardNode(kHighlightTagBase + static_cast<int>(i)))
                    light->setVisible(true);
    manager::CCore::GetInstance()->PlaySound(kScratchSound, false);
    // Passes the popup itself, not the node the action ran on, so the handler gets the same
    // argument whether the cover or the popup runs the action.
    auto* done = engine::CallFuncN::create([this](engine::Node*) { AfterShowResultAnimation(this); });
    // Without a cover there is nothing to animate, yet the end must still be reported, so the
    // popup runs the callback itself.
    if (!m_pScratchSprite)
    {
        runAction(done);
        return;
    }
    m_pScratchSprite->runAction(engine::Sequence::create(
        {utils::CAnimationUtil::CreateAnimateWithMultiFile(m_strCoverFrames, 1, kCoverFrames, kCoverDelay), done}));
}

void CMiniGameLottoScratchersPopupAbstract::UpdateEndGameMessage(bool isWin, std::string image,
                                                                 long long amount, std::string buttonText,
                                                                 Poco::SharedPtr<storage::CItem> item,
                                                                 utils::EFormatNumber numberStyle)
{
    CMiniGamePopupAbstract::UpdateEndGameMessage(isWin, image, amount, buttonText, item, numberStyle);
    // Has to follow the base call, which writes its own consolation text into this label. A win
    // keeps the base's message.
    if (!isWin && m_pBetterLuckNextTimeLabel)
        m_pBetterLuckNextTimeLabel->setString("Try your luck again!");
}

bool CMiniGameLottoScratchersPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "ScratchSprite", engine::Sprite, m_pScratchSprite);
    return CMiniGameTouchZonePopup::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
