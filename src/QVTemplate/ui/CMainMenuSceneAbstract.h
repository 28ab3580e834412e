#pragma once
#include "QVTemplate/ui/base/layer/CBaseScene.h"

namespace QVTemplate { namespace ui {

// The lobby scene. So far a bare scene that the start-up road can reach; the lobby screens
// fill it.
class CMainMenuSceneAbstract : public CBaseScene
{
public:
    // A new lobby scene under deferred release, or null.
    static engine::Scene* scene();
};

// The default main menu scene: CMainMenuSceneAbstract::scene().
engine::Scene* CreateMainMenuScene();

}} // namespace QVTemplate::ui
