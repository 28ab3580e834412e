#pragma once
#include "QVTemplate/ui/profile/CPlayerProfileTabLayer.h"

namespace QVTemplate
{
namespace ui
{

// Tab 3 of the profile popup on an all-in-one core: the trophy groups. This body keeps what
// the popup hands it; its groups, layout and cells are still to come.
class CPlayerProfileTrophyAllInOneLayerAbstract : public CPlayerProfileTabLayer
{
};

CPlayerProfileTrophyAllInOneLayerAbstract*
CreatePlayerProfileTrophyAllInOneLayer(storage::CPlayerPtr player, IProfilePopupControlHandler* handler);

} // namespace ui
} // namespace QVTemplate
