// felthaven-demo: the app, headless. The JVM with the Java stand-ins, the test server (in this
// process, or apart with --server), the app launched through its application host on the
// headless engine with the frame clock driven from real time, and a scripted player touching
// bound nodes by name. Prints a short transcript; never a token, passcode or reply body.
#include "demo/DemoJvm.h"
#include "demo/DemoOptions.h"
#include "demo/DemoPlayer.h"
#include "demo/DemoPlayerScreens.h"
#include "demo/DemoScenarios.h"
#include "demo/DemoTap.h"

#include "QVTemplate/task/CDownloadFbProfilePicTask.h"
#include "android/ConsoleLog.h"
#include "app/CAppHost.h"
#include "app/Config.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "jvmharness/ProcessEnd.h"
#include "keystore/KeyStore.h"
#include "testserver/AppServices.h"
#include "testserver/Listen.h"
#include "testserver/TableModule.h"
#include "testserver/TestServer.h"

#include <Poco/Net/SocketAddress.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/URI.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes whole lines straight to a file descriptor, each line in one write under a lock: the
// transcript keeps the real standard output while the library's own lines on it are sent away,
// and with --verbose the library's lines land between the transcript's lines, never inside one.
class LineBuffer : public std::streambuf
{
public:
    explicit LineBuffer(int fd) : m_fd(fd) {}
    ~LineBuffer() override { sync(); }

protected:
    int overflow(int c) override
    {
        if (c == traits_type::eof())
            return traits_type::not_eof(c);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.push_back(static_cast<char>(c));
        if (c == '\n')
            WriteLines();
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.append(s, static_cast<std::size_t>(n));
        WriteLines();
        return n;
    }
    int sync() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return Write(m_pending.size()) ? 0 : -1;
    }

private:
    // The whole lines gathered so far.
    void WriteLines()
    {
        const std::size_t end = m_pending.rfind('\n');
        if (end != std::string::npos)
            Write(end + 1);
    }
    bool Write(std::size_t n)
    {
        std::size_t done = 0;
        while (done < n)
        {
            const ssize_t w = ::write(m_fd, m_pending.data() + done, n - done);
            if (w <= 0)
                break;
            done += static_cast<std::size_t>(w);
        }
        m_pending.erase(0, n);
        return done == n;
    }

    int m_fd;
    std::mutex m_mutex;
    std::string m_pending;
};

// Seconds from a hand's first bet to its deal at the in-process server with --fast (the table's
// clock counts whole seconds: one to two seconds of real time). Long enough for a table stretch
// to bet, open the table's menu and its popups and be back at its hand before the user's turn
// times out (ten seconds of the app's clock, half a second with --fast, after the deal).
const long long kFastStartDelay = 2;

// A stretch of the tour on average with three hands at the table (a few table stretches take
// minutes, most a few seconds), and what each further hand adds, in seconds of real time.
const double kRealStretchSeconds = 29.9;
const double kRealHandSeconds = 47;
const double kFastStretchSeconds = 3.3;
const double kFastHandSeconds = 5.0;

using demo::DemoOptions;

// The tour: read from the source tree's tour folder when it is there, so an edited tour file
// plays without a rebuild; else the copy built into this program.
std::string TourScript(std::string& from)
{
    std::string tour, error;
    std::error_code ec;
    if (std::filesystem::is_directory(FELTHAVEN_DEMO_TOUR, ec) && demo::ReadTourFolder(FELTHAVEN_DEMO_TOUR, tour, error))
    {
        from = std::string("read from ") + FELTHAVEN_DEMO_TOUR;
        return tour;
    }
    from = "the copy built into this program";
    return demo::DemoPlayer::TourScript();
}

// What a launch bench round plays: the tour's start-up road as far as the main menu (a fresh
// device as a guest, a kept one straight there), not the rest of the tour.
std::string LaunchToMainMenu(const std::string& tour)
{
    const std::string arrived = "\nwait-scene CMainMenuSceneAbstract\n";
    const std::size_t at = tour.find(arrived);
    return at == std::string::npos ? tour : tour.substr(0, at + arrived.size());
}

// One launch measured in a child process of its own: the core and its threads live until the
// process ends, so every round is a process. false with the child's last line when it did not
// reach the main menu.
bool BenchRound(const std::string& self, const DemoOptions& o, const std::string& server, bool keep, double& ms,
                std::string& why)
{
    std::vector<std::string> args = {"--bench-child", "--cache-dir", o.cacheDir, "--server", server};
    if (keep)
        args.push_back("--keep-cache");
    Poco::Pipe out;
    Poco::ProcessHandle child = Poco::Process::launch(self, args, nullptr, &out, &out);
    Poco::PipeInputStream in(out);
    std::string line, last;
    ms = -1;
    while (std::getline(in, line))
    {
        if (line.rfind("bench-child: client-cpu-ms=", 0) == 0)
            ms = std::atof(line.c_str() + line.find('=') + 1);
        else if (!line.empty())
            last = line;
    }
    const int rc = child.wait();
    if (rc == 0 && ms >= 0)
        return true;
    why = last.empty() ? "it ended with code " + std::to_string(rc) : last;
    return false;
}

