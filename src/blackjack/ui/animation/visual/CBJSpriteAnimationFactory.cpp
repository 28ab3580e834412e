/*
 * Builds the engine actions that the table's animation classes attach to their nodes. The
 * functions keep no state and move no node themselves; movement starts only when a caller runs the
 * result. MoveTo takes an absolute position and MoveBy an offset, so p is a destination in some
 * functions and a displacement in others.
 */
#include "blackjack/ui/animation/visual/CBJSpriteAnimationFactory.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TargetedAction.h"
#include "engine/actions/motion/FadeIn.h"
#include "engine/actions/motion/FadeOut.h"
#include "engine/actions/motion/MoveBy.h"
#include "engine/actions/motion/MoveTo.h"
#include "engine/actions/motion/RotateBy.h"
#include "engine/actions/motion/ScaleTo.h"

#include <vector>

namespace blackjack
{
namespace ui
{

namespace
{
engine::Point Neg(const engine::Point& p)
{
    return engine::Point(-p.x, -p.y);
}
} // namespace

// Every cycle moves +10, -10, -10, +10 and the half cycle +10, -10, so the node ends where it
// began. A duration of 1.0 gives two cycles (0.8 s) and a half cycle; 0.5 gives one cycle and
// drops the last 0.1 s.
engine::FiniteTimeAction* CBJSpriteAnimationFactory::CreateCardValueAnimation(float d)
{
    const float step = 0.1f;
    const engine::Point right(10, 0);
    const engine::Point left(-10, 0);
    // The zero delay keeps the sequence from being empty when d is too short for a move.
    std::vector<engine::FiniteTimeAction*> moves{engine::DelayTime::create(0.0f)};
    // The small addend stops a quotient just under a whole number from losing a cycle when it is
    // truncated.
    const int cycles = d > 0 ? static_cast<int>(d / 0.4f + 1e-4f) : 0;
    for (int i = 0; i < cycles; ++i)
    {
        moves.push_back(engine::MoveBy::create(step, right));
        moves.push_back(engine::MoveBy::create(step, left));
        moves.push_back(engine::MoveBy::create(step, left));
        moves.push_back(engine::MoveBy::create(step, right));
    }
    if (d - cycles * 0.4f >= 0.2f - 1e-4f)
    {
        moves.push_back(engine::MoveBy::create(step, right));
        moves.push_back(engine::MoveBy::create(step, left));
    }
    return engine::Sequence::createWithArray(moves);
}

engine::FiniteTimeAction* CBJSpriteAnimationFactory::CreateDistributeCardAnimation(float d,
                                                                                   const engine::Point& p)
{
    // Two full turns bring the card back to its starting angle on arrival.
    return engine::Spawn::create({engine::MoveTo::create(d, p), engine::RotateBy::create(d, 720.0f)});
}

engine::FiniteTimeAction* CBJSpriteAnimationFactory::CreateChipWinAnimation(float d, const engine::Point& p)
{
    return engine::MoveTo::create(d, p);
}

engine::FiniteTimeAction* CBJSpriteAnimationFactory::CreateSplitCardAnimation(float d, const engine::Point& p)
{
    return engine::MoveTo::create(d, p);
}

engine::FiniteTimeAction* CBJSpriteAnimationFactory::CreateChipLoseAnimation(float d, const engine::Point& p)
{
    return engine::MoveTo::create(d, p);
}

engine::FiniteTimeAction* CBJSpriteAnimationFactory::CreateChipBetAnimation(float d, const engine::Point& p)
{
    // With p of (30, 0), a node at x 100 jumps to 70 and slides back to 100.
    return engine::Sequence::create({engine::MoveBy::create(0.0f, Neg(p)), engine::MoveBy::create(d, p)});
}

engine::FiniteTimeAction* CBJSpriteAnimationFactory::CreateChipDoubleBetAnimation(float d,
                                                                                  const engine::Point& p)
{
    // The sign is the reverse of the bet: with p of (30, 0), a node at x 100 starts from 130.
    return engine::Sequence::create(
        {engine::Spawn::create({engine::MoveBy::create(0.0f, p), engine::FadeOut::create(0.0f)}),
         engine::Spawn::create({engine::MoveBy::create(d, Neg(p)), engine::FadeIn::create(d)})});
}

engine::FiniteTimeAction* CBJSpriteAnimationFactory::CreateFlipCardAnimation(float d, engine::Node* face)
{
    engine::FiniteTimeAction* fold = engine::ScaleTo::create(d / 2, 0.0f, 1.0f);
    if (!face)
        return fold;
    // TargetedAction lets the sequence running on the back drive the face, which scales from
    // whatever size it already has.
    return engine::Sequence::create(
        {fold, engine::TargetedAction::create(face, engine::ScaleTo::create(d / 2, 1.0f))});
}

engine::FiniteTimeAction* CBJSpriteAnimationFactory::CreateSendGiftAnimation(float d, const engine::Point& p)
{
    return engine::Spawn::create({engine::MoveTo::create(d, p), engine::FadeIn::create(d)});
}

engine::FiniteTimeAction* CBJSpriteAnimationFactory::CreateBlackJackAnimation(float d)
{
    // The halves add up to 1080 degrees, three full turns, so the node ends at its starting angle
    // and at scale 1.
    return engine::Sequence::create({engine::Spawn::create({engine::ScaleTo::create(d / 2, 1.5f),
                                                            engine::RotateBy::create(d / 2, 540.0f)}),
                                     engine::Spawn::create({engine::ScaleTo::create(d / 2, 1.0f),
                                                            engine::RotateBy::create(d / 2, 540.0f)})});
}

} // namespace ui
} // namespace blackjack
