#pragma once
#include <vector>

#include "QVTemplate/controller/minigame/CMiniGamePopupControllerAbstract.h"

namespace QVTemplate { namespace ui { class CMiniGameGoldenGoalPopupAbstract; } }

namespace QVTemplate { namespace controller {

// The golden goal (mini-game 2): posts of 1 to 6 and 8 to 13, three hidden cards that never
// equal a post; a card strictly between the posts scores the chips of the game's first reward.
class CMiniGameGoldenGoalPopupControllerAbstract : public CMiniGamePopupControllerAbstract
{
public:
    static FpCreateMiniGamePopup s_fpCreateMiniGamePopup;

    // Card value slots: the posts, then the three cards.
    enum ECard
    {
        eCARD_LEFT = 0,
        eCARD_RIGHT = 1,
        eCARD_1 = 2,
        eCARD_2 = 3,
        eCARD_3 = 4,
    };

    CMiniGameGoldenGoalPopupControllerAbstract();

    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnAfterAnimation(int animationTag) override;
    ui::CMiniGamePopupAbstract* CreateMiniGamePopup(storage::CUserPtr user,
                                                   Poco::SharedPtr<storage::CMiniGame> miniGame) override;
    void StartNewGame() override;
    void InitializeResult() override;
    void OnPlayAgainBtnPressed(engine::Object* sender, unsigned int tag) override;
    virtual void OnHitZonePressed(engine::Object* sender, unsigned int tag);

    const std::vector<int>& GetCardValues() const { return m_vCardValues; }
    const std::vector<std::string>& GetCardImages() const { return m_vCardImages; }
    int GetPickedTag() const { return m_iPickedTag; }
    int GetPickedValue() const { return m_iPickedValue; }
    bool IsGoal(int value) const;

protected:
    ui::CMiniGameGoldenGoalPopupAbstract* View() const;
    int CardOfTag(int tag) const;

    std::vector<int> m_vCardValues;
    std::string m_strCardFolder;
    std::vector<std::string> m_vCardImages;
    int m_iPickedTag;
    int m_iPickedValue;
};

}} // namespace QVTemplate::controller
