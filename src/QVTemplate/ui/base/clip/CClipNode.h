#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "engine/base/Geometry.h"
#include "engine/layout/NodeLoader.h"
#include "engine/nodes/Node.h"

namespace QVTemplate { namespace ui {

// Clips what its children draw to a rectangle of its own space, for scrolling strips and
// masked pictures. The scissor uses the node's own scale only, and drawing turns it off at
// the end, so an enclosing clip is not restored.
class CClipNode : public engine::Node, public TNodeBindable<CClipNode, engine::NodeLoader>
{
public:
    CClipNode();
    ~CClipNode() override;

    static CClipNode* create();

    virtual void SetClipsToBounds(const bool& clips);
    virtual const bool& GetClipsToBounds() const;
    virtual bool& GetClipsToBounds();
    // Keeps the scaled region in step with the new scale.
    void setScale(float scale) override;
    bool init() override;
    void visit() override;

    // Clips to the content size.
    void Clip();
    void Clip(const engine::Rect& region);
    void SetClippingRegion(const engine::Rect& region);

    const engine::Rect& GetClippingRegion() const { return m_clippingRegion; }
    const engine::Rect& GetScaledRegion() const { return m_scaledRegion; }

private:
    engine::Rect m_clippingRegion;
    engine::Rect m_scaledRegion;
    bool m_bClipsToBounds;
};

}} // namespace QVTemplate::ui
