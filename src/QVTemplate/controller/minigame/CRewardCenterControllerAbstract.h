/*
 * Declares the controller behind the reward center screen, which keeps one settings object per
 * game slot and a plain pointer to its view. GetMinigameInfo fills the slots, and
 * CallViewHandlerUpdate then prompts the registered view to read them again through the getters.
 * Presses arrive at OnButtonPressed, and a purchase started there is answered in OnIAPCompleted.
 */
#pragma once
#include <Poco/SharedPtr.h>

#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/CBaseIAPController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/minigame/IMiniGameViewHandler.h"
#include "QVTemplate/storage/model/bonus/CMiniGame.h"
#include "QVTemplate/storage/model/user/CUser.h"

namespace QVTemplate { namespace controller {

// The reward center's three game slots (1 lotto scratchers, 2 golden goal, 3 lucky spin) read
// from the static data for the user's level, the ticket check before a game, the ticket pack and
// the more-games popup. It sends no request of its own.
class CRewardCenterControllerAbstract : public CBaseController, public IStandardViewEvent, public CBaseIAPController
{
public:
    // The view's nodes must carry these tags, since OnButtonPressed switches on them. The
    // mini-game popups reuse some numbers with other meanings (101 is their hit zone), so a tag is
    // only valid within its own controller.
    enum EButtonTag
    {
        eREWARDCENTERBTN_GET_TICKET = 101,
        eREWARDCENTERBTN_GAME_1 = 102,
        eREWARDCENTERBTN_GAME_2 = 103,
        eREWARDCENTERBTN_GAME_3 = 104,
        eREWARDCENTERBTN_MORE_GAME = 105,
    };
    static constexpr int kTicketUpsellType = 1;

    CRewardCenterControllerAbstract();
    ~CRewardCenterControllerAbstract() override;

    void OnActionCompleted(int code, int operation, Poco::AutoPtr<storage::CAbstractManagerData> data) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;

    virtual void CallViewHandlerUpdate();
    // Both overloads hand out the same shared object. A pointer taken earlier is not redirected
    // when GetMinigameInfo reassigns the slot, so fetch it again after a reload.
    virtual Poco::SharedPtr<storage::CMiniGame> GetMinigame1() const { return m_spMinigame1; }
    virtual Poco::SharedPtr<storage::CMiniGame> GetMinigame1() { return m_spMinigame1; }
    virtual Poco::SharedPtr<storage::CMiniGame> GetMinigame2() const { return m_spMinigame2; }
    virtual Poco::SharedPtr<storage::CMiniGame> GetMinigame2() { return m_spMinigame2; }
    virtual Poco::SharedPtr<storage::CMiniGame> GetMinigame3() const { return m_spMinigame3; }
    virtual Poco::SharedPtr<storage::CMiniGame> GetMinigame3() { return m_spMinigame3; }
    virtual void GetMinigameInfo();
    virtual bool CheckEnoughTicketToPlayMinigame(storage::CMiniGame::EMiniGameId id);
    virtual storage::CUserPtr GetCurrentUser();
    // The handler must outlive this controller or be reset with nullptr first, because
    // CallViewHandlerUpdate only tests for null.
    virtual void SetViewHandler(IMiniGameViewHandler* handler) { m_pViewHandler = handler; }
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnIAPCompleted(int code, int operation, task::CAbstractTaskPtr task) override;

    IMiniGameViewHandler* GetViewHandler() const { return m_pViewHandler; }

protected:
    Poco::SharedPtr<storage::CMiniGame> m_spMinigame1;
    Poco::SharedPtr<storage::CMiniGame> m_spMinigame2;
    Poco::SharedPtr<storage::CMiniGame> m_spMinigame3;
    IMiniGameViewHandler* m_pViewHandler; // the layer; not owned
};

// The returned pointer holds the new controller's only reference, so the caller has to keep it.
Poco::AutoPtr<CRewardCenterControllerAbstract> CreateRewardCenterController();

}} // namespace QVTemplate::controller
