/*
 * Replaces the running scene with one from a swappable factory function, and leaves the current
 * scene alone when the factory returns null.
 */
#include "QVTemplate/controller/CForceRestartPopupController.h"

#include "QVTemplate/ui/CLoadingSceneAbstract.h"
#include "engine/base/Director.h"

namespace QVTemplate { namespace controller {

// Must never be set to null, because the button calls it unchecked.
CForceRestartPopupController::FpCreateScene CForceRestartPopupController::s_fpCStartupScene = &ui::CreateLoadingScene;

void CForceRestartPopupController::OnButtonPressed(engine::Object*, unsigned int)
{
    if (engine::Scene* scene = s_fpCStartupScene())
        engine::Director::getInstance()->replaceScene(scene);
}

}} // namespace QVTemplate::controller
