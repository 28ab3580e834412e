#pragma once
// Loaders by class name. The shared library starts with the engine's own classes
// ("Node", "Layer", "LayerColor", "Sprite", "Scale9Sprite", "Label", "Menu", "MenuItem",
// "MenuItemImage", "Control", "ControlButton", "ScrollView", "ProgressTimer"); the game
// registers its custom classes before the first read. Registering a name again replaces
// its loader. A custom class is any name that is not one of the engine's own.

#include "engine/base/Object.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class NodeLoader;

class NodeLoaderLibrary : public Object
{
public:
    static NodeLoaderLibrary* getShared();
    static NodeLoaderLibrary* create(bool withDefaults = true);
    ~NodeLoaderLibrary() override;

    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    void unregisterNodeLoader(const std::string& className);
    NodeLoader* getNodeLoader(const std::string& className) const;
    bool isCustomClass(const std::string& className) const;
    std::vector<std::string> registeredNames() const;

    void registerDefaultNodeLoaders();
    // Back to the engine's own loaders only (tests).
    void reset();

private:
    std::map<std::string, NodeLoader*> m_loaders;
    std::set<std::string> m_engineNames;
};

} // namespace engine
