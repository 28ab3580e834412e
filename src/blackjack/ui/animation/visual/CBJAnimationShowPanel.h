#pragma once
#include "blackjack/ui/animation/CBJAnimation.h"
#include "blackjack/ui/animation/TBJRefCountPtr.h"

namespace blackjack
{
namespace ui
{

class CBJBaseLayer;

// A panel of the bottom bar sliding up into view from 200 points below, or back down. The
// panel is put at its start at once, so a panel queued for showing is in place before its turn.
class CBJAnimationShowPanel : public CBJAnimation
{
public:
    static CBJAnimationShowPanel* Create(CBJBaseLayer* panel, bool show);
    bool Run(CBJAnimationQueue* queue) override;

    static const float kHiddenY;

protected:
    CBJAnimationShowPanel(CBJBaseLayer* panel, bool show);
    TBJRefCountPtr<CBJBaseLayer> m_spPanel;
    bool m_bShow;
};

} // namespace ui
} // namespace blackjack
