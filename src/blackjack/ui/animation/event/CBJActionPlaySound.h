#pragma once
#include "blackjack/ui/animation/CBJAnimation.h"

namespace blackjack
{
namespace ui
{

// A sound at its place in the table's picture.
class CBJActionPlaySound : public CBJAnimation
{
public:
    static CBJActionPlaySound* Create(int soundId);
    bool Run(CBJAnimationQueue* queue) override;

private:
    explicit CBJActionPlaySound(int soundId) : m_iSoundId(soundId) {}
    int m_iSoundId;
};

} // namespace ui
} // namespace blackjack
