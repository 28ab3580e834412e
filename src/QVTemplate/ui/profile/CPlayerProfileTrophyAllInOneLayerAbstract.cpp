#include "QVTemplate/ui/profile/CPlayerProfileTrophyAllInOneLayerAbstract.h"

namespace QVTemplate
{
namespace ui
{

CPlayerProfileTrophyAllInOneLayerAbstract*
CreatePlayerProfileTrophyAllInOneLayer(storage::CPlayerPtr player, IProfilePopupControlHandler* handler)
{
    return CPlayerProfileTabLayer::MakeTab<CPlayerProfileTrophyAllInOneLayerAbstract>(player, handler);
}

} // namespace ui
} // namespace QVTemplate
