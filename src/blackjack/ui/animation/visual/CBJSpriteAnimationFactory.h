#pragma once
#include "engine/base/Geometry.h"

namespace engine
{
class FiniteTimeAction;
class Node;
} // namespace engine

namespace blackjack
{
namespace ui
{

// The timed actions of the table's animations, so every animation of a kind looks the same.
// Each returns a new autoreleased action for one node; d is seconds, moves run at constant speed.
class CBJSpriteAnimationFactory
{
public:
    // A horizontal shake of 0.4 s cycles, with a half cycle for a remainder of 0.2 s or more.
    static engine::FiniteTimeAction* CreateCardValueAnimation(float d);
    // Flies to p spinning twice.
    static engine::FiniteTimeAction* CreateDistributeCardAnimation(float d, const engine::Point& p);
    static engine::FiniteTimeAction* CreateChipWinAnimation(float d, const engine::Point& p);
    static engine::FiniteTimeAction* CreateSplitCardAnimation(float d, const engine::Point& p);
    static engine::FiniteTimeAction* CreateChipLoseAnimation(float d, const engine::Point& p);
    // Slides in to where the node stands from p away.
    static engine::FiniteTimeAction* CreateChipBetAnimation(float d, const engine::Point& p);
    // Jumps p away unseen, then slides back fading in.
    static engine::FiniteTimeAction* CreateChipDoubleBetAnimation(float d, const engine::Point& p);
    // The node folds to nothing, then the face unfolds.
    static engine::FiniteTimeAction* CreateFlipCardAnimation(float d, engine::Node* face);
    static engine::FiniteTimeAction* CreateSendGiftAnimation(float d, const engine::Point& p);
    static engine::FiniteTimeAction* CreateBlackJackAnimation(float d);
};

} // namespace ui
} // namespace blackjack
