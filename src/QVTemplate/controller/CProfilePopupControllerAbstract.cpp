#include "QVTemplate/controller/CProfilePopupControllerAbstract.h"

namespace QVTemplate
{
namespace controller
{

CProfilePopupControllerAbstract::CProfilePopupControllerAbstract(
    Poco::SharedPtr<storage::CPlayer> player, bool liked,
    storage::CGetInfoUserFriendStatus::EFriendStatus status,
    const Poco::SharedPtr<storage::CInGameIdentity>& identity, bool ownProfile)
    : m_spPlayer(player), m_bLiked(liked), m_eStatus(status), m_spIdentity(identity),
      m_bOwnProfile(ownProfile)
{
}

Poco::AutoPtr<CProfilePopupControllerAbstract>
CProfilePopupControllerAbstract::MakeController(Poco::SharedPtr<storage::CPlayer> player, bool liked,
                                                storage::CGetInfoUserFriendStatus::EFriendStatus status,
                                                const Poco::SharedPtr<storage::CInGameIdentity>& identity,
                                                bool ownProfile)
{
    return Poco::AutoPtr<CProfilePopupControllerAbstract>(
        new CProfilePopupControllerAbstract(player, liked, status, identity, ownProfile));
}

} // namespace controller
} // namespace QVTemplate
