#pragma once
#include "blackjack/ui/animation/CBJAnimation.h"
#include "blackjack/ui/animation/TBJRefCountPtr.h"
#include "engine/base/Geometry.h"

namespace engine
{
class Sprite;
}

namespace blackjack
{
namespace ui
{

class CBJChipLayer;

// The doubled chip jumps away unseen, then slides back fading in.
class CBJAnimationDoubleBet : public CBJAnimation
{
public:
    static CBJAnimationDoubleBet* Create(CBJChipLayer* chips, engine::Sprite* chip, const engine::Point& offset);
    bool Run(CBJAnimationQueue* queue) override;

private:
    CBJAnimationDoubleBet(CBJChipLayer* chips, engine::Sprite* chip, const engine::Point& offset);
    TBJRefCountPtr<CBJChipLayer> m_spChips;
    TBJRefCountPtr<engine::Sprite> m_spChip;
    engine::Point m_offset;
};

} // namespace ui
} // namespace blackjack
