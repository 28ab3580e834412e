#include "QVTemplate/ui/profile/CPlayerProfileDetailsLayerAbstract.h"

namespace QVTemplate
{
namespace ui
{

bool CPlayerProfileDetailsLayerAbstract::InitWithData(storage::CPlayerPtr player, bool liked,
                                                      storage::CGetInfoUserFriendStatus::EFriendStatus status,
                                                      IProfilePopupControlHandler* handler, bool showPlaying)
{
    if (!CPlayerProfileTabLayer::InitWithData(player, handler))
        return false;
    m_bLiked = liked;
    m_bLikeShown = !liked;
    m_eStatus = status;
    m_bShowPlaying = showPlaying;
    m_bAddFriendShown = status == storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_NOT_FRIEND;
    return true;
}

void CPlayerProfileDetailsLayerAbstract::RefreshUserInfo(storage::CPlayerPtr player)
{
    if (!player.isNull())
        m_spPlayer = player;
}

void CPlayerProfileDetailsLayerAbstract::UpdateStat(storage::CGeneralStat,
                                                    Poco::SharedPtr<storage::CGameUserStat> stat)
{
    m_spStat = stat;
    ++m_iUpdateStatCount;
}

void CPlayerProfileDetailsLayerAbstract::onEnter()
{
    CBaseLayer::onEnter();
    if (m_pControlHandler)
        m_pControlHandler->GetUserProfileStat();
}

CPlayerProfileDetailsLayerAbstract*
CreatePlayerProfileDetailsLayer(storage::CPlayerPtr player, bool liked,
                                storage::CGetInfoUserFriendStatus::EFriendStatus status,
                                IProfilePopupControlHandler* handler, bool showPlaying)
{
    return CPlayerProfileTabLayer::MakeTab<CPlayerProfileDetailsLayerAbstract>(player, liked, status, handler,
                                                                               showPlaying);
}

} // namespace ui
} // namespace QVTemplate
