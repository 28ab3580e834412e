#pragma once
#include "blackjack/ui/animation/CBJAnimation.h"
#include "blackjack/ui/animation/TBJRefCountPtr.h"

namespace engine
{
class Sprite;
}

namespace blackjack
{
namespace ui
{

// Turns the dealer's hole card: the back folds away and the face unfolds in its place.
class CBJAnimationFlip : public CBJAnimation
{
public:
    static CBJAnimationFlip* Create(engine::Sprite* faceDown, engine::Sprite* face);
    bool Run(CBJAnimationQueue* queue) override;

    static const int kTurnSound = 2005;

private:
    CBJAnimationFlip(engine::Sprite* faceDown, engine::Sprite* face);
    TBJRefCountPtr<engine::Sprite> m_spFaceDown;
    TBJRefCountPtr<engine::Sprite> m_spFace;
};

} // namespace ui
} // namespace blackjack
