#pragma once
#include "blackjack/ui/animation/CBJAnimation.h"

namespace blackjack
{
namespace ui
{

// Takes the user from the table back to the lobby (with the chips offer when he ran out).
class CBJActionLeaveRoom : public CBJAnimation
{
public:
    static CBJActionLeaveRoom* Create(bool outOfChips);
    bool Run(CBJAnimationQueue* queue) override;

private:
    explicit CBJActionLeaveRoom(bool outOfChips) : m_bOutOfChips(outOfChips) {}
    bool m_bOutOfChips;
};

} // namespace ui
} // namespace blackjack
