// felthaven-testserver: the local peer as a program, for the demo and for manual runs.
// Installs every service the app talks to (AppServices), listens on 127.0.0.1 and runs until SIGINT or SIGTERM.
#include "testserver/AppServices.h"
#include "testserver/Module.h"
#include "testserver/TableModule.h"
#include "testserver/TestServer.h"
#include "testserver/TlsMaterial.h"

#include <Poco/NumberParser.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: felthaven-testserver [--port N] [--tls-port N] [--bad-tls-port N] [--no-tls]\n"
                 "  Listens on 127.0.0.1 only; port 0 lets the system choose.\n");
}

bool portArg(int& i, int argc, char** argv, std::uint16_t& out)
{
    unsigned v = 0;
    if (i + 1 >= argc || !Poco::NumberParser::tryParseUnsigned(argv[i + 1], v) || v > 65535)
        return false;
    out = static_cast<std::uint16_t>(v);
    ++i;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    testserver::TestServer::Options options;
    options.port = 18080;
    options.tls = true;
    options.tlsPort = 18443;
    options.badTls = true;
    options.badTlsPort = 0;
    for (int i = 1; i < argc; ++i)
    {
        bool ok = true;
        if (std::strcmp(argv[i], "--port") == 0)
            ok = portArg(i, argc, argv, options.port);
        else if (std::strcmp(argv[i], "--tls-port") == 0)
            ok = portArg(i, argc, argv, options.tlsPort);
        else if (std::strcmp(argv[i], "--bad-tls-port") == 0)
            ok = portArg(i, argc, argv, options.badTlsPort);
        else if (std::strcmp(argv[i], "--no-tls") == 0)
            options.tls = options.badTls = false;
        else
            ok = false;
        if (!ok)
        {
            usage();
            return 2;
        }
    }

    // Block the signals before any thread starts so only sigwait sees them.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    try
    {
        testserver::TableSystemClock clock;
        testserver::TestServer server(options);
        const testserver::AppServices services = testserver::AppServices::Install(server, clock);
        services.table->StartOwnTimeouts();
        for (const std::string& name : services.modules)
            std::printf("module %s\n", name.c_str());
        server.start();
        std::printf("http  %s\n", server.url("/").c_str());
        if (options.tls)
        {
            std::printf("https %s\n", server.tlsUrl("/").c_str());
            std::printf("ca    %s\n", testserver::TlsMaterial::shared().caFile().c_str());
        }
        if (options.badTls)
            std::printf("bad   %s\n", server.badTlsUrl("/").c_str());
        std::fflush(stdout);
        int sig = 0;
        sigwait(&set, &sig);
        server.stop();
    }
    catch (std::exception& e)
    {
        std::fprintf(stderr, "felthaven-testserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
