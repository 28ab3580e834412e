/*
 * A node that limits its children's drawing with the GL scissor. Clip() turns clipping on and
 * stores a region in the node's own units; SetClippingRegion() derives the scaled copy, which
 * visit() adds to the node's world origin when it draws.
 */
#include "QVTemplate/ui/base/clip/CClipNode.h"

#include "engine/base/Director.h"
#include "engine/base/GLView.h"

namespace QVTemplate { namespace ui {

CClipNode::CClipNode() : m_bClipsToBounds(false) {}

CClipNode::~CClipNode() {}

CClipNode* CClipNode::create()
{
    CClipNode* node = new CClipNode();
    node->init();
    node->autorelease();
    return node;
}

bool CClipNode::init() { return true; }

void CClipNode::SetClipsToBounds(const bool& clips) { m_bClipsToBounds = clips; }
const bool& CClipNode::GetClipsToBounds() const { return m_bClipsToBounds; }
bool& CClipNode::GetClipsToBounds() { return m_bClipsToBounds; }

// Re-applies the stored region, since the scaled copy would otherwise keep the old scale.
void CClipNode::setScale(float scale)
{
    engine::Node::setScale(scale);
    SetClippingRegion(m_clippingRegion);
}

void CClipNode::Clip() { Clip(engine::Rect(0.0f, 0.0f, getContentSize().width, getContentSize().height)); }

void CClipNode::Clip(const engine::Rect& region)
{
    SetClipsToBounds(true);
    SetClippingRegion(region);
}

void CClipNode::SetClippingRegion(const engine::Rect& region)
{
    m_clippingRegion = region;
    // Also resizes the node, so a later Clip() without arguments keeps this size but starts at (0,
    // 0).
    setContentSize(region.size);
    const float sx = getScaleX();
    const float sy = getScaleY();
    // With scale 2, a region at (10, 0) sized 100 x 50 becomes (20, 0) sized 200 x 100.
    m_scaledRegion = engine::Rect(region.origin.x * sx, region.origin.y * sy, region.size.width * sx,
                                  region.size.height * sy);
}

void CClipNode::visit()
{
    if (!isVisible())
        return;
    if (!m_bClipsToBounds)
    {
        engine::Node::visit();
        return;
    }
    engine::GLView* view = engine::Director::getInstance()->getGLView();
    // Looked up on each clipped draw, so the scissor follows a node that moves.
    const engine::Point world = convertToWorldSpace(engine::Point(0.0f, 0.0f));
    view->setScissorEnabled(true);
    view->setScissorInPoints(m_scaledRegion.origin.x + world.x, m_scaledRegion.origin.y + world.y,
                             m_scaledRegion.size.width, m_scaledRegion.size.height);
    engine::Node::visit();
    view->setScissorEnabled(false);
}

}} // namespace QVTemplate::ui
