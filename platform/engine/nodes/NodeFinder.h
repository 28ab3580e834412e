#pragma once
// Finds nodes in a tree, depth first in child order (the node itself first), for tests
// and drivers that press things by tag or bound name.

#include "engine/nodes/Node.h"

#include <string>
#include <vector>

namespace engine {

class NodeFinder
{
public:
    static Node* byTag(Node* root, int tag);
    static Node* byName(Node* root, const std::string& name);
    // Every node of type T.
    template <class T>
    static std::vector<T*> allOf(Node* root)
    {
        std::vector<T*> out;
        collect<T>(root, out);
        return out;
    }

private:
    template <class T>
    static void collect(Node* n, std::vector<T*>& out)
    {
        if (!n)
            return;
        if (T* t = dynamic_cast<T*>(n))
            out.push_back(t);
        for (Node* c : n->getChildren())
            collect<T>(c, out);
    }
};

} // namespace engine
