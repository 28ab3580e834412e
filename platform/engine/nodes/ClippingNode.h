#pragma once
// Clips its children to a rectangle of its own space (default: its content). Drawing
// turns the scissor on with the rectangle in world points, draws the children and turns
// it off again (an enclosing clip is not restored). The GL view records it all.

#include "engine/nodes/Node.h"

namespace engine {

class ClippingNode : public Node
{
public:
    static ClippingNode* create();
    void setClippingEnabled(bool on) { m_clipping = on; }
    bool isClippingEnabled() const { return m_clipping; }
    // In the node's space; an empty rectangle means the content size.
    void setClippingRegion(const Rect& region) { m_region = region; }
    Rect getClippingRegion() const;
    // The region in world points, as the scissor gets it.
    Rect getWorldClippingRect() const;
    void visit() override;

private:
    bool m_clipping = true;
    Rect m_region;
};

} // namespace engine
