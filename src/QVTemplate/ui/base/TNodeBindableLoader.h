#pragma once
#include "QVTemplate/ui/base/Autoreleased.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"

namespace QVTemplate { namespace ui {

// The loader of a node class T that layout files name: L applies the file's properties, this
// only creates the node. T's no-argument init runs once (a layer class runs its own Init there,
// loading its own file); its result is ignored, as the reader needs a node either way.
template <class T, class L> class TNodeBindableLoader : public L
{
public:
    static TNodeBindableLoader* loader()
    {
        return Autoreleased(new TNodeBindableLoader());
    }

protected:
    engine::Node* createNode(engine::Node*, engine::LayoutReader*) override
    {
        T* node = new T();
        node->init();
        node->autorelease();
        return node;
    }
};

}} // namespace QVTemplate::ui
