#include "QVTemplate/ui/profile/CPlayerProfileTrophyLayerAbstract.h"

namespace QVTemplate
{
namespace ui
{

void CPlayerProfileTrophyLayerAbstract::onEnter()
{
    CBaseLayer::onEnter();
    if (!m_pControlHandler)
        return;
    m_spTrophies = m_pControlHandler->GetTrophyList();
    m_pControlHandler->GetUserTrophyList();
}

CPlayerProfileTrophyLayerAbstract* CreatePlayerProfileTrophyLayer(storage::CPlayerPtr player,
                                                                  IProfilePopupControlHandler* handler)
{
    return CPlayerProfileTabLayer::MakeTab<CPlayerProfileTrophyLayerAbstract>(player, handler);
}

} // namespace ui
} // namespace QVTemplate