int RunBench(const std::string& self, const DemoOptions& o, std::ostream& out)
{
    // One server for every round, so the warm round signs in again with the account the cold
    // round made, as a kept device does.
    testserver::TableSystemClock clock;
    std::unique_ptr<testserver::TestServer> server;
    std::string upstream = o.server;
    if (upstream.empty())
    {
        server.reset(new testserver::TestServer(testserver::TestServer::Options()));
        testserver::AppServices services = testserver::AppServices::Install(*server, clock);
        server->start();
        services.table->StartOwnTimeouts();
        upstream = server->url("");
    }
    double cold = 0, warm = 0;
    for (int i = 0; i < o.benchRounds; ++i)
    {
        double coldMs = 0, warmMs = 0;
        std::string why;
        if (!BenchRound(self, o, upstream, false, coldMs, why) || !BenchRound(self, o, upstream, true, warmMs, why))
        {
            out << "bench: round " << i + 1 << " did not reach the main menu: " << why << std::endl;
            return 1;
        }
        cold += coldMs;
        warm += warmMs;
    }
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    char line[320];
    std::snprintf(line, sizeof line,
                  "bench: client CPU from launch to the main menu: cold cache %.1f ms, warm cache %.1f ms (a fresh "
                  "device registers a guest, a kept one signs in with its stored session; test server threads "
                  "excluded, 60 Hz pacing; load average %.2f)",
                  cold / o.benchRounds, warm / o.benchRounds, load[0]);
    out << "bench: " << o.benchRounds << " round(s), each reached the main menu both times" << std::endl
        << line << std::endl;
    return 0;
}

