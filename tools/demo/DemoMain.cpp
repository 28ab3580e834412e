// felthaven-demo: the test server in-process on loopback, the core over the Java stand-ins and
// the start-up exchange, printed step by step. Prints no token, passcode or reply body.
#include "demo/DemoJvm.h"
#include "demo/DemoScenarios.h"

#include "app/Config.h"
#include "keystore/KeyStore.h"
#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"
#include "testserver/TestServer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

void Usage()
{
    std::cout << "felthaven-demo [--cache-dir DIR] [--port N] [--keep-cache] [--bench ROUNDS]\n"
                 "  --cache-dir   where the device's files live (default: the build's demo-cache)\n"
                 "  --port        the in-process server's port on 127.0.0.1 (default: 18080, else a free one)\n"
                 "  --keep-cache  start from what an earlier run left instead of a fresh device\n"
                 "  --bench       time ROUNDS cold starts instead of the walk-through\n";
}

} // namespace

int main(int argc, char** argv)
{
    std::string cacheDir = FELTHAVEN_DEMO_CACHE;
    int port = 18080;
    int benchRounds = 0;
    bool keep = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--cache-dir" && i + 1 < argc)
            cacheDir = argv[++i];
        else if (a == "--port" && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else if (a == "--bench" && i + 1 < argc)
            benchRounds = std::atoi(argv[++i]);
        else if (a == "--keep-cache")
            keep = true;
        else
        {
            Usage();
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    std::error_code ec;
    if (!keep)
        std::filesystem::remove_all(cacheDir, ec);
    std::filesystem::create_directories(cacheDir, ec);
    // The device's key store lives with its other files: two demo devices never share one key.
    keystore::KeyStore::SetDirectory(cacheDir + "/keystore");
    std::cout << "demo: device files in " << cacheDir << (keep ? " (kept from earlier runs)" : " (fresh device)")
              << std::endl;

    testserver::TestServer::Options options;
    options.port = port;
    std::unique_ptr<testserver::TestServer> server(new testserver::TestServer(options));
    demo::DemoServer s;
    s.api = &server->install<testserver::GameApi>();
    s.world = &server->install<testserver::GameWorld>(*s.api);
    try
    {
        server->start();
    }
    catch (const std::exception&)
    {
        // The fixed port is taken: any free loopback port serves the demo as well.
        server.reset(new testserver::TestServer());
        s.api = &server->install<testserver::GameApi>();
        s.world = &server->install<testserver::GameWorld>(*s.api);
        server->start();
    }
    s.server = server.get();
    demo::NoteServerThreads();
    Config::s_strApiScheme = "http";
    Config::s_strApiHost = "127.0.0.1:" + std::to_string(server->port());
    std::cout << "demo: game server listening on http://" << Config::s_strApiHost << Config::s_strApiPath
              << " (loopback, in this process)" << std::endl;

    std::string error;
    if (!demo::BootJvm(cacheDir, error))
    {
        std::cout << "demo: the embedded JVM did not start: " << error << std::endl;
        return 1;
    }
    std::cout << "demo: JVM up, stand-ins loaded, libfelthaven.so bound through its own loader" << std::endl;
    const int rc = demo::RunInJavaFrame([&] {
        return benchRounds > 0 ? demo::RunBench(s, cacheDir, benchRounds) : demo::RunWalkThrough(s, cacheDir);
    });
    std::cout.flush();
    // Workers of the core live until the process ends, as in the app: leave without unwinding them.
    std::fflush(nullptr);
    std::_Exit(rc);
}
