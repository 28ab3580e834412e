// felthaven-testserver: the local peer as a program, for the demo and for manual runs.
// Installs every service the app talks to (AppServices), listens on 127.0.0.1 and runs until SIGINT or SIGTERM.
#include "testserver/AppServices.h"
#include "testserver/FaultPlan.h"
#include "testserver/GameApi.h"
#include "testserver/Listen.h"
#include "testserver/Module.h"
#include "testserver/TableModule.h"
#include "testserver/TestServer.h"
#include "testserver/TlsMaterial.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

void usage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: felthaven-testserver [--port N] [--tls-port N] [--bad-tls-port N] [--no-tls] [--fault F]...\n"
                 "  Listens on 127.0.0.1 only; port 0 lets the system choose.\n"
                 "  --fault KIND[:TARGET][*COUNT][@EVERY], once for each fault:\n"
                 "    HTTP:  http-NNN failure non-json salt stall drop   (TARGET controller/action,\n"
                 "           ?query (a getinfo query the request carries) or both; payment requests\n"
                 "           when named: gpayment/verify, ?iap_product_list, ...; @N every Nth\n"
                 "           matching request)\n"
                 "    table: txn-drop txn-duplicate txn-reorder txn-repeat txn-late player-txn-drop\n"
                 "           socket-close refuse:ACTION out-of-sync:ACTION out-of-sync-real:ACTION\n"
                 "           (@N every N seconds; socket-close waits for an open table socket)\n"
                 "    COUNT: how many times (default 1, -1 for ever; for ever with @).\n"
                 "  GET /ledger?pid=N reports an account's chips and seat.\n");
}

// Reads the value after the option at argv[i] and steps i onto it, so the caller's loop goes on
// with the next option. On failure i and out stay as they were and the message is already printed.
bool portArg(int& i, int argc, char** argv, std::uint16_t& out)
{
    unsigned v = 0;
    const char* option = argv[i];
    // The test for a missing value comes first, as the others read argv[i + 1]. strspn counts
    // leading digits, so 18080 passes with 5 of 5, 80x fails with 2 of 3, and 70000 fails on the
    // range.
    if (i + 1 >= argc || !Poco::NumberParser::tryParseUnsigned(argv[i + 1], v) || v > 65535 ||
        std::strspn(argv[i + 1], "0123456789") != std::strlen(argv[i + 1]))
    {
        std::fprintf(stderr, "felthaven-testserver: %s takes a port number from 0 to 65535 (0: any free one), %s%s%s\n",
                     option, i + 1 < argc ? "not \"" : "and none was given", i + 1 < argc ? argv[i + 1] : "",
                     i + 1 < argc ? "\"" : "");
        return false;
    }
    out = static_cast<std::uint16_t>(v);
    ++i;
    return true;
}

// A fixed port another program holds, named by its option, before anything starts.
bool portFree(const char* option, std::uint16_t port)
{
    if (port == 0)
        return true;
    try
    {
        // Opens the listener and closes it again at once. This gives an early message that names
        // the option; it does not reserve the port.
        testserver::ListenOnLoopback(port).close();
        return true;
    }
    catch (const Poco::Exception& e)
    {
        std::fprintf(stderr, "felthaven-testserver: %s %u: cannot listen on it (%s); 0 lets the system choose\n", option,
                     port, e.message().empty() ? e.displayText().c_str() : e.message().c_str());
        return false;
    }
}

} // namespace

// Returns 0 after --help or a stop by signal, 2 for a bad argument or a port that cannot be
// opened, and 1 when an exception is caught below.
int main(int argc, char** argv)
{
    testserver::TestServer::Options options;
    options.port = 18080;
    options.tls = true;
    options.tlsPort = 18443;
    options.badTls = true;
    options.badTlsPort = 0;
    testserver::FaultPlan faults;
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
        else if (std::strcmp(argv[i], "--fault") == 0 && i + 1 < argc)
        {
            std::string error;
            // The ++i uses up the specification, so the loop does not read it as an option; the
            // condition above made sure there is one.
            ok = faults.Add(argv[++i], error);
            if (!ok)
                std::fprintf(stderr, "felthaven-testserver: --fault: %s\n", error.c_str());
        }
        else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            usage(stdout);
            return 0;
        }
        else
        {
            ok = false;
            // A --fault as the last argument fails the i + 1 test above and lands here, so it gets
            // its own message.
            if (std::strcmp(argv[i], "--fault") == 0)
                std::fprintf(stderr, "felthaven-testserver: --fault takes a fault, KIND[:TARGET][*COUNT][@EVERY] (--help "
                                     "lists them), and none was given\n");
            else
                std::fprintf(stderr, "felthaven-testserver: unknown option \"%s\" (--help lists the options)\n", argv[i]);
        }
        if (!ok)
            return 2;
    }
    // A listener that is switched off is not tested, so --no-tls works even while its default port
    // 18443 is in use.
    if (!portFree("--port", options.port) || (options.tls && !portFree("--tls-port", options.tlsPort)) ||
        (options.badTls && !portFree("--bad-tls-port", options.badTlsPort)))
        return 2;

    // Block the signals before any thread starts so only sigwait sees them.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    // Threads started later inherit this mask. A signal that comes during startup stays pending,
    // and sigwait then takes it at once.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    try
    {
        // Declared before the server and the services, so it is destroyed after them.
        testserver::TableSystemClock clock;
        testserver::TestServer server(options);
        const testserver::AppServices services = testserver::AppServices::Install(server, clock);
        services.table->StartOwnTimeouts();
        for (const std::string& name : services.modules)
            std::printf("module %s\n", name.c_str());
        // A port given as 0 gets its number only when the socket is bound, so the addresses are
        // printed after this.
        server.start();
        std::printf("http  %s\n", server.url("/").c_str());
        std::printf("ledger %s?pid=N\n", server.url(testserver::TableModule::kLedgerPath).c_str());
        for (const testserver::FaultPlan::Fault& f : faults.Faults())
            std::printf("fault %s%s%s\n", f.kind.c_str(), f.target.empty() ? "" : ":", f.target.c_str());
        if (options.tls)
        {
            std::printf("https %s\n", server.tlsUrl("/").c_str());
            std::printf("ca    %s\n", testserver::TlsMaterial::shared().caFile().c_str());
        }
        if (options.badTls)
            std::printf("bad   %s\n", server.badTlsUrl("/").c_str());
        // Into a pipe or a file stdout is buffered, and main soon waits in sigwait; without this a
        // reading script would not see the addresses until exit.
        std::fflush(stdout);
        faults.InstallHttp(*services.api);
        faults.InstallPayment(*services.payment);
        std::atomic<bool> stopping{false};
        // The thread uses faults, services, clock and stopping by reference, so it must be joined
        // before this block ends. It ticks about every 200 ms.
        std::thread ticker([&] {
            while (!stopping.load())
            {
                faults.Tick(services.table->emulator(), clock.Now());
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
        int sig = 0;
        sigwait(&set, &sig);
        // Ticks end before the server stops, so none touches the table's emulator during shutdown.
        // The join waits for the running tick and its sleep at most.
        stopping.store(true);
        ticker.join();
        server.stop();
    }
    catch (const Poco::Exception& e)
    {
        // Poco::Exception derives from std::exception, so it has to be caught first for
        // displayText() to be used.
        std::fprintf(stderr, "felthaven-testserver: %s\n", e.displayText().c_str());
        return 1;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "felthaven-testserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
