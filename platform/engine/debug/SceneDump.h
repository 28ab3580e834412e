#pragma once
// The headless screenshot: one line per node, indented two spaces per level:
//   Label tag=101 name="TitleLabel" pos=(320,900) size=(120x29) visible=1 text="Lobby"
// Class is the node's dynamic type without namespaces; tag, name and text only when set.

#include <string>

namespace engine {

class Node;

class SceneDump
{
public:
    static std::string dump(const Node* root);
    // Dynamic class name of a node, namespaces removed.
    static std::string className(const Node* node);
};

} // namespace engine
