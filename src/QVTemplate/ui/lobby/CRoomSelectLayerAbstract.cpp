#include "QVTemplate/ui/lobby/CRoomSelectLayerAbstract.h"

namespace QVTemplate
{
namespace ui
{

CRoomSelectLayerAbstract* CRoomSelectLayerAbstract::MakeLayer(int mode)
{
    CRoomSelectLayerAbstract* layer = CBaseLayer::MakeLayer<CRoomSelectLayerAbstract>();
    if (layer)
        layer->SetGameMode(mode);
    return layer;
}

CRoomSelectLayerAbstract* CreateRoomSelectLayer(int mode)
{
    return CRoomSelectLayerAbstract::MakeLayer(mode);
}

} // namespace ui
} // namespace QVTemplate
