// felthaven-demo: the app, headless. The JVM with the Java stand-ins, the test server (in this
// process, or apart with --server), the app launched through its application host on the
// headless engine with the frame clock driven from real time, and a scripted player touching
// bound nodes by name. Prints a short transcript; never a token, passcode or reply body.
#include "demo/DemoJvm.h"
#include "demo/DemoPlayer.h"
#include "demo/DemoPlayerScreens.h"
#include "demo/DemoScenarios.h"
#include "demo/DemoTap.h"

#include "app/CAppHost.h"
#include "app/Config.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "jvmharness/ProcessEnd.h"
#include "keystore/KeyStore.h"
#include "testserver/AppServices.h"
#include "testserver/TableModule.h"
#include "testserver/TestServer.h"

#include <Poco/Process.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes straight to a file descriptor: the transcript keeps the real standard output while the
// library's own diagnostic lines on it are sent away.
class FdBuffer : public std::streambuf
{
public:
    explicit FdBuffer(int fd) : m_fd(fd) {}

protected:
    int overflow(int c) override
    {
        if (c == traits_type::eof())
            return traits_type::not_eof(c);
        const char ch = static_cast<char>(c);
        return ::write(m_fd, &ch, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        std::streamsize done = 0;
        while (done < n)
        {
            const ssize_t w = ::write(m_fd, s + done, static_cast<size_t>(n - done));
            if (w <= 0)
                break;
            done += w;
        }
        return done;
    }

private:
    int m_fd;
};

void Usage()
{
    std::cout << "felthaven-demo [options]\n"
                 "  --server URL    use a test server started apart (http://127.0.0.1:8080) instead of one in this process\n"
                 "  --script FILE   the player's touches (default: the tour in tools/demo/tour/)\n"
                 "  --fast          step the frame clock as fast as it can instead of 60 Hz of real time\n"
                 "  --dump          print the scene tree after every step\n"
                 "  --hands N       hands played at the table stretch (default 3), each checked against the server\n"
                 "  --seed N        seeds the test server's shoes (default 1: every run deals the same cards)\n"
                 "  --keep-cache    start from what an earlier run left instead of a fresh device\n"
                 "  --cache-dir DIR where the device's files live (default: the build's demo-cache)\n"
                 "  --port N        the in-process server's port on 127.0.0.1 (default 18080, else a free one)\n"
                 "  --bench ROUNDS  client CPU from launch to the main menu, cold and warm cache\n"
                 "  --bench-startup ROUNDS  client CPU of the start-up task alone, per cold start\n"
                 "  --services      the services walk-through without screens (start-up task, push, purchase)\n"
                 "  --verbose       keep the library's own diagnostic lines on the standard output\n";
}

// Seconds from a hand's first bet to its deal at the in-process server with --fast (the table's
// clock counts whole seconds: one to two seconds of real time). Long enough for a table stretch
// to bet, open the table's menu and its popups and be back at its hand before the user's turn
// times out (ten seconds of the app's clock, half a second with --fast, after the deal).
const long long kFastStartDelay = 2;

// A stretch of the tour with three hands at the table, and what each further hand adds, in
// seconds of real time.
const int kRealStretchSeconds = 33;
const int kRealHandSeconds = 30;
const int kFastStretchSeconds = 3;
const int kFastHandSeconds = 4;

struct Options
{
    std::string cacheDir = FELTHAVEN_DEMO_CACHE;
    std::string server;
    std::string scriptFile;
    int port = 18080;
    int benchRounds = 0;
    int benchStartupRounds = 0;
    int hands = 3;
    std::uint64_t seed = 1;
    bool seeded = false;
    bool benchChild = false;
    bool keep = false;
    bool fast = false;
    bool dump = false;
    bool services = false;
    bool verbose = false;
};

// One launch measured in a child process of its own: the core and its threads live until the
// process ends, so every round is a process.
double BenchRound(const std::string& self, const Options& o, bool keep, bool& ok)
{
    std::vector<std::string> args = {"--bench-child", "--cache-dir", o.cacheDir};
    if (keep)
        args.push_back("--keep-cache");
    if (!o.server.empty())
    {
        args.push_back("--server");
        args.push_back(o.server);
    }
    Poco::Pipe out;
    Poco::ProcessHandle child = Poco::Process::launch(self, args, nullptr, &out, nullptr);
    Poco::PipeInputStream in(out);
    std::string line;
    double ms = -1;
    while (std::getline(in, line))
        if (line.rfind("bench-child: client-cpu-ms=", 0) == 0)
            ms = std::atof(line.c_str() + line.find('=') + 1);
    ok = child.wait() == 0 && ms >= 0;
    return ms;
}

int RunBench(const std::string& self, const Options& o)
{
    double cold = 0, warm = 0;
    int good = 0;
    for (int i = 0; i < o.benchRounds; ++i)
    {
        bool okCold = false, okWarm = false;
        cold += BenchRound(self, o, false, okCold);
        // The cold round left a signed-in guest: the warm one reuses its login and cache.
        warm += BenchRound(self, o, true, okWarm);
        good += (okCold && okWarm) ? 1 : 0;
    }
    std::printf("bench: %d round(s), %d reached the main menu both times\n", o.benchRounds, good);
    std::printf("bench: client CPU from launch to the main menu: cold cache %.1f ms, warm cache %.1f ms "
                "(test server threads excluded, 60 Hz pacing)\n",
                cold / o.benchRounds, warm / o.benchRounds);
    return good == o.benchRounds ? 0 : 1;
}

// What a launch bench round plays: the tour's start-up road as far as the main menu (a fresh
// device as a guest, a kept one straight there), not the rest of the tour.
std::string LaunchToMainMenu()
{
    const std::string tour = demo::DemoPlayer::TourScript();
    const std::string arrived = "\nwait-scene CMainMenuSceneAbstract\n";
    const std::size_t at = tour.find(arrived);
    return at == std::string::npos ? tour : tour.substr(0, at + arrived.size());
}

// How long the tour takes, as measured on the shared build machine (fifteen cores, other builds
// running): most of the real-time run is the game's own pace (count-downs, animations, a hand's
// 20 s end); --fast steps the app's clock ahead of real time and waits only for the server.
std::string RunLength(const Options& o, int stretches)
{
    const int extra = std::max(0, o.hands - 3);
    const int real = stretches * kRealStretchSeconds + extra * kRealHandSeconds;
    const int fast = stretches * kFastStretchSeconds + extra * kFastHandSeconds;
    char text[256];
    std::snprintf(text, sizeof(text),
                  "demo: %d stretch(es), %d hand(s) at the table: about %d min at the game's real pace (60 frames a "
                  "second of real time), about %d s with --fast; this run: %s",
                  stretches, o.hands, (real + 30) / 60, fast, o.fast ? "--fast" : "the game's real pace");
    return text;
}

// The test server's cross-sell service, under the server's own address.
std::string CrossSellUrl(std::string server)
{
    while (!server.empty() && server.back() == '/')
        server.pop_back();
    return server + "/xs";
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--cache-dir" && more)
            o.cacheDir = argv[++i];
        else if (a == "--server" && more)
            o.server = argv[++i];
        else if (a == "--script" && more)
            o.scriptFile = argv[++i];
        else if (a == "--port" && more)
            o.port = std::atoi(argv[++i]);
        else if (a == "--bench" && more)
            o.benchRounds = std::atoi(argv[++i]);
        else if (a == "--hands" && more)
            o.hands = std::max(1, std::atoi(argv[++i]));
        else if (a == "--seed" && more)
        {
            char* end = nullptr;
            o.seed = std::strtoull(argv[++i], &end, 10);
            o.seeded = true;
            if (!end || *end != '\0')
            {
                Usage();
                return 2;
            }
        }
        else if (a == "--bench-startup" && more)
            o.benchStartupRounds = std::atoi(argv[++i]);
        else if (a == "--bench-child")
            o.benchChild = true;
        else if (a == "--keep-cache")
            o.keep = true;
        else if (a == "--fast")
            o.fast = true;
        else if (a == "--dump")
            o.dump = true;
        else if (a == "--services")
            o.services = true;
        else if (a == "--verbose")
            o.verbose = true;
        else
        {
            Usage();
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    if (o.benchRounds > 0)
        return RunBench(argv[0], o);

    std::string script = o.benchChild ? LaunchToMainMenu() : demo::DemoPlayer::TourScript();
    if (!o.scriptFile.empty())
    {
        std::ifstream in(o.scriptFile);
        if (!in)
        {
            std::cout << "demo: cannot read the script " << o.scriptFile << std::endl;
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        script = text.str();
    }

    std::error_code ec;
    if (!o.keep)
        std::filesystem::remove_all(o.cacheDir, ec);
    std::filesystem::create_directories(o.cacheDir, ec);
    std::filesystem::permissions(o.cacheDir, std::filesystem::perms::owner_all, ec); // the device's files, 0700
    // The device's key store lives with its other files: two demo devices never share one key.
    keystore::KeyStore::SetDirectory(o.cacheDir + "/keystore");
    const bool quiet = o.benchChild;
    // The library's own diagnostic lines go to the standard output; the transcript keeps them
    // out unless a scene tree was asked for.
    std::cout.flush();
    std::fflush(stdout);
    FdBuffer out(o.verbose ? STDOUT_FILENO : ::dup(STDOUT_FILENO));
    std::ostream transcript(&out);
    if (!o.verbose)
    {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
        {
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
    }
    if (!quiet)
        transcript << "demo: device files in " << o.cacheDir << (o.keep ? " (kept from earlier runs)" : " (fresh device)")
                   << std::endl;

    testserver::TableSystemClock tableClock;
    std::unique_ptr<testserver::TestServer> server;
    testserver::AppServices services;
    testserver::TableEmulator::Options tableOptions;
    // The table's time is real time while the frame clock runs ahead: with --fast a hand is dealt
    // soon after its first bet instead of after the usual count-down, so the tour does not sit
    // out each hand's wait in real seconds.
    if (o.fast)
        tableOptions.startDelay = kFastStartDelay;
    // The shoes' seed, and with it every card the tables deal: the same run after run unless told.
    tableOptions.seed = o.seed;
    std::string upstream = o.server;
    if (upstream.empty())
    {
        testserver::TestServer::Options options;
        options.port = static_cast<std::uint16_t>(o.port);
        server.reset(new testserver::TestServer(options));
        services = testserver::AppServices::Install(*server, tableClock, tableOptions);
        try
        {
            server->start();
        }
        catch (const std::exception&)
        {
            // The fixed port is taken: any free loopback port serves as well.
            server.reset(new testserver::TestServer());
            services = testserver::AppServices::Install(*server, tableClock, tableOptions);
            server->start();
        }
        // The table answers for idle players and deals at its planned start on its own clock, as
        // the server program does: a hand the user sits out has nobody else to ask for its deal.
        services.table->StartOwnTimeouts();
        upstream = server->url("");
        if (!quiet)
            transcript << "demo: test server in this process at " << upstream << ", shoes seeded with " << o.seed
                       << std::endl;
    }
    else if (!quiet)
        transcript << "demo: test server started apart at " << upstream
                   << (o.seeded ? " (--seed does not reach it: its shoes are its own)" : "") << std::endl;

    demo::NoteServerThreads();

    if (o.services || o.benchStartupRounds > 0)
    {
        if (!server)
        {
            transcript << "demo: --services and --bench-startup need the in-process server" << std::endl;
            return 2;
        }
        std::cout.rdbuf(transcript.rdbuf());
        std::cout.setf(std::ios::unitbuf);
        Config::s_strApiScheme = "http";
        Config::s_strApiHost = "127.0.0.1:" + std::to_string(server->port());
        Config::s_strXSUrl = CrossSellUrl(upstream);
        std::string error;
        if (!demo::BootJvm(o.cacheDir, error))
        {
            std::cout << "demo: the embedded JVM did not start: " << error << std::endl;
            return 1;
        }
        demo::DemoServer s;
        s.server = server.get();
        s.api = services.api;
        s.world = services.world;
        const int rc = demo::RunInJavaFrame([&] {
            return o.benchStartupRounds > 0 ? demo::RunBench(s, o.cacheDir, o.benchStartupRounds)
                                            : demo::RunWalkThrough(s, o.cacheDir);
        });
        std::fflush(nullptr);
        std::_Exit(rc);
    }

    // The app reaches its game server through the recording forwarder, and the cross-sell service
    // on the same server whatever port it took.
    demo::DemoTap tap(upstream);
    Config::s_strApiScheme = "http";
    Config::s_strApiHost = tap.hostPort();
    Config::s_strXSUrl = CrossSellUrl(upstream);

    std::string error;
    if (!demo::BootJvm(o.cacheDir, error))
    {
        transcript << "demo: the embedded JVM did not start: " << error << std::endl;
        return 1;
    }
    if (!quiet)
        transcript << "demo: JVM up, stand-ins loaded, libfelthaven.so bound through its own loader" << std::endl;

    const int rc = demo::RunInJavaFrame([&] {
        // The engine's start-up glue: the surface exists, its size goes to the engine, the
        // application host is made once and run.
        engine::Director::getInstance()->getGLView()->setFrameSize(720, 1280);
        CAppHost* host = new CAppHost();
        std::ostringstream silent;
        demo::DemoPlayer::Options po;
        po.fast = o.fast;
        po.dump = o.dump;
        po.hands = o.hands;
        if (services.table)
        {
            testserver::TableModule* table = services.table;
            // The account's own record: what the lobby paid or spent shows before the next table command.
            po.ledger = [table](long long pid) { return table->LedgerChips(pid); };
            po.serverTrace = [table] { return table->emulator().Trace(); };
            po.botsBet = [table](long long pid) {
                long long tableId = 0, roomId = 0;
                int mode = 0;
                return table->emulator().SeatedAt(pid, tableId, roomId, mode) && table->emulator().BotsBet(tableId);
            };
        }
        else
        {
            // A server started apart reports its ledger on its read-only route.
            po.ledger = [upstream](long long pid) { return demo::LedgerOverHttp(upstream, pid); };
        }
        demo::DemoScreens::Server screens;
        screens.api = services.api;
        screens.world = services.world;
        screens.table = services.table;
        screens.push = [](const std::string& message) { return demo::DeliverPush(message, true, true); };
        screens.answerAlert = [](int button) {
            return demo::ActOnStandIn("org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java", "answerAlert",
                                      std::to_string(button));
        };
        screens.standInCalls = &demo::StandInCalls;
        screens.answerStandIn = &demo::AnswerStandIn;
        screens.crossSell = services.crossSell;
        demo::DemoScreens::SetServer(screens);
        demo::DemoPlayer player(*host, &tap, quiet ? silent : transcript, po);
        std::string problem;
        if (!player.Load(script, problem))
        {
            transcript << "demo: the script does not read: " << problem << std::endl;
            return 2;
        }
        if (!quiet && player.Stretches() > 0)
            transcript << RunLength(o, player.Stretches()) << std::endl;
        const double cpuBefore = demo::ClientCpuSeconds();
        if (!quiet)
            transcript << "app: launch" << std::endl;
        host->run();
        const bool ok = player.Run();
        if (quiet)
            transcript << "bench-child: client-cpu-ms=" << 1000.0 * (demo::ClientCpuSeconds() - cpuBefore) << std::endl;
        else
            transcript << "demo: " << (ok ? "the road ended as the script expects" : "THE ROAD DID NOT END AS EXPECTED")
                       << std::endl;
        return ok ? 0 : 1;
    });
    transcript.flush();
    // The core's workers live until the process ends, as in the app: leave without unwinding them.
    jvmharness::EndProcess(rc);
}
