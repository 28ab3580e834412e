#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/ui/popup/CRatingPopupAbstract.h"

namespace QVTemplate { namespace controller {

// The rate-the-game prompt: the device's alert with rate, remind-later and no-thanks; the answer
// is stored as the rating status (3 rated, 0 remind later, 4 never) that decides whether the
// prompt comes again.
class CRatingPopupControllerAbstract : public CBasePopupController, public IStandardViewEvent
{
public:
    enum ERateGameStatus
    {
        eRATE_GAME_REMIND_LATER = 0,
        eRATE_GAME_LEVEL3 = 1,
        eRATE_GAME_FOLLOW_UP = 2,
        eRATE_GAME_RATED = 3,
        eRATE_GAME_NEVER = 4,
    };
    static constexpr int kGACategoryRateGame = 4;
    static constexpr int kGAActionLevel3 = 15;
    static constexpr int kGAActionFollowUp = 16;

    CRatingPopupControllerAbstract();

    // False (nothing shown) when the view cannot be built.
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    // The alert's answer: 1 rate, 2 remind me later, anything else no thanks.
    void OnAlertViewEvent(int button) override;

    // The stored status is 1: the first prompt, at level 3.
    bool IsLevel3() const;
    int GetRateGameGAAction() const;
    ui::CRatingPopupAbstract* GetPopup() const { return m_popup.Get(); }

protected:
    TPopupView<ui::CRatingPopupAbstract> m_popup;
};

}} // namespace QVTemplate::controller
