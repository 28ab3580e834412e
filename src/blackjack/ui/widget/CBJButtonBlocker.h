#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "engine/layout/LayerLoader.h"
#include "engine/nodes/Layer.h"

namespace blackjack
{
namespace ui
{

// An invisible wall over buttons: while it is on stage and visible, a touch inside its box
// is taken before any other handler and goes nowhere. Its own visible flag alone counts.
class CBJButtonBlocker : public engine::Layer,
                         public QVTemplate::ui::TNodeBindable<CBJButtonBlocker, engine::LayerLoader>
{
public:
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
};

} // namespace ui
} // namespace blackjack
