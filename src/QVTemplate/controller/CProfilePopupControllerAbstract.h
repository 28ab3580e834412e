/*
 * Carries the state and entry points of a profile popup between its view, the managers and the
 * server. A caller supplies the player, like flag, friend status, optional in-game identity and
 * show-playing flag, through MakeController or the replaceable factory pointer. The view calls in
 * through the control-handler overrides, and replies come back by operation code to
 * OnServerCompleted or OnActionCompleted. Player, popup and table data sit in protected members,
 * open to a game's subclass and readable by others through the getters.
 */
#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendStatus.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/storage/model/user/CGameUserStat.h"
#include "QVTemplate/storage/model/user/CGeneralStat.h"
#include "QVTemplate/ui/profile/IProfilePopupControlHandler.h"

#include <json/json.h>
#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include <string>
#include <vector>

namespace QVTemplate
{
namespace ui
{
class CProfilePopupAbstract;
}
namespace controller
{

// The tabbed profile popup of one player, the signed-in user or anybody else. The own profile is
// filled from the account's caches at once and refreshed in the background; another player's
// tabs wait for the server behind the loading overlay.
class CProfilePopupControllerAbstract : public CBasePopupController,
                                        public ui::IProfilePopupControlHandler,
                                        public IStandardViewEvent
{
public:
    typedef storage::CGetInfoUserFriendStatus::EFriendStatus EFriendStatus;
    // A plain function pointer, so a game can plug in a free function, a static function or a
    // lambda without captures, but nothing that carries state of its own.
    typedef Poco::AutoPtr<CProfilePopupControllerAbstract> (*FactoryFn)(
        storage::CPlayerPtr, bool, EFriendStatus, const Poco::SharedPtr<storage::CInGameIdentity>&, bool);

    // Replaced by the game at start-up with its own subclass.
    static FactoryFn s_fpProfilePopupController;

    // showPlaying: show what the player is playing, with the offer to join that table.
    static Poco::AutoPtr<CProfilePopupControllerAbstract>
    MakeController(storage::CPlayerPtr player, bool liked, EFriendStatus status,
                   const Poco::SharedPtr<storage::CInGameIdentity>& identity, bool showPlaying);

    // The identity may be an empty pointer and the status eFRIENDSTATUS_UNKNOWN: the friends
    // screen passes both for the signed-in user's own profile, with liked false and showPlaying
    // true.
    CProfilePopupControllerAbstract(storage::CPlayerPtr player, bool liked, EFriendStatus status,
                                    const Poco::SharedPtr<storage::CInGameIdentity>& identity,
                                    bool showPlaying);
    ~CProfilePopupControllerAbstract() override;

    void OnActionCompleted(int code, int operation,
                           Poco::AutoPtr<storage::CAbstractManagerData> data) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;

    void GiveChips(storage::CPlayerPtr player) override;
    void GiveGifts(storage::CPlayerPtr player) override;
    std::string GetPasscode() override;
    void UpdateUserName(std::string name) override;
    void UpdateUserProfilePic() override;
    void GiveLike() override;
    void JoinTable() override;
    void AddFriend() override;
    void ConnectFB() override;
    storage::CUserPtr GetCurrentUser() override;
    void GetUserStat() override;
    void GetUserProfileStat() override;
    void GetUserTrophyList() override;
    void GetUserGiftList() override;
    void GetRoomInfo(std::string& roomName, long long& minRequirement) override;
    TrophyList GetTrophyList() override;
    void GetPlayerByPid(unsigned long long pid) override;
    bool GetIsCurrentUser() override;
    virtual void GoToGame();
    void OnPopupEvent(std::string popupTag, int button) override;
    void OnPopupClose() override;
    bool CheckPlayerCanJoinGameBYBuyIn(int roomId) override;
    virtual Poco::SharedPtr<storage::CGameUserStat> GetGameUserStat(const Json::Value& stats);
    virtual std::vector<Poco::SharedPtr<storage::CGameUserStat>>
    GetAllInOneGameUserStat(const Json::Value& stats);

    storage::CPlayerPtr GetPlayer() const { return m_spPlayer; }
    bool GetIsLiked() const { return m_bLiked; }
    EFriendStatus GetFriendStatus() const { return m_eStatus; }
    Poco::SharedPtr<storage::CInGameIdentity> GetInGameIdentity() const { return m_spIdentity; }
    bool GetShowPlaying() const { return m_bShowPlaying; }
    int GetRoomId() const { return m_iRoomId; }
    int GetTableMode() const { return m_iTableMode; }
    long long GetTableId() const { return m_llTableId; }
    int GetGambleId() const { return m_iGambleId; }
    // Returns a reference into the controller, so copy the record if it has to outlive the
    // controller or a later change to it.
    const Json::Value& GetRoomRecord() const { return m_jRoom; }
    // A borrowed pointer: no engine reference is added for the caller, and it can be null while no
    // popup is set.
    ui::CProfilePopupAbstract* GetPopup() const { return m_pPopup; }

    // Operation codes of the replies this controller handles.
    enum
    {
        // Replies are matched to requests by these numbers, so they must stay equal to what the
        // managers send back. The society controller relies on the same 2, 17 and 21 for its
        // Facebook log-in, Facebook user info and player-by-pid replies.
        kOpFbLogin = 2,
        kOpPlayerInfo = 8,
        kOpUserStat = 9,
        kOpUserTrophy = 10,
        kOpUserGift = 11,
        kOpAddFriend = 12,
        kOpLike = 13,
        kOpFbUserInfo = 17,
        kOpAddFbFriend = 18,
        kOpProfileStat = 19,
        kOpPlayerByPid = 21,
        kOpGetTable = 49,
        kOpRename = 50,
        // The own-profile replies have codes apart from 9, 10, 11 and 19, so a handler can tell
        // them from another player's without looking into the data.
        kOpOwnTrophy = 61,
        kOpOwnGift = 62,
        kOpOwnStat = 63,
        kOpOwnProfileStat = 64,
    };

protected:
    // The general statistics are passed as a copy, while the JSON is only borrowed for the call.
    void RefreshStat(storage::CGeneralStat general, const Json::Value& stats);
    void ShowDetailsStat(storage::CGeneralStat general, const Json::Value& stats);
    // The statistics of the statistics tab, or of the details tab's line.
    void RequestStats(bool forDetails);
    void ApplyGetTable(Poco::AutoPtr<server::CQVServerData> data);
    // Whether the reply's request was about this profile's player (true when it names nobody).
    bool IsAboutThisPlayer(int operation, server::CQVServerData& reply) const;

    storage::CPlayerPtr m_spPlayer;
    bool m_bLiked;
    bool m_bShowPlaying;
    int m_iRoomId;
    int m_iTableMode;
    // A default Json::Value is null, so this stays null until a record is assigned.
    Json::Value m_jRoom;
    long long m_llTableId;
    int m_iGambleId;
    EFriendStatus m_eStatus;
    ui::CProfilePopupAbstract* m_pPopup; // one engine reference while set
    Poco::SharedPtr<storage::CInGameIdentity> m_spIdentity;
};

// Has the same signature as FactoryFn, so its address can be stored in s_fpProfilePopupController.
// The status type is spelled out because the EFriendStatus typedef is scoped to the class.
Poco::AutoPtr<CProfilePopupControllerAbstract>
CreateProfilePopupController(storage::CPlayerPtr player, bool liked,
                             storage::CGetInfoUserFriendStatus::EFriendStatus status,
                             const Poco::SharedPtr<storage::CInGameIdentity>& identity, bool showPlaying);

} // namespace controller
} // namespace QVTemplate
