#pragma once
#include "QVTemplate/controller/minigame/CMiniGamePopupControllerAbstract.h"

namespace QVTemplate { namespace controller {

// The lotto scratchers (mini-game 3): the rewards' chances are percentages, the rest of 100
// loses. A won reward fills three cells of the eight; the others come from the card's cell
// list, and no symbol but the winner's appears more than twice, so three equal cells always
// mean the win. Cells the list cannot fill under that cap stay empty.
class CMiniGameLottoScratchersPopupControllerAbstract : public CMiniGamePopupControllerAbstract
{
public:
    static FpCreateMiniGamePopup s_fpCreateMiniGamePopup;
    static constexpr int kCells = 8;
    // How often a symbol other than the winner's may appear on a card.
    static constexpr int kMaxRepeats = 2;

    CMiniGameLottoScratchersPopupControllerAbstract();

    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnAfterAnimation(int animationTag) override;
    ui::CMiniGamePopupAbstract* CreateMiniGamePopup(storage::CUserPtr user,
                                                   Poco::SharedPtr<storage::CMiniGame> miniGame) override;
    void InitializeResult() override;
    void OnPlayAgainBtnPressed(engine::Object* sender, unsigned int tag) override;
    virtual void OnHitZonePressed(engine::Object* sender, unsigned int tag);

protected:
    bool HasGame() const override;
};

}} // namespace QVTemplate::controller
