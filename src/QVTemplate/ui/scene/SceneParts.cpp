/*
 * Connects a profile bar to its controller, refreshes it and disconnects it, doing nothing when
 * the controller is null.
 */
#include "QVTemplate/ui/scene/SceneParts.h"

#include "QVTemplate/ui/lobby/CProfileMenuLayerAbstract.h"

namespace QVTemplate
{
namespace ui
{

Poco::AutoPtr<controller::CProfileControllerAbstract>
AttachProfileBar(Poco::AutoPtr<controller::CProfileControllerAbstract> controller, CProfileMenuLayerAbstract* bar)
{
    if (controller.isNull())
        return controller;
    // The bar is registered first so that the update has something to fill.
    controller->RegisterProfileMenuLayer(bar);
    controller->CallProfileMenuLayerUpdate();
    return controller;
}

// Taking the pointer by value keeps the controller alive for the call.
void RefreshProfileBar(Poco::AutoPtr<controller::CProfileControllerAbstract> controller)
{
    if (!controller.isNull())
        controller->CallProfileMenuLayerUpdate();
}

void DetachProfileBar(Poco::AutoPtr<controller::CProfileControllerAbstract> controller)
{
    if (!controller.isNull())
        controller->RegisterProfileMenuLayer(nullptr);
}

} // namespace ui
} // namespace QVTemplate
