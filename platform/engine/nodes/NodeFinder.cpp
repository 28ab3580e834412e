/*
 * Both searches recurse through the children and return as soon as a match turns up, so among
 * duplicate tags or names the first one reached wins. A null root or no match gives null.
 */
#include "engine/nodes/NodeFinder.h"

namespace engine {

Node* NodeFinder::byTag(Node* root, int tag)
{
    if (!root)
        return nullptr;
    if (root->getTag() == tag)
        return root;
    for (Node* c : root->getChildren())
        if (Node* found = byTag(c, tag))
            return found;
    return nullptr;
}

Node* NodeFinder::byName(Node* root, const std::string& name)
{
    if (!root)
        return nullptr;
    if (root->getName() == name)
        return root;
    for (Node* c : root->getChildren())
        if (Node* found = byName(c, name))
            return found;
    return nullptr;
}

} // namespace engine
