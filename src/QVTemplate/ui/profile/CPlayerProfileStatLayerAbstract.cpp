#include "QVTemplate/ui/profile/CPlayerProfileStatLayerAbstract.h"

namespace QVTemplate
{
namespace ui
{

void CPlayerProfileStatLayerAbstract::onEnter()
{
    CBaseLayer::onEnter();
    if (!m_pControlHandler)
        return;
    m_pControlHandler->GetUserStat();
}

CPlayerProfileStatLayerAbstract* CreatePlayerProfileStatLayer(storage::CPlayerPtr player,
                                                              IProfilePopupControlHandler* handler)
{
    return CPlayerProfileTabLayer::MakeTab<CPlayerProfileStatLayerAbstract>(player, handler);
}

} // namespace ui
} // namespace QVTemplate
