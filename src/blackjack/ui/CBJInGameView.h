#pragma once

#include "blackjack/ui/CBJBottomLayer.h"

namespace blackjack {
namespace ui {

// The table view: the controller reaches these directly, without the animation queue.
class CBJInGameView
{
public:
    virtual ~CBJInGameView() {}
    virtual void HideActionPanel(bool /*preSelected*/) {}
    virtual void UpdateEndGameCardValue() {}
    virtual CBJBottomLayer* GetBottomLayer() { return nullptr; }
};

} // namespace ui
} // namespace blackjack
