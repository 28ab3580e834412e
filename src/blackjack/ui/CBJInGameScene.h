#pragma once
#include "QVTemplate/ui/base/layer/CBaseScene.h"

namespace blackjack { namespace ui {

// The scene of one blackjack table. So far a bare scene the host can tell apart; the table
// screens fill it.
class CBJInGameScene : public QVTemplate::ui::CBaseScene
{
public:
    // A new table scene under deferred release, or null.
    static engine::Scene* scene();
};

}} // namespace blackjack::ui
