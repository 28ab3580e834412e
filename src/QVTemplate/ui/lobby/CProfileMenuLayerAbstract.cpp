#include "QVTemplate/ui/lobby/CProfileMenuLayerAbstract.h"

namespace QVTemplate
{
namespace ui
{

CProfileMenuLayerAbstract* CreateProfileMenuLayer()
{
    return CBaseLayer::MakeLayer<CProfileMenuLayerAbstract>();
}

void CProfileMenuLayerAbstract::RefreshUserInfo(storage::CUserPtr user, CPromoInfoListPtr promotions)
{
    m_spUser = user;
    m_spPromotions = promotions;
    ++m_iRefreshCount;
}

} // namespace ui
} // namespace QVTemplate
