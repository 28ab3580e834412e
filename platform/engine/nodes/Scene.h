#pragma once
// The root of what the director shows: as big as the design area, lower-left at (0, 0).

#include "engine/nodes/Node.h"

namespace engine {

class Scene : public Node
{
public:
    static Scene* create();
    bool init() override;
};

} // namespace engine
