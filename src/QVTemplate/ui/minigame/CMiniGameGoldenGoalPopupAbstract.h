/*
 * Declares the goal game's popup, which adds two post cards, three pickable cards and the shot's
 * animations to the shared mini-game popup. The overrides keep the common entry points for setup,
 * a new game, the results and the end message. The added animation methods carry what this game
 * needs beyond those: the two post images, whether the shot is a goal, and the number of the
 * picked card.
 */
#pragma once
#include "QVTemplate/ui/minigame/CMiniGamePopupAbstract.h"

namespace QVTemplate { namespace ui {

class CHitZone;

// The golden goal: two open cards as the posts, three face-down cards between them with a tap
// zone each (tags 201 to 203), the shot and the turn of the picked card.
class CMiniGameGoldenGoalPopupAbstract : public CMiniGamePopupAbstract
{
public:
    static std::string s_strCCBPath;
    static constexpr float kFlipDelay = 0.1f;
    static constexpr float kShotDelay = 0.1f;

    static CMiniGameGoldenGoalPopupAbstract* MakePopup(storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame);

    CMiniGameGoldenGoalPopupAbstract();
    ~CMiniGameGoldenGoalPopupAbstract() override;

    bool Init(storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame) override;
    bool StartNewGame(CResultListPtr results, Poco::SharedPtr<storage::CMiniGame> miniGame) override;
    void UpdateEndGameMessage(bool isWin, std::string image, long long amount, std::string buttonText,
                              Poco::SharedPtr<storage::CItem> item,
                              utils::EFormatNumber numberStyle) override;
    void AssignResult(CResultListPtr results) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    using CMiniGamePopupAbstract::StartGameAnimation;
    using CMiniGamePopupAbstract::EndGameAnimation;
    // Takes arguments, so it overloads the base's StartGameAnimation() and does not override it; a
    // call without arguments still runs the base version. The same holds for EndGameAnimation
    // below. Without the two using lines, these declarations would hide the base forms from
    // callers that hold this type.
    virtual void StartGameAnimation(std::string leftImage, std::string rightImage);
    virtual void ShowGameAnimation(bool isGoal);
    virtual void EndGameAnimation(std::string image, int cardNumber);
    virtual void AfterShowGameAnimation(engine::Node* node);
    virtual void AfterStartGameAnimation(engine::Node* node);
    void ShowMissedAnimation();
    void AssignLeftCard(engine::Node* node);
    void AssignRightCard(engine::Node* node);
    void AssignCard(engine::Node* node);

    engine::Sprite* GetAnimationSprite() const { return m_pAnimationSprite; }
    engine::Sprite* GetMissSprite() const { return m_pMissSprite; }
    engine::Sprite* GetGoalLogo() const { return m_pGoalLogo; }
    engine::Sprite* GetLeftCard() const { return m_pLeftCard; }
    engine::Sprite* GetRightCard() const { return m_pRightCard; }
    engine::Sprite* GetResultCard(int n) const;
    // The reference points into the popup, so it must not be kept beyond the popup's life.
    const std::string& GetCardBackImage() const { return m_strCardBack; }

protected:
    engine::Sprite* m_pAnimationSprite;
    engine::Sprite* m_pMissSprite;
    engine::Sprite* m_pGoalLogo;
    engine::Sprite* m_pLeftCard;
    engine::Sprite* m_pRightCard;
    // Runs parallel to m_pTouchZoneCard: both have three entries, with valid indices 0 to 2.
    engine::Sprite* m_pResultCard[3];
    CHitZone* m_pTouchZoneCard[3];
    std::string m_strCardFlipFrames;
    std::string m_strLeftFace;
    std::string m_strRightFace;
    std::string m_strPickedFace;
    std::string m_strCardBack;
    std::string m_strGoalFrames;
    std::string m_strMissFrames;
};

CMiniGamePopupAbstract* CreateMiniGameGoldenGoalPopup(storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame);

}} // namespace QVTemplate::ui
