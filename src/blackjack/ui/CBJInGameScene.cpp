#include "blackjack/ui/CBJInGameScene.h"

namespace blackjack { namespace ui {

engine::Scene* CBJInGameScene::scene() { return QVTemplate::ui::CBaseScene::MakeScene<CBJInGameScene>(); }

}} // namespace blackjack::ui
