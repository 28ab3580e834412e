#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendStatus.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/game/CPlayer.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

namespace QVTemplate
{
namespace controller
{

// The profile popup of one player. This body keeps what it was made with; the profile screens
// complete it.
class CProfilePopupControllerAbstract : public CBasePopupController
{
public:
    static Poco::AutoPtr<CProfilePopupControllerAbstract>
    MakeController(Poco::SharedPtr<storage::CPlayer> player, bool liked,
                   storage::CGetInfoUserFriendStatus::EFriendStatus status,
                   const Poco::SharedPtr<storage::CInGameIdentity>& identity, bool ownProfile);

    Poco::SharedPtr<storage::CPlayer> GetPlayer() const { return m_spPlayer; }
    bool GetIsLiked() const { return m_bLiked; }
    storage::CGetInfoUserFriendStatus::EFriendStatus GetFriendStatus() const { return m_eStatus; }
    Poco::SharedPtr<storage::CInGameIdentity> GetInGameIdentity() const { return m_spIdentity; }
    bool GetIsOwnProfile() const { return m_bOwnProfile; }

protected:
    CProfilePopupControllerAbstract(Poco::SharedPtr<storage::CPlayer> player, bool liked,
                                    storage::CGetInfoUserFriendStatus::EFriendStatus status,
                                    const Poco::SharedPtr<storage::CInGameIdentity>& identity,
                                    bool ownProfile);

    Poco::SharedPtr<storage::CPlayer> m_spPlayer;
    bool m_bLiked;
    storage::CGetInfoUserFriendStatus::EFriendStatus m_eStatus;
    Poco::SharedPtr<storage::CInGameIdentity> m_spIdentity;
    bool m_bOwnProfile;
};

} // namespace controller
} // namespace QVTemplate
