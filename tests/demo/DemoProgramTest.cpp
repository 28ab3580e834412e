// felthaven-demo as a user runs it: the built program started with a device folder, a script and a
// port of its own, and what it does with them (the exit code, its lines, the files left).
#include "demo/DemoOptions.h"
#include "testserver/Listen.h"

#include <gtest/gtest.h>

#include <Poco/Net/ServerSocket.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Handed to execve below, so the demo runs with the same environment as the test.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The demo as a child process, its standard output and error read as they come.
class Demo
{
public:
    // Starts the program at once. If the pipes cannot be made, m_pid stays -1 and Wait returns -1.
    explicit Demo(const std::vector<std::string>& options)
    {
        std::vector<std::string> args = {FELTHAVEN_DEMO_BIN};
        args.insert(args.end(), options.begin(), options.end());
        // These pointers lead into the strings of args, which must not change from here on. execve
        // needs the null pointer at the end of the list.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        int out[2], err[2];
        // Close-on-exec drops the pipe ends from the started program, while the copies dup2 makes
        // on 1 and 2 stay open. It also keeps a second Demo from holding the first one's pipes,
        // which would delay the end of their streams.
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            ::execve(argv[0], argv.data(), environ);
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        // The parent has just closed its write ends; while it held them, the read ends would never
        // report the end of the stream. If execve failed, the child has ended with 127, and Wait
        // reports that code.
        m_out = out[0];
        m_err = err[0];
    }
    ~Demo()
    {
        // Wait sets m_pid to -1 once it has collected the child, so only one not yet collected is
        // killed here. The waitpid after the kill leaves no zombie behind.
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        for (int fd : {m_out, m_err})
            if (fd >= 0)
                ::close(fd);
    }

    // Reads until the standard output holds text or the program ends; false then.
    bool WaitForOutput(const std::string& text, double seconds = 120)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The search runs over everything printed so far, so a text split between two reads is
        // still found. ReadSome waits at most 200 ms at a time, which lets the deadline be
        // checked, and the last search covers what arrived in the final read.
        while (m_printed.find(text) == std::string::npos)
            if (std::chrono::steady_clock::now() > until || !ReadSome(200))
                return m_printed.find(text) != std::string::npos;
        return true;
    }
    // The exit code once the program ended (-1 when it was still running after the time, or died).
    int Wait(double seconds = 300)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // Reading goes on while the program runs because a child that fills a pipe nobody empties
        // would block and never end.
        while (std::chrono::steady_clock::now() < until && ReadSome(200))
        {
        }
        int status = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &status, 0) != m_pid)
            return -1;
        // The child is collected and its number may be given to another process, so the destructor
        // must not signal it.
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Out() const { return m_printed; }
    const std::string& Err() const { return m_errors; }

