/*
 * Plays one round of a card-and-shot mini game as a chain of sprite animations. StartNewGame turns
 * all cards face down, StartGameAnimation reveals the left and right cards, ShowGameAnimation
 * plays the shot and EndGameAnimation turns the picked card. The opening and the shot each end by
 * sending the listener a code, so the caller can wait for it before the next step. Card faces are
 * kept in members, because the callbacks that show them run only after the flip frames.
 * UpdateEndGameMessage closes the round with a logo or a miss text.
 */
#include "QVTemplate/ui/minigame/CMiniGameGoldenGoalPopupAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/utils/CAnimationUtil.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "app/Config.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/motion/Animate.h"
#include "engine/actions/motion/FadeIn.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace ui {

namespace {

// The frame counts have to match the numbered image files: 9 for a card flip and 15 for either
// outcome of the shot.
const int kShotSound = 12;
const int kFlipFrames = 9;
const int kShotFrames = 15;

// The frames 1 to last of the format, played once.
engine::FiniteTimeAction* Frames(const std::string& format, int last, float delay)
{
    return utils::CAnimationUtil::CreateAnimateWithMultiFile(format, 1, last, delay);
}

} // namespace

// The constructor copies this path into the popup, so a change to it affects only popups created
// afterwards.
std::string CMiniGameGoldenGoalPopupAbstract::s_strCCBPath = "ccb/MinigameGoldenGoal.ccbi";

CMiniGamePopupAbstract* CreateMiniGameGoldenGoalPopup(storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame)
{
    return CMiniGameGoldenGoalPopupAbstract::MakePopup(user, miniGame);
}

CMiniGameGoldenGoalPopupAbstract* CMiniGameGoldenGoalPopupAbstract::MakePopup(storage::CUserPtr user,
                                                                              Poco::SharedPtr<storage::CMiniGame> miniGame)
{
    return MakeMiniGamePopup<CMiniGameGoldenGoalPopupAbstract>(user, miniGame);
}

CMiniGameGoldenGoalPopupAbstract::CMiniGameGoldenGoalPopupAbstract()
    : m_pAnimationSprite(nullptr),
      m_pMissSprite(nullptr),
      m_pGoalLogo(nullptr),
      m_pLeftCard(nullptr),
      m_pRightCard(nullptr),
      m_pResultCard{nullptr, nullptr, nullptr},
      m_pTouchZoneCard{nullptr, nullptr, nullptr}
{
    // These inherited members are set in the constructor so that they already hold this game's
    // values when Init hands over to the base class.
    m_strCCBPath = s_strCCBPath;
    m_iImageTagBase = 1001;
    m_iAmountTagBase = 2001;
    const std::string p = "media/" + Config::s_strCommonImgFolderName;
    // The number is padded with zeros to the width in the format: flip frames run from
    // card0001.png to card0009.png, and goal frames from win_ball_001.png to win_ball_015.png.
    m_strCardFlipFrames = p + "/popup/11_miniGame/animation/goelball/card/card%04d.png";
    m_strCardBack = p + "/common/poker/back.png";
    m_strGoalFrames = p + "/popup/11_miniGame/animation/goelball/win/win_ball_%03d.png";
    m_strMissFrames = p + "/popup/11_miniGame/animation/goelball/fail/ball_fail_%03d.png";
}

CMiniGameGoldenGoalPopupAbstract::~CMiniGameGoldenGoalPopupAbstract()
{
    QV_RELEASE_MEMBER(m_pAnimationSprite);
    QV_RELEASE_MEMBER(m_pMissSprite);
    QV_RELEASE_MEMBER(m_pGoalLogo);
    QV_RELEASE_MEMBER(m_pLeftCard);
    QV_RELEASE_MEMBER(m_pRightCard);
    for (int i = 0; i < 3; ++i)
    {
        QV_RELEASE_MEMBER(m_pResultCard[i]);
        QV_RELEASE_MEMBER(m_pTouchZoneCard[i]);
    }
}

engine::Sprite* CMiniGameGoldenGoalPopupAbstract::GetResultCard(int n) const
{
    // Cards are numbered from 1 outside and from 0 in the array: card 3 is index 2, while 0 and 4
    // give null instead of reading past the array.
    return n >= 1 && n <= 3 ? m_pResultCard[n - 1] : nullptr;
}

bool CMiniGameGoldenGoalPopupAbstract::Init(storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame)
{
    // The base class has to go first, because the touch zones are null until the layout's nodes
    // have been assigned.
    if (!CMiniGamePopupAbstract::Init(user, miniGame))
        return false;
    for (CHitZone* zone : m_pTouchZoneCard)
        ForwardTaps(zone);
    return true;
}

