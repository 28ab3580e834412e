#include "QVTemplate/ui/lobby/COnlinePlayerLayerAbstract.h"

namespace QVTemplate
{
namespace ui
{

COnlinePlayerLayerAbstract* CreateOnlinePlayerLayer()
{
    return CBaseLayer::MakeLayer<COnlinePlayerLayerAbstract>();
}

} // namespace ui
} // namespace QVTemplate
