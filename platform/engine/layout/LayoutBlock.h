#pragma once
// A callback a layout file names: the selector, who resolves it and (controls) the events.

#include <string>

namespace engine {

struct LayoutBlock
{
    enum class Target
    {
        Owner,
        Custom,
    };
    std::string selector;
    Target target = Target::Owner;
    unsigned events = 0; // controls only
};

} // namespace engine
