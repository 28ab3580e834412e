#pragma once
#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/popup/CRoomSelectPopupControllerAbstract.h"
#include "QVTemplate/controller/ILobbyViewHandler.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/game/CGameRoom.h"
#include "QVTemplate/storage/model/game/CGameRoomList.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include <string>
#include <vector>

namespace QVTemplate
{
namespace manager
{
class CSettingsManager;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace controller
{

// The controller behind the main menu scene. Each entry into the lobby shows what waited for it
// (optional update, invitation, rating prompt, gift received, the chip store when out of chips),
// starts push rewards and asks the server for the lobby popups (operation 44), whose reply
// queues upsell, news, daily bonus and cross-sell and refreshes the lobby's widgets.
class CLobbyControllerAbstract : public CBaseController, public IStandardViewEvent
{
public:
    typedef Poco::SharedPtr<std::vector<Poco::AutoPtr<storage::CGameRoom>>> CGameRoomListPtr;
    typedef Poco::AutoPtr<CBasePopupController> (*FpCreateRoomSelectCont)(CGameRoomListPtr rooms);

    static constexpr int kOpFbLogin = 2;
    static constexpr int kOpFbUserInfo = 17;
    static constexpr int kOpAddFbFriend = 18;
    static constexpr int kOpLobbyPopup = 44;
    static constexpr int kAutoBuyInTag = 601;
    static constexpr int kFastTableTag = 602;

    // Builds the play-with-friends popup of OnFriendBtnPressed.
    static FpCreateRoomSelectCont s_fpCreateRoomSelectCont;

    CLobbyControllerAbstract();
    ~CLobbyControllerAbstract() override;

    void OnActionCompleted(int code, int operation,
                           Poco::AutoPtr<storage::CAbstractManagerData> data) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;

    virtual int GetNumber() const { return m_iNumber; }
    virtual int GetNumber() { return m_iNumber; }
    virtual void SetIsShowPopup(const bool& v) { m_bIsShowPopup = v; }
    virtual bool GetIsShowPopup() const { return m_bIsShowPopup; }
    virtual bool GetIsShowPopup() { return m_bIsShowPopup; }
    virtual void SetIsSliding(const bool& v) { m_bIsSliding = v; }
    virtual bool GetIsSliding() const { return m_bIsSliding; }
    virtual bool GetIsSliding() { return m_bIsSliding; }
    virtual void SetIsBackFromInGame(const bool& v) { m_bIsBackFromInGame = v; }
    virtual bool GetIsBackFromInGame() const { return m_bIsBackFromInGame; }
    virtual bool GetIsBackFromInGame() { return m_bIsBackFromInGame; }

    // The entry sequence, run every time the lobby comes on screen.
    virtual void OnLayerEnter();
    virtual void PopOptionalUpdate();
    virtual void PopFacebookConnect() {}
    virtual void SetViewHandler(ILobbyViewHandler* handler) { m_pViewHandler = handler; }
    virtual void ChangeToMainMenuLayer();
    virtual void ChangeToLobbyLayer(int gameMode);
    virtual void OnGameModeBtnPressed(int tag);
    virtual void OnMultiHrsBonusBtnPressed();
    virtual void OnRewardCenterBtnPressed();
    virtual void CheckTimeLimitBonus() {}
    virtual void MoreGamePopup();
    virtual Poco::SharedPtr<storage::CGameRoomList> GetRoomList(int);
    virtual void OnRoomBtnPressed(Poco::AutoPtr<storage::CGameRoom> room,
                                  CRoomSelectPopupControllerAbstract::ETableMode mode);
    virtual void OnFriendBtnPressed(CGameRoomListPtr rooms);
    virtual void ShowSitNGoRulePopup();
    virtual void ShowSitNGoResultPopup(int place, long long amount);
    virtual void ShowStorePopup();
    void OnPopupEvent(std::string popupTag, int button) override;
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    virtual bool CheckPlayerCanJoinGameBYBuyIn(int roomId);
    virtual void SetIsShowOutOfChipsPopup(const bool& v) { m_bIsShowOutOfChipsPopup = v; }
    virtual bool GetIsShowOutOfChipsPopup() const { return m_bIsShowOutOfChipsPopup; }
    virtual bool GetIsShowOutOfChipsPopup() { return m_bIsShowOutOfChipsPopup; }
    virtual void PopOutOfChips();

    void SetMhourBonusInfo(Poco::SharedPtr<storage::CUserMhourBonus> bonus, storage::CBonusListPtr list,
                           long serverTime);
    // After a claim of the multi-hour bonus popup: stores the new state and refreshes the page.
    void UpdateMhourTimer(Poco::SharedPtr<storage::CUserMhourBonus> bonus, storage::CBonusListPtr list,
                          long serverTime);

    ILobbyViewHandler* GetViewHandler() const { return m_pViewHandler; }
    Poco::SharedPtr<storage::CUserMhourBonus> GetMhourBonus() const { return m_spMhourBonus; }
    storage::CBonusListPtr GetMhourBonusList() const { return m_spMhourBonusList; }
    long GetServerTime() const { return m_lServerTime; }

protected:
    // The lobby reply's steps that need a successful reply.
    void ApplyLobbyReply(server::CQVServerData& data);
    void PopCrossSell();
    // Points the home button of the view's menu bar back at the main menu page.
    void EnableHomeToMainMenu();

    ILobbyViewHandler* m_pViewHandler;
    int m_iNumber;
    bool m_bIsShowPopup;
    bool m_bIsBackFromInGame;
    bool m_bIsSliding;
    bool m_bIsShowOutOfChipsPopup;
    bool m_bOutOfChipsEventPending;
    Poco::SharedPtr<manager::CSettingsManager> m_spSettingsManager;
    Poco::SharedPtr<storage::CUserMhourBonus> m_spMhourBonus;
    storage::CBonusListPtr m_spMhourBonusList;
    long m_lServerTime;
};

// The template's lobby controller; the default of the main menu scene's hook.
Poco::AutoPtr<CLobbyControllerAbstract> CreateLobbyController();
// The default of CLobbyControllerAbstract::s_fpCreateRoomSelectCont.
Poco::AutoPtr<CBasePopupController>
CreateRoomSelectPopupController(CLobbyControllerAbstract::CGameRoomListPtr rooms);

} // namespace controller
} // namespace QVTemplate
