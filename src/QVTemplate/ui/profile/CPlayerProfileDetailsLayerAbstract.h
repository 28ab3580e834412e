#pragma once
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendStatus.h"
#include "QVTemplate/storage/model/user/CGameUserStat.h"
#include "QVTemplate/storage/model/user/CGeneralStat.h"
#include "QVTemplate/ui/profile/CPlayerProfileTabLayer.h"

namespace QVTemplate
{
namespace ui
{

// Tab 1 of the profile popup: who the player is and what can be done for him. This body keeps
// what the popup and the controller hand it and asks for its statistics on entering the stage;
// its layout and buttons are still to come.
class CPlayerProfileDetailsLayerAbstract : public CPlayerProfileTabLayer
{
public:
    using CPlayerProfileTabLayer::InitWithData;
    virtual bool InitWithData(storage::CPlayerPtr player, bool liked,
                              storage::CGetInfoUserFriendStatus::EFriendStatus status,
                              IProfilePopupControlHandler* handler, bool showPlaying);
    virtual void RefreshUserInfo(storage::CPlayerPtr player);
    virtual void RemoveAddFriendButton() { m_bAddFriendShown = false; }
    virtual void SetLikeButtonToDim() { m_bLikeShown = false; }
    // A refused like gives the button back.
    virtual void SetLikeButtonToNormal() { m_bLikeShown = true; }
    virtual void UpdateStat(storage::CGeneralStat general, Poco::SharedPtr<storage::CGameUserStat> stat);
    virtual void UpdateDataAfterConnectFB() { ++m_iConnectFbCount; }
    void onEnter() override;

    bool GetLiked() const { return m_bLiked; }
    bool GetShowPlaying() const { return m_bShowPlaying; }
    storage::CGetInfoUserFriendStatus::EFriendStatus GetFriendStatus() const { return m_eStatus; }
    bool IsLikeShown() const { return m_bLikeShown; }
    bool IsAddFriendShown() const { return m_bAddFriendShown; }
    int GetUpdateStatCount() const { return m_iUpdateStatCount; }
    int GetConnectFbCount() const { return m_iConnectFbCount; }
    Poco::SharedPtr<storage::CGameUserStat> GetLastStat() const { return m_spStat; }

protected:
    bool m_bLiked = false;
    bool m_bShowPlaying = false;
    storage::CGetInfoUserFriendStatus::EFriendStatus m_eStatus =
        storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN;
    bool m_bLikeShown = true;
    bool m_bAddFriendShown = true;
    int m_iUpdateStatCount = 0;
    int m_iConnectFbCount = 0;
    Poco::SharedPtr<storage::CGameUserStat> m_spStat;
};

CPlayerProfileDetailsLayerAbstract*
CreatePlayerProfileDetailsLayer(storage::CPlayerPtr player, bool liked,
                                storage::CGetInfoUserFriendStatus::EFriendStatus status,
                                IProfilePopupControlHandler* handler, bool showPlaying);

} // namespace ui
} // namespace QVTemplate
