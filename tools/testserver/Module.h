#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testserver {

class TestServer;

// An endpoint module: a set of routes, scripts and state that plugs into a server. A module is
// its own .cpp/.h pair in this directory; tests install it with TestServer::install<T>(), the
// program installs every module that registered itself with TESTSERVER_REGISTER_MODULE.
class Module
{
public:
    virtual ~Module();
    virtual const char* name() const = 0;
    // Registers the module's routes on the server. Called once, before or after start().
    virtual void install(TestServer& server) = 0;
};

// Modules the program offers, by name.
class ModuleRegistry
{
public:
    typedef std::function<std::unique_ptr<Module>()> Factory;
    static void add(const std::string& name, Factory factory);
    static std::vector<std::string> names();
    static std::unique_ptr<Module> create(const std::string& name);
};

template <class T>
struct ModuleRegistrar
{
    explicit ModuleRegistrar(const char* name)
    {
        ModuleRegistry::add(name, [] { return std::unique_ptr<Module>(new T()); });
    }
};

} // namespace testserver

// In the module's .cpp: TESTSERVER_REGISTER_MODULE(GameApi, "game-api");
#define TESTSERVER_REGISTER_MODULE(CLS, NAME) \
    static ::testserver::ModuleRegistrar<CLS> s_testserverModule_##CLS(NAME)