bool CMiniGameGoldenGoalPopupAbstract::StartNewGame(CResultListPtr results, Poco::SharedPtr<storage::CMiniGame> miniGame)
{
    // Without a mini game the ticket price is shown as 0.
    UpdateStartGameMessage(true, utils::CStringUtil::IntToString(miniGame.isNull() ? 0 : miniGame->GetTicket()),
                           "per shot - Pick your card to shoot");
    // All five cards go back to the same reverse image, which removes the faces left from the
    // previous round.
    utils::CCommonUtil::SetSpriteTexture(m_pLeftCard, m_strCardBack, "");
    utils::CCommonUtil::SetSpriteTexture(m_pRightCard, m_strCardBack, "");
    for (engine::Sprite* card : m_pResultCard)
        utils::CCommonUtil::SetSpriteTexture(card, m_strCardBack, "");
    // Only the miss picture is hidden at this point; the shot sprite and the goal logo are reset
    // when StartGameAnimation runs.
    if (m_pMissSprite)
        m_pMissSprite->setVisible(false);
    AssignResult(results);
    return true;
}

// The results are not used here. The faces come in later as arguments of StartGameAnimation and
// EndGameAnimation.
void CMiniGameGoldenGoalPopupAbstract::AssignResult(CResultListPtr)
{
    QV_LOG_DEBUG("CMiniGameGoldenGoalPopupAbstract::AssignResult");
}

void CMiniGameGoldenGoalPopupAbstract::StartGameAnimation(std::string leftImage, std::string rightImage)
{
    if (m_pAnimationSprite)
        m_pAnimationSprite->setVisible(false);
    if (m_pMissSprite)
        m_pMissSprite->setVisible(false);
    // The logo is made transparent and not invisible, because UpdateEndGameMessage brings it back
    // with a fade-in, which works on opacity.
    if (m_pGoalLogo)
        m_pGoalLogo->setOpacity(0);
    // Both faces have to be stored before the actions start, since AssignLeftCard and
    // AssignRightCard read them once the flip has finished.
    m_strLeftFace = leftImage;
    m_strRightFace = rightImage;
    // The sequence fades the card in, plays the flip and only then sets the face, so the card's
    // value stays hidden until the turn is complete.
    if (m_pLeftCard)
        m_pLeftCard->runAction(engine::Sequence::create(
            {engine::FadeIn::create(0.1f), Frames(m_strCardFlipFrames, kFlipFrames, kFlipDelay),
             engine::CallFuncN::create([this](engine::Node* node) { AssignLeftCard(node); })}));
    // Only the right card's sequence carries the final report, so the listener gets it once and
    // not once per card. The face is set just before, so the card is already open when the
    // listener reacts.
    if (m_pRightCard)
        m_pRightCard->runAction(engine::Sequence::create(
            {engine::FadeIn::create(0.1f), Frames(m_strCardFlipFrames, kFlipFrames, kFlipDelay),
             engine::CallFuncN::create([this](engine::Node* node) { AssignRightCard(node); }),
             engine::CallFuncN::create([this](engine::Node* node) { AfterStartGameAnimation(node); })}));
    else
        // Without the right post the picks open at once.
        AfterStartGameAnimation(nullptr);
    // The three result cards only fade in. They stay face down until EndGameAnimation turns the
    // picked one.
    for (engine::Sprite* card : m_pResultCard)
        if (card)
            card->runAction(engine::FadeIn::create(0.1f));
}

void CMiniGameGoldenGoalPopupAbstract::ShowGameAnimation(bool isGoal)
{
    manager::CCore::GetInstance()->PlaySound(kShotSound, false);
    if (!m_pAnimationSprite)
        return;
    // StartGameAnimation hid this sprite. It stays visible after the last frame until
    // ShowMissedAnimation or the next StartGameAnimation hides it.
    m_pAnimationSprite->setVisible(true);
    // The outcome only selects the set of frames; both sets have the same length and delay, and
    // both end in the same report. The callback holds a plain this pointer, so the popup has to
    // stay alive while the sequence runs.
    m_pAnimationSprite->runAction(
        engine::Sequence::create({Frames(isGoal ? m_strGoalFrames : m_strMissFrames, kShotFrames, kShotDelay),
                                  engine::CallFuncN::create([this](engine::Node* node) { AfterShowGameAnimation(node); })}));
}

