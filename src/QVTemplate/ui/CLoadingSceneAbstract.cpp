#include "QVTemplate/ui/CLoadingSceneAbstract.h"

namespace QVTemplate { namespace ui {

engine::Scene* CreateLoadingScene()
{
    return CBaseScene::MakeScene<CLoadingSceneAbstract>();
}

}} // namespace QVTemplate::ui
