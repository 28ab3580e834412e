#pragma once
#include "QVTemplate/controller/minigame/CMiniGamePopupControllerAbstract.h"
#include "QVTemplate/storage/model/shop/CItem.h"

namespace QVTemplate { namespace controller {

// The lucky spin (mini-game 1): one reward of the list always wins, drawn by the rewards'
// chances, and sits in a random slot of the eight; the other slots are filled from the list,
// never with a reward that looks like the winner. A tap spends the ticket cost and spins.
class CMiniGameLuckySpinPopupControllerAbstract : public CMiniGamePopupControllerAbstract
{
public:
    static FpCreateMiniGamePopup s_fpCreateMiniGamePopup;
    static constexpr int kSlots = 8;

    CMiniGameLuckySpinPopupControllerAbstract();

    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnAfterAnimation(int animationTag) override;
    ui::CMiniGamePopupAbstract* CreateMiniGamePopup(storage::CUserPtr user,
                                                   Poco::SharedPtr<storage::CMiniGame> miniGame) override;
    void InitializeResult() override;
    void OnPlayAgainBtnPressed(engine::Object* sender, unsigned int tag) override;
    virtual void OnHitZonePressed(engine::Object* sender, unsigned int tag);

    const Poco::SharedPtr<storage::CItem>& GetGiftItem() const { return m_spGiftItem; }

protected:
    Poco::SharedPtr<storage::CItem> m_spGiftItem;
};

}} // namespace QVTemplate::controller
