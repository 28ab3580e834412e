#pragma once
#include "blackjack/ui/animation/CBJAnimation.h"
#include "blackjack/ui/animation/TBJRefCountPtr.h"
#include "engine/base/Geometry.h"

#include <string>

namespace blackjack
{
namespace ui
{

class CBJCardValueLayer;

// Shows a total badge at its place with its text and background, then shakes it once.
class CBJAnimationCardValue : public CBJAnimation
{
public:
    static CBJAnimationCardValue* Create(CBJCardValueLayer* badge, const std::string& text,
                                         const engine::Point& position, int kind);
    bool Run(CBJAnimationQueue* queue) override;

private:
    CBJAnimationCardValue(CBJCardValueLayer* badge, const std::string& text, const engine::Point& position,
                          int kind);
    TBJRefCountPtr<CBJCardValueLayer> m_spBadge;
    std::string m_strText;
    engine::Point m_position;
    int m_iKind;
};

} // namespace ui
} // namespace blackjack
