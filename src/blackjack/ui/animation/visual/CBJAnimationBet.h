#pragma once
#include "blackjack/ui/animation/CBJAnimation.h"
#include "blackjack/ui/animation/TBJRefCountPtr.h"
#include "engine/base/Geometry.h"

#include <vector>

namespace engine
{
class Sprite;
}

namespace blackjack
{
namespace ui
{

class CBJChipLayer;

// Chips slide onto the table from offset away while the given chips fade in.
class CBJAnimationBet : public CBJAnimation
{
public:
    static const int kPutBetSound = 2003;
    // Either sprite may be null.
    static CBJAnimationBet* Create(CBJChipLayer* chips, const engine::Point& offset, engine::Sprite* first,
                                   engine::Sprite* second);
    bool Run(CBJAnimationQueue* queue) override;

private:
    CBJAnimationBet(CBJChipLayer* chips, const engine::Point& offset, engine::Sprite* first, engine::Sprite* second);
    TBJRefCountPtr<CBJChipLayer> m_spChips;
    engine::Point m_offset;
    std::vector<TBJRefCountPtr<engine::Sprite>> m_vSprites;
};

} // namespace ui
} // namespace blackjack
