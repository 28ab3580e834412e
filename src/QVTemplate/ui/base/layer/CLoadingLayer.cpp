/*
 * Builds the overlay from its layout file and makes it claim every touch it is offered.
 */
#include "QVTemplate/ui/base/layer/CLoadingLayer.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/ui/base/Autoreleased.h"

namespace QVTemplate { namespace ui {

// Read at each creation, so a changed path affects later overlays only.
std::string CLoadingLayer::s_strCCBPath = "ccb/LoadingLayer.ccbi";

bool CLoadingLayer::Init(std::string path)
{
    if (!CBaseLayer::Init())
        return false;
    if (!AddCCBNode(path))
        return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    setTouchPriority(kTouchPriority);
    return true;
}

bool CLoadingLayer::onTouchBegan(engine::Touch*)
{
    QV_LOG_DEBUG("Touch event swallowed by LoadingLayer.");
    // Returning true claims the touch; in one-by-one mode a refused touch would be offered to
    // further targets.
    return true;
}

void CLoadingLayer::onTouchEnded(engine::Touch*) {}

CLoadingLayer* CLoadingLayer::InitFromLayout(CLoadingLayer* layer)
{
    return AutoreleasedIf(layer, layer->Init(s_strCCBPath));
}

CLoadingLayer* CreateLoadLayer()
{
    return CLoadingLayer::InitFromLayout(new CLoadingLayer());
}

}} // namespace QVTemplate::ui
