#include "QVTemplate/ui/profile/CPlayerProfileTrophyAllInOneDetailLayerAbstract.h"

namespace QVTemplate
{
namespace ui
{

bool CPlayerProfileTrophyAllInOneDetailLayerAbstract::InitWithData(storage::CPlayerPtr player,
                                                                   IProfilePopupControlHandler* handler,
                                                                   std::vector<int> ids)
{
    if (!CPlayerProfileTabLayer::InitWithData(player, handler))
        return false;
    m_groupIds = std::move(ids);
    return true;
}

void CPlayerProfileTrophyAllInOneDetailLayerAbstract::onEnter()
{
    CBaseLayer::onEnter();
    if (!m_pControlHandler)
        return;
    m_pControlHandler->GetTrophyList();
    m_pControlHandler->GetUserTrophyList();
}

CPlayerProfileTrophyAllInOneDetailLayerAbstract*
CreatePlayerProfileTrophyAllInOneDetailLayer(storage::CPlayerPtr player, IProfilePopupControlHandler* handler,
                                             std::vector<int> ids)
{
    return CPlayerProfileTabLayer::MakeTab<CPlayerProfileTrophyAllInOneDetailLayerAbstract>(player, handler,
                                                                                            std::move(ids));
}

} // namespace ui
} // namespace QVTemplate
