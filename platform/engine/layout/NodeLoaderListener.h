#pragma once
// A node created from a layout file that wants to hear when it, its properties, children
// and bindings are all in place.

namespace engine {

class Node;
class NodeLoader;

class NodeLoaderListener
{
public:
    virtual ~NodeLoaderListener() = default;
    virtual void onNodeLoaded(Node* node, NodeLoader* loader) = 0;
};

} // namespace engine