void CMiniGameGoldenGoalPopupAbstract::EndGameAnimation(std::string image, int cardNumber)
{
    // There is one slot for the picked face, so only one card may be turning at a time; a second
    // call before the flip ends would replace the face that the first card is about to show.
    m_strPickedFace = image;
    engine::Sprite* card = GetResultCard(cardNumber);
    if (!card)
        return;
    // The callbacks run in list order: the face is set first, and AfterShowResultAnimation follows
    // when the player can already see it.
    card->runAction(engine::Sequence::create(
        {Frames(m_strCardFlipFrames, kFlipFrames, kFlipDelay),
         engine::CallFuncN::create([this](engine::Node* node) { AssignCard(node); }),
         engine::CallFuncN::create([this](engine::Node* node) { AfterShowResultAnimation(node); })}));
}

void CMiniGameGoldenGoalPopupAbstract::AfterShowGameAnimation(engine::Node*)
{
    // Code 101 reports the end of the shot and 102 the end of the opening. The listener tells the
    // steps apart by this number alone.
    if (m_pListener)
        m_pListener->OnAfterAnimation(101);
}

void CMiniGameGoldenGoalPopupAbstract::AfterStartGameAnimation(engine::Node*)
{
    if (m_pListener)
        m_pListener->OnAfterAnimation(102);
}

void CMiniGameGoldenGoalPopupAbstract::ShowMissedAnimation()
{
    // Swaps the moving shot for the still miss picture, so the two are never shown on top of each
    // other by this step.
    if (m_pAnimationSprite)
        m_pAnimationSprite->setVisible(false);
    if (m_pMissSprite)
        m_pMissSprite->setVisible(true);
}

void CMiniGameGoldenGoalPopupAbstract::AssignLeftCard(engine::Node* node)
{
    utils::CCommonUtil::SetSpriteTexture(dynamic_cast<engine::Sprite*>(node), m_strLeftFace, "");
}

void CMiniGameGoldenGoalPopupAbstract::AssignRightCard(engine::Node* node)
{
    utils::CCommonUtil::SetSpriteTexture(dynamic_cast<engine::Sprite*>(node), m_strRightFace, "");
}

void CMiniGameGoldenGoalPopupAbstract::AssignCard(engine::Node* node)
{
    // The node passed in is the sprite that ran the action, so this one callback serves all three
    // result cards without knowing which was picked.
    utils::CCommonUtil::SetSpriteTexture(dynamic_cast<engine::Sprite*>(node), m_strPickedFace, "");
}

void CMiniGameGoldenGoalPopupAbstract::UpdateEndGameMessage(bool isWin, std::string image, long long amount,
                                                            std::string buttonText,
                                                            Poco::SharedPtr<storage::CItem> item,
                                                            utils::EFormatNumber numberStyle)
{
    // The base class fills in the general result first. The miss text has to come after it, so
    // that it is the text left in the label.
    CMiniGamePopupAbstract::UpdateEndGameMessage(isWin, image, amount, buttonText, item, numberStyle);
    if (isWin)
    {
        // Fades over one second, starting from the zero opacity that StartGameAnimation set.
        if (m_pGoalLogo)
            m_pGoalLogo->runAction(engine::FadeIn::create(1.0f));
    }
    else if (m_pBetterLuckNextTimeLabel)
        m_pBetterLuckNextTimeLabel->setString("You missed.");
}

bool CMiniGameGoldenGoalPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "AnimationSprite", engine::Sprite, m_pAnimationSprite);
    ENGINE_BIND_MEMBER(target, name, node, "MissSprite", engine::Sprite, m_pMissSprite);
    ENGINE_BIND_MEMBER(target, name, node, "GoalLogo", engine::Sprite, m_pGoalLogo);
    ENGINE_BIND_MEMBER(target, name, node, "LeftCard", engine::Sprite, m_pLeftCard);
    ENGINE_BIND_MEMBER(target, name, node, "RightCard", engine::Sprite, m_pRightCard);
    // The layout numbers cards and touch zones from 1 while the arrays start at 0, so ResultCard1
    // and TouchZoneCard1 both land at index 0. Keep the pairs aligned with GetResultCard.
    ENGINE_BIND_MEMBER(target, name, node, "ResultCard1", engine::Sprite, m_pResultCard[0]);
    ENGINE_BIND_MEMBER(target, name, node, "ResultCard2", engine::Sprite, m_pResultCard[1]);
    ENGINE_BIND_MEMBER(target, name, node, "ResultCard3", engine::Sprite, m_pResultCard[2]);
    ENGINE_BIND_MEMBER(target, name, node, "TouchZoneCard1", CHitZone, m_pTouchZoneCard[0]);
    ENGINE_BIND_MEMBER(target, name, node, "TouchZoneCard2", CHitZone, m_pTouchZoneCard[1]);
    ENGINE_BIND_MEMBER(target, name, node, "TouchZoneCard3", CHitZone, m_pTouchZoneCard[2]);
    return CMiniGamePopupAbstract::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
