#include "QVTemplate/ui/profile/CPlayerProfileTabLayer.h"

namespace QVTemplate
{
namespace ui
{

bool CPlayerProfileTabLayer::InitWithData(storage::CPlayerPtr player, IProfilePopupControlHandler* handler)
{
    if (!CBaseLayer::Init())
        return false;
    m_spPlayer = player;
    m_pControlHandler = handler;
    return true;
}

} // namespace ui
} // namespace QVTemplate