// How long the tour takes, as measured on the shared build machine (fifteen cores, other builds
// running, load average 0.3 to 6): most of the real-time run is the game's own pace (count-downs,
// animations, a hand's 20 s end); --fast steps the app's clock ahead of real time and waits only
// for the server.
std::string RunLength(const DemoOptions& o, int stretches)
{
    const int extra = std::max(0, o.hands - 3);
    const int real = static_cast<int>(stretches * kRealStretchSeconds + extra * kRealHandSeconds);
    const int fast = static_cast<int>(stretches * kFastStretchSeconds + extra * kFastHandSeconds);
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

// "host:port" of a server's address, as the Graph picture lookup takes it.
std::string HostPort(const std::string& url)
{
    const Poco::URI uri(url);
    return uri.getHost() + ":" + std::to_string(uri.getPort());
}

// Whether anything listens at a server's address; false with the reason when not.
bool Answers(const std::string& url, std::string& why)
{
    try
    {
        const Poco::URI uri(url);
        Poco::Net::StreamSocket socket;
        socket.connect(Poco::Net::SocketAddress(uri.getHost(), uri.getPort()), Poco::Timespan(3, 0));
        return true;
    }
    catch (const Poco::Exception& e)
    {
        why = e.displayText();
    }
    catch (const std::exception& e)
    {
        why = e.what();
    }
    return false;
}

// Whether a loopback port is free to listen on; false with the reason when not.
bool PortFree(int port, std::string& why)
{
    try
    {
        testserver::ListenOnLoopback(static_cast<std::uint16_t>(port)).close();
        return true;
    }
    catch (const Poco::Exception& e)
    {
        why = e.message().empty() ? e.displayText() : e.message();
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    DemoOptions o;
    o.cacheDir = FELTHAVEN_DEMO_CACHE;
    std::string problem;
    if (!demo::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), o, problem))
    {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 2;
    }
    if (o.help)
    {
        std::fputs(demo::UsageText().c_str(), stdout);
        return 0;
    }
    if ((o.services || o.benchStartupRounds > 0) && !o.server.empty())
    {
        std::fprintf(stderr, "demo: --services and --bench-startup need the in-process server, not --server\n");
        return 2;
    }
    // A port asked for is the port used: one another program holds is told before anything starts.
    if (o.server.empty() && o.portGiven && o.port != 0 && !PortFree(o.port, problem))
    {
        std::fprintf(stderr, "demo: --port %d: cannot listen on it (%s); 0 lets the system choose\n", o.port,
                     problem.c_str());
        return 2;
    }
    if (!o.server.empty() && !Answers(o.server, problem))
    {
        std::fprintf(stderr, "demo: nothing answers at --server %s: %s\n", o.server.c_str(), problem.c_str());
        return 1;
    }
    // The library's own device-log lines show only when asked for.
    android::LogCapture::SetEcho(o.verbose);

    std::string tourFrom;
    std::string script = TourScript(tourFrom);
    if (o.benchChild)
        script = LaunchToMainMenu(script);
    if (!o.scriptFile.empty() && !demo::ReadScriptFile(o.scriptFile, script, problem))
    {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 2;
    }

    bool kept = false;
    // Held until the process ends; a bench child's parent holds the folder for it.
    static demo::DeviceFolderLock deviceLock;
    if (!demo::PrepareDeviceFolder(o.cacheDir, o.keep, kept, problem, o.benchChild ? nullptr : &deviceLock))
    {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 2;
    }
    // The device's key store lives with its other files: two demo devices never share one key.
    keystore::KeyStore::SetDirectory(o.cacheDir + "/keystore");
    const bool quiet = o.benchChild;
    // The library's own lines on the standard output are sent away unless asked for; the
    // transcript keeps the real standard output.
    std::cout.flush();
    std::fflush(stdout);
    LineBuffer out(o.verbose ? STDOUT_FILENO : ::dup(STDOUT_FILENO));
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
    if (o.benchRounds > 0)
        return RunBench(argv[0], o, transcript);
    if (!quiet)
        transcript << "demo: device files in " << o.cacheDir
                   << (kept ? " (kept from earlier runs)" : o.keep ? " (nothing kept yet: a fresh device)" : " (fresh device)")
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
        const bool askedPort = o.portGiven && o.port != 0;
        try
        {
            server.reset(new testserver::TestServer(options));
            services = testserver::AppServices::Install(*server, tableClock, tableOptions);
            try
            {
                server->start();
            }
            catch (const std::exception&)
            {
                // A port asked for is not swapped for another.
                if (askedPort)
                    throw;
                // The default port is taken: any free loopback port serves as well.
                server.reset(new testserver::TestServer());
                services = testserver::AppServices::Install(*server, tableClock, tableOptions);
                server->start();
            }
        }
        catch (const Poco::Exception& e)
        {
            std::fprintf(stderr, "demo: the test server did not start%s: %s\n",
                         askedPort ? (" on --port " + std::to_string(o.port)).c_str() : "",
                         e.displayText().c_str());
            return askedPort ? 2 : 1;
        }
        catch (const std::exception& e)
        {
            std::fprintf(stderr, "demo: the test server did not start%s: %s\n",
                         askedPort ? (" on --port " + std::to_string(o.port)).c_str() : "", e.what());
            return askedPort ? 2 : 1;
        }
        // The table answers for idle players and deals at its planned start on its own clock, as
        // the server program does: a hand the user sits out has nobody else to ask for its deal.
        services.table->StartOwnTimeouts();
        upstream = server->url("");
        if (!quiet)
            transcript << "demo: test server in this process at " << upstream << ", shoes seeded with " << o.seed
                       << std::endl;
    }
    else
    {
        // --seed reaches a server started apart through its switch route: its shoes shuffled anew.
        const demo::SwitchReply seeded =
            o.seeded ? demo::SwitchOverHttp(upstream, "seed", 0, {std::to_string(o.seed)}) : demo::SwitchReply();
        if (o.seeded && !seeded.ok)
        {
            transcript << "demo: the test server at " << upstream << " did not take the seed: " << seeded.error << std::endl;
            return 1;
        }
        if (!quiet)
            transcript << "demo: test server started apart at " << upstream
                       << (o.seeded ? ", shoes seeded with " + std::to_string(o.seed) : std::string()) << std::endl;
    }
    // Facebook pictures are looked up on the server in use, whatever port it took.
    QVTemplate::task::CDownloadFbProfilePicTask::SetGraphHost(HostPort(upstream));

    demo::NoteServerThreads();

    if (o.services || o.benchStartupRounds > 0)
    {
        Config::s_strApiScheme = "http";
        Config::s_strApiHost = "127.0.0.1:" + std::to_string(server->port());
        Config::s_strXSUrl = CrossSellUrl(upstream);
        std::string error;
        if (!demo::BootJvm(o.cacheDir, error))
        {
            transcript << "demo: the embedded JVM did not start: " << error << std::endl;
            transcript.flush();
            std::_Exit(1);
        }
        demo::DemoServer s;
        s.server = server.get();
        s.api = services.api;
        s.world = services.world;
        s.payment = services.payment;
        const int rc = demo::RunInJavaFrame([&] {
            return o.benchStartupRounds > 0 ? demo::RunBench(s, o.benchStartupRounds, transcript)
                                            : demo::RunWalkThrough(s, o.cacheDir, transcript);
        });
        transcript.flush();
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
        transcript.flush();
        jvmharness::EndProcess(1);
    }
    if (!quiet)
    {
        transcript << "demo: JVM up, stand-ins loaded, libfelthaven.so bound through its own loader" << std::endl;
        transcript << "demo: " << (o.scriptFile.empty() ? "the tour, " + tourFrom : "the script " + o.scriptFile)
                   << std::endl;
    }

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
        po.keptDevice = kept;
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
        screens.upstream = upstream;
        screens.push = [](const std::string& message) { return demo::DeliverPush(message, true, true); };
        screens.answerAlert = [](int button) {
            return demo::ActOnStandIn("org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java", "answerAlert",
                                      std::to_string(button));
        };
        screens.standInCalls = &demo::StandInCalls;
        screens.answerStandIn = &demo::AnswerStandIn;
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
