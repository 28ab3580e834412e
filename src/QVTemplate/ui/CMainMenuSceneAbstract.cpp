#include "QVTemplate/ui/CMainMenuSceneAbstract.h"

namespace QVTemplate { namespace ui {

engine::Scene* CMainMenuSceneAbstract::scene() { return CBaseScene::MakeScene<CMainMenuSceneAbstract>(); }

engine::Scene* CreateMainMenuScene() { return CMainMenuSceneAbstract::scene(); }

}} // namespace QVTemplate::ui
