/*
 * Draws a subtree with the GL view's scissor set to this node's region. The region is taken to
 * world space through the node's full transform on each visit, so it follows moving or scaled
 * ancestors.
 */
#include "engine/nodes/ClippingNode.h"

#include "engine/base/Director.h"
#include "engine/base/GLView.h"

namespace engine {

ClippingNode* ClippingNode::create()
{
    auto* c = new ClippingNode();
    c->init();
    c->autorelease();
    return c;
}

Rect ClippingNode::getClippingRegion() const
{
    if (m_region.size.width > 0 || m_region.size.height > 0)
        return m_region;
    return Rect(0, 0, m_contentSize.width, m_contentSize.height);
}

Rect ClippingNode::getWorldClippingRect() const
{
    return nodeToWorldTransform().applyRect(getClippingRegion());
}

void ClippingNode::visit()
{
    if (!m_visible)
        return;
    if (!m_clipping)
    {
        Node::visit();
        return;
    }
    GLView* view = Director::getInstance()->getGLView();
    Rect r = getWorldClippingRect();
    // Must come before Node::visit, which records the scissor state for this node and its
    // descendants.
    view->setScissorEnabled(true);
    view->setScissorInPoints(r.origin.x, r.origin.y, r.size.width, r.size.height);
    Node::visit();
    view->setScissorEnabled(false);
}

} // namespace engine
