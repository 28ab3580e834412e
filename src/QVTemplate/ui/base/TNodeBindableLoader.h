#pragma once
#include "QVTemplate/ui/base/Autoreleased.h"
#include "engine/layout/LayoutReader.h"
#include "engine/nodes/Node.h"
#include "engine/ui/Menu.h"

namespace QVTemplate { namespace ui {

// Where a node a layout file makes starts before the file's properties: as the engine's own
// loaders leave it. A menu's init puts it at the window's centre; the menu loader, and so a
// file that gives no position, has it at its parent's origin.
inline void PlaceAsLoaded(engine::Node*) {}
inline void PlaceAsLoaded(engine::Menu* menu) { menu->setPosition(0, 0); }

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
        PlaceAsLoaded(node);
        node->autorelease();
        return node;
    }
};

}} // namespace QVTemplate::ui
