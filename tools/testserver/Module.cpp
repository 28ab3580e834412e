/*
 * Keeps a mutex-guarded map from module names to factories, filled by registrars and read to list
 * or create modules.
 */
#include "testserver/Module.h"

#include <map>
#include <mutex>

namespace testserver {

namespace {
// Both statics are built on first use, because registrars in other sources may run during static
// initialisation, in no fixed order.
std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}
std::map<std::string, ModuleRegistry::Factory>& registry()
{
    static std::map<std::string, ModuleRegistry::Factory> r;
    return r;
}
} // namespace

Module::~Module() {}

void ModuleRegistry::add(const std::string& name, Factory factory)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    // A repeated name replaces the earlier factory.
    registry()[name] = std::move(factory);
}

std::vector<std::string> ModuleRegistry::names()
{
    std::lock_guard<std::mutex> lock(registryMutex());
    std::vector<std::string> out;
    for (const auto& e : registry())
        out.push_back(e.first);
    return out;
}

std::unique_ptr<Module> ModuleRegistry::create(const std::string& name)
{
    Factory f;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        auto it = registry().find(name);
        if (it == registry().end())
            return nullptr;
        // Copied so that the factory runs unlocked and may itself use the registry.
        f = it->second;
    }
    return f();
}

} // namespace testserver
