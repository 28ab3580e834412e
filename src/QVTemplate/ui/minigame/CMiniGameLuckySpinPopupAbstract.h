#pragma once
#include "QVTemplate/ui/minigame/CMiniGameTouchZonePopup.h"

namespace QVTemplate { namespace ui {

// The lucky spin's wheel: eight reward slots in the reward container (image 1001 + i, amount
// 2001 + i, highlight 3001 + i) and the tap zone over the wheel (tag 101). The spin runs a light
// round the wheel five times fast, then slot by slot up to the winner.
class CMiniGameLuckySpinPopupAbstract : public CMiniGameTouchZonePopup
{
public:
    static constexpr int kSlots = 8;
    static constexpr int kFastSteps = 40;
    static constexpr float kFastDelay = 0.1f;
    static constexpr float kSlowDelay = 0.3f;
    static std::string s_strCCBPath;

    static CMiniGameLuckySpinPopupAbstract* MakePopup(storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame);

    CMiniGameLuckySpinPopupAbstract();
    ~CMiniGameLuckySpinPopupAbstract() override;

    bool StartNewGame(CResultListPtr results, Poco::SharedPtr<storage::CMiniGame> miniGame) override;
    void ShowResultAnimation(CResultListPtr results) override;
    void UpdateEndGameMessage(bool isWin, std::string image, long long amount, std::string buttonText,
                              Poco::SharedPtr<storage::CItem> item,
                              utils::EFormatNumber numberStyle) override;
    virtual void SpinOn();
    virtual void SpinOff();
    virtual void SpinSoundEffect();

    int GetSpinPosition() const { return m_iSpinPosition; }

protected:
    int m_iSpinPosition;
};

CMiniGamePopupAbstract* CreateMiniGameLuckySpinPopup(storage::CUserPtr user, Poco::SharedPtr<storage::CMiniGame> miniGame);

}} // namespace QVTemplate::ui
