#pragma once
#include <Poco/SharedPtr.h>

#include "QVTemplate/controller/CBaseIAPController.h"
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/storage/model/bonus/CMiniGame.h"
#include "QVTemplate/ui/popup/CLevelUpPopupAbstract.h"

namespace QVTemplate { namespace controller {

// The popup of a level reached: shows the level's reward, opens a mini-game when the user has
// the tickets for it and otherwise sells the first ticket pack. Creating it posts the level to
// the user's Facebook feed (at most once in six hours); showing it every third level asks the
// lobby to offer the rating prompt.
class CLevelUpPopupControllerAbstract : public CBasePopupController, public IStandardViewEvent, public CBaseIAPController
{
public:
    static constexpr int kLuckySpinTag = 101;
    static constexpr int kLottoScratchersTag = 102;
    static constexpr int kGoldenGoalTag = 103;
    // The upsell list whose first product is the ticket pack.
    static constexpr int kTicketUpsellType = 1;

    CLevelUpPopupControllerAbstract(int level, int chips, int gold, int tickets);
    // The reward of the level from the static game data.
    explicit CLevelUpPopupControllerAbstract(int level);
    ~CLevelUpPopupControllerAbstract() override;

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void OnIAPCompleted(int code, int operation, task::CAbstractTaskPtr task) override;
    // The mini-game settings for the signed-in user's level.
    virtual void GetMinigameInfo();
    virtual bool CheckEnoughTicketToPlayMinigame(storage::CMiniGame::EMiniGameId id);
    virtual void PostFacebookFeed();
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    virtual bool IsShowRateGamePopup();

    int GetLevel() const { return m_iLevel; }
    int GetRewardGold() const { return m_iRewardGold; }
    int GetRewardChips() const { return m_iRewardChips; }
    int GetRewardTickets() const { return m_iRewardTickets; }
    ui::CLevelUpPopupAbstract* GetPopup() const { return m_popup.Get(); }
    Poco::SharedPtr<storage::CMiniGame> GetMiniGame(storage::CMiniGame::EMiniGameId id) const;

protected:
    // Queues the game's popup controller at the back.
    virtual void OpenMiniGame(storage::CMiniGame::EMiniGameId id);

    int m_iLevel;
    int m_iRewardGold;
    int m_iRewardChips;
    int m_iRewardTickets;
    Poco::SharedPtr<storage::CMiniGame> m_spLottoScratchersGame;
    Poco::SharedPtr<storage::CMiniGame> m_spGoldenGoalGame;
    Poco::SharedPtr<storage::CMiniGame> m_spLuckySpinGame;
    TPopupView<ui::CLevelUpPopupAbstract> m_popup;

private:
    void Start();
};

}} // namespace QVTemplate::controller
