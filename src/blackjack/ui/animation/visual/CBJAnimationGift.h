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

// A gift flies from its sender to its receiver, fading in.
class CBJAnimationGift : public CBJAnimation
{
public:
    static CBJAnimationGift* Create(engine::Sprite* gift, const engine::Point& target);
    bool Run(CBJAnimationQueue* queue) override;

private:
    CBJAnimationGift(engine::Sprite* gift, const engine::Point& target);
    TBJRefCountPtr<engine::Sprite> m_spGift;
    engine::Point m_target;
};

} // namespace ui
} // namespace blackjack