private:
    // Reads what either stream has; false once both are closed.
    bool ReadSome(int ms)
    {
        // poll passes over negative descriptors, so a stream that has been closed can keep its
        // place in the array.
        pollfd p[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
        if (m_out < 0 && m_err < 0)
            return false;
        // Nothing to read within the time is no end of the streams, so the caller is told to go
        // on.
        if (::poll(p, 2, ms) <= 0)
            return true;
        char buffer[4096];
        for (int i = 0; i < 2; ++i)
        {
            int& fd = i == 0 ? m_out : m_err;
            // When the writer is gone, poll may report only a hang-up. The read is still needed
            // then: it returns 0, and that is what closes the descriptor.
            if (fd < 0 || !(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            // At most 4096 bytes per stream and call; longer output is taken in by the callers'
            // loops.
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
            {
                ::close(fd);
                fd = -1;
            }
            else
                (i == 0 ? m_printed : m_errors).append(buffer, static_cast<size_t>(n));
        }
        p[0].fd = m_out;
        p[1].fd = m_err;
        return m_out >= 0 || m_err >= 0;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    // Both texts only grow, so Out and Err give everything read since the start, whatever was
    // waited for in between.
    std::string m_printed;
    std::string m_errors;
};

// The start-up road of a fresh device as far as the main menu, as the tour's first stretch plays it.
const char* const kToTheMainMenu = R"(wait-scene CLoadingSceneAbstract
wait-either LoginContentLayer CMainMenuSceneAbstract
unless-scene CMainMenuSceneAbstract
tap GuestBtn
wait-visible MessageLabel
tap CloseBtn
end
wait-scene CMainMenuSceneAbstract
close-popups 3 if-any DailyBonusPopup.ccbi|NewsPopup.ccbi
)";

class DemoProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/demo-program-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void Write(const fs::path& file, const std::string& text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    static std::string Read(const fs::path& file)
    {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static size_t Lines(const std::string& text)
    {
        size_t n = 0;
        // Counts line breaks, so a last line without one is not counted. A result of 1 means that
        // exactly one line was finished.
        for (char c : text)
            n += c == '\n' ? 1 : 0;
        return n;
    }

    fs::path root;
};

TEST_F(DemoProgram, AFolderOfTheUsersIsLeftAsItIsWithOneLineAndCode2)
{
    // The folders bear the names a device uses itself, so a refusal must not depend on the names
    // looking foreign.
    const char* const files[] = {"cache/thesis.tex", "files/thesis.txt", "keystore/notes.txt"};
    int n = 0;
    for (const char* file : files)
    {
        SCOPED_TRACE(file);
        const fs::path dir = root / std::to_string(++n);
        Write(dir / file, "four years of work");
        Demo demo({"--fast", "--cache-dir", dir.string()});
        EXPECT_EQ(2, demo.Wait(60)) << demo.Err();
        EXPECT_EQ(1u, Lines(demo.Err())) << demo.Err();
        EXPECT_NE(demo.Err().find("did not make"), std::string::npos) << demo.Err();
        EXPECT_EQ(Read(dir / file), "four years of work");
        EXPECT_FALSE(fs::exists(dir / ".felthaven-demo-device")) << "nothing written into it";
    }
}

TEST_F(DemoProgram, AScriptThatIsAFolderOrEmptyIsRefusedAtOnce)
{
    Write(root / "empty.txt", "");
    for (const fs::path& script : {root, root / "empty.txt"})
    {
        SCOPED_TRACE(script.string());
        // Taken before the process is started, so the limit below covers the whole run from start
        // to exit.
        const auto start = std::chrono::steady_clock::now();
        Demo demo({"--fast", "--script", script.string(), "--cache-dir", (root / "device").string()});
        EXPECT_EQ(2, demo.Wait(60)) << demo.Out() << demo.Err();
        EXPECT_EQ(1u, Lines(demo.Err())) << demo.Err();
        EXPECT_NE(demo.Err().find("--script " + script.string()), std::string::npos) << demo.Err();
        // A script with no steps could otherwise pass as one that ran to its end without a
        // failure.
        EXPECT_EQ(demo.Out().find("ended as the script expects"), std::string::npos) << demo.Out();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "before the app starts";
    }
}

TEST_F(DemoProgram, APortAskedForThatIsTakenIsRefusedWithOneLineAndCode2)
{
    // Port 0 lets the system choose a free port. The socket lives until the test ends, so the port
    // stays taken while the demo tries it.
    Poco::Net::ServerSocket taken = testserver::ListenOnLoopback(0);
    const std::string port = std::to_string(taken.address().port());
    Demo demo({"--fast", "--port", port, "--cache-dir", (root / "device").string()});
    EXPECT_EQ(2, demo.Wait(60)) << demo.Out() << demo.Err();
    EXPECT_EQ(1u, Lines(demo.Err())) << demo.Err();
    EXPECT_NE(demo.Err().find("--port " + port), std::string::npos) << demo.Err();
}

TEST_F(DemoProgram, ASecondRunOnAFolderInUseIsRefusedWhileTheFirstEndsWell)
{
    // The shared steps end with a line break, so more can be added directly. The frames step gives
    // the first run something to do after it reaches the menu.
    Write(root / "menu.txt", std::string(kToTheMainMenu) + "frames 30\n");
    const std::string device = (root / "device").string();
    Demo first({"--fast", "--script", (root / "menu.txt").string(), "--cache-dir", device});
    // The second run may start only when the first has its folder. Without this wait either of the
    // two could get it first.
    ASSERT_TRUE(first.WaitForOutput("demo: device files in")) << first.Out() << first.Err();

    Demo second({"--fast", "--script", (root / "menu.txt").string(), "--cache-dir", device});
    EXPECT_EQ(2, second.Wait(60)) << second.Out() << second.Err();
    EXPECT_EQ(1u, Lines(second.Err())) << second.Err();
    EXPECT_NE(second.Err().find("in use by another run"), std::string::npos) << second.Err();

    // The first run must still end well, so the refused one cannot have disturbed its files.
    EXPECT_EQ(0, first.Wait()) << first.Out() << first.Err();
    EXPECT_NE(first.Out().find("the road ended as the script expects"), std::string::npos) << first.Out();

    // A fresh device removes only what the device made, so whatever the run left must be that.
    bool kept = true;
    std::string error;
    ASSERT_TRUE(demo::PrepareDeviceFolder(device, false, kept, error)) << error;
    // After the fresh start only the mark may remain. Any other name is something the run wrote
    // that emptying does not know as the device's.
    for (const auto& entry : fs::directory_iterator(device))
        EXPECT_EQ(entry.path().filename(), demo::kDeviceMark) << "left by the run, not removed by a fresh device";
}

// A payment fault put in at run time through the server's switch route refuses the purchase as the
// same fault given to the server at start-up does: the store's failure popup, no chips.
TEST_F(DemoProgram, APaymentFaultThroughTheSwitchRefusesThePurchaseWithThePopup)
{
    // The order of the steps carries the test: the fault is set before the purchase is tapped, the
    // popup's text is waited for before it is closed, and the ledger is compared last.
    Write(root / "refused.txt", std::string(kToTheMainMenu) + R"(ledger
server fault failure:gpayment/verify
tap OpenShopZone
wait-visible ChipsTabBtn
frames 40
tap NormalItemLabel
wait-text MessageLabel Payment failed, please try again.
frames 40
tap OkBtn
close-popups 3 StorePopup.ccbi
ledger unchanged
)");
    Demo demo({"--fast", "--script", (root / "refused.txt").string(), "--cache-dir", (root / "device").string()});
    // The purchase fails, yet the program ends with 0, because the refusal is what the script
    // expects.
    EXPECT_EQ(0, demo.Wait()) << demo.Out() << demo.Err();
    EXPECT_NE(demo.Out().find("the road ended as the script expects"), std::string::npos) << demo.Out();
}

} // namespace
