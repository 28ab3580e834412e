#pragma once
#include "QVTemplate/ui/base/layer/CBaseScene.h"

namespace QVTemplate { namespace ui {

// The start-up scene: shows the start-up layer and runs the start-up controller. So far a bare
// scene; the start-up screens fill it.
class CLoadingSceneAbstract : public CBaseScene
{
};

// A new start-up scene under deferred release, or null.
engine::Scene* CreateLoadingScene();

}} // namespace QVTemplate::ui
