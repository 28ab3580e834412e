#include "QVTemplate/ui/profile/CPlayerProfileGiftsLayerAbstract.h"

namespace QVTemplate
{
namespace ui
{

void CPlayerProfileGiftsLayerAbstract::onEnter()
{
    CBaseLayer::onEnter();
    if (!m_pControlHandler)
        return;
    m_pControlHandler->GetUserGiftList();
}

CPlayerProfileGiftsLayerAbstract* CreatePlayerProfileGiftsLayer(storage::CPlayerPtr player,
                                                                IProfilePopupControlHandler* handler)
{
    return CPlayerProfileTabLayer::MakeTab<CPlayerProfileGiftsLayerAbstract>(player, handler);
}

} // namespace ui
} // namespace QVTemplate
