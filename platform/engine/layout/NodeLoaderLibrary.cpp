/*
 * Maps layout class names to the loaders that build their nodes. The map holds one reference per
 * loader, taken in registerNodeLoader and given back on replacement, removal, reset and
 * destruction. A second set, filled only by registerDefaultNodeLoaders, remembers which names are
 * the engine's, and isCustomClass consults that set, not the map. There is no locking here, so
 * callers on several threads must order their own access.
 */
#include "engine/layout/NodeLoaderLibrary.h"

#include "engine/layout/ControlButtonLoader.h"
#include "engine/layout/ControlLoader.h"
#include "engine/layout/LabelLoader.h"
#include "engine/layout/LayerColorLoader.h"
#include "engine/layout/LayerLoader.h"
#include "engine/layout/MenuItemImageLoader.h"
#include "engine/layout/MenuItemLoader.h"
#include "engine/layout/MenuLoader.h"
#include "engine/layout/NodeLoader.h"
#include "engine/layout/ProgressTimerLoader.h"
#include "engine/layout/Scale9SpriteLoader.h"
#include "engine/layout/ScrollViewLoader.h"
#include "engine/layout/SpriteLoader.h"

namespace engine {

NodeLoaderLibrary* NodeLoaderLibrary::getShared()
{
    // The initializer runs once, on the first call. The instance is not autoreleased, so the
    // reference from new keeps it alive for the rest of the run.
    static NodeLoaderLibrary* shared = [] {
        auto* l = new NodeLoaderLibrary();
        l->registerDefaultNodeLoaders();
        return l;
    }();
    return shared;
}

NodeLoaderLibrary* NodeLoaderLibrary::create(bool withDefaults)
{
    auto* l = new NodeLoaderLibrary();
    if (withDefaults)
        l->registerDefaultNodeLoaders();
    l->autorelease();
    return l;
}

NodeLoaderLibrary::~NodeLoaderLibrary()
{
    for (auto& e : m_loaders)
        e.second->release();
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader)
{
    if (className.empty() || !loader)
        return;
    // Retain comes before the release below: if the same loader is registered again under its
    // name, releasing first could drop its last reference.
    loader->retain();
    auto it = m_loaders.find(className);
    if (it != m_loaders.end())
    {
        it->second->release();
        it->second = loader;
    }
    else
    {
        m_loaders[className] = loader;
    }
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className)
{
    auto it = m_loaders.find(className);
    if (it == m_loaders.end())
        return;
    it->second->release();
    m_loaders.erase(it);
}

// Returns null for an unknown name. The pointer is borrowed: the library's reference may go when
// the name is replaced or unregistered.
NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const
{
    auto it = m_loaders.find(className);
    return it == m_loaders.end() ? nullptr : it->second;
}

bool NodeLoaderLibrary::isCustomClass(const std::string& className) const
{
    // Unregistering "Sprite" leaves it in this set, so it still counts as an engine class, as does
    // a "Sprite" with a replaced loader.
    return m_engineNames.count(className) == 0;
}

std::vector<std::string> NodeLoaderLibrary::registeredNames() const
{
    // The order is the map's, sorted by name, not the order of registration.
    std::vector<std::string> names;
    for (auto& e : m_loaders)
        names.push_back(e.first);
    return names;
}

void NodeLoaderLibrary::registerDefaultNodeLoaders()
{
    const std::pair<const char*, NodeLoader*> defaults[] = {
        {"Node", NodeLoader::loader()},
        {"Layer", LayerLoader::loader()},
        {"LayerColor", LayerColorLoader::loader()},
        {"Sprite", SpriteLoader::loader()},
        {"Scale9Sprite", Scale9SpriteLoader::loader()},
        {"Label", LabelLoader::loader()},
        {"Menu", MenuLoader::loader()},
        {"MenuItem", MenuItemLoader::loader()},
        {"MenuItemImage", MenuItemImageLoader::loader()},
        {"Control", ControlLoader::loader()},
        {"ControlButton", ControlButtonLoader::loader()},
        {"ScrollView", ScrollViewLoader::loader()},
        {"ProgressTimer", ProgressTimerLoader::loader()},
    };
    for (const auto& d : defaults)
    {
        registerNodeLoader(d.first, d.second);
        m_engineNames.insert(d.first);
    }
}

void NodeLoaderLibrary::reset()
{
    // References go back before clear(), which would only drop the raw pointers.
    for (auto& e : m_loaders)
        e.second->release();
    m_loaders.clear();
    m_engineNames.clear();
    registerDefaultNodeLoaders();
}

} // namespace engine
