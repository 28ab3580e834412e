/*
 * Searches what the test binary wrote for registered secrets. A global test environment starts a
 * tap on standard output and a capture of the console log before the first test, then stops the
 * tap after the last one and looks for each secret in both texts. Tests add secrets through
 * RegisterSecret, into a set guarded by a mutex.
 */
#include "SecretScan.h"

#include "QVFramework/logging/CConsoleLogger.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "android/ConsoleLog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

namespace prototest {

namespace {

std::mutex g_mutex;
std::set<std::string> g_secrets;

// Copies everything written to fd 1 into memory while still passing it through.
class StdoutTap
{
public:
    // Points fd 1 at a pipe that a thread drains; with no reader, a full pipe would block whoever
    // prints. If the pipe cannot be made, m_original stays -1 and Stop returns empty text.
    void Start()
    {
        // Text buffered before the tap still goes to the real output.
        std::fflush(stdout);
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_original = dup(1);
        dup2(fds[1], 1);
        // fd 1 must be the pipe's only write end, or Stop could not bring the reader to end of
        // file.
        close(fds[1]);
        m_read = fds[0];
        m_thread = std::thread([this] {
            char buf[4096];
            ssize_t n;
            while ((n = read(m_read, buf, sizeof buf)) > 0)
            {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_text.append(buf, static_cast<size_t>(n));
                }
                ssize_t off = 0;
                while (off < n)
                {
                    // write may take only part of the block, hence the loop.
                    ssize_t w = write(m_original, buf + off, static_cast<size_t>(n - off));
                    if (w <= 0)
                        break;
                    off += w;
                }
            }
        });
    }

    std::string Stop()
    {
        if (m_original < 0)
            return std::string();
        // Flushed while fd 1 is still the pipe, so the last buffered lines are scanned too.
        std::fflush(stdout);
        dup2(m_original, 1); // the pipe's last writer goes: the reader sees the end
        m_thread.join();
        close(m_read);
        close(m_original);
        m_original = -1;
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }

private:
    int m_original = -1;
    int m_read = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::string m_text;
};

class SecretScanEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        android::LogCapture::Clear();
        android::LogCapture::Enable(true);
        // Every level on, so debug lines are written and scanned too.
        if (!QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->GetQVLogger())
        {
            QVFramework::CConsoleLogger* logger = new QVFramework::CConsoleLogger(false);
            logger->SetLevel(QVFramework::IQVLogger::LOG_LEVEL_TRACE);
            // The holder owns the logger from here on.
            QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->SetQVLogger(logger);
            // TearDown removes only a logger that was set here.
            m_ownLogger = true;
        }
        m_tap.Start();
    }

    void TearDown() override
    {
        // Stopped before the checks, so their failure messages go to the real output.
        const std::string out = m_tap.Stop();
        const std::string log = android::LogCapture::Text();
        std::lock_guard<std::mutex> lock(g_mutex);
        EXPECT_FALSE(g_secrets.empty()) << "no secret was registered: the scan proves nothing";
        for (const std::string& s : g_secrets)
        {
            // Only the length is printed, because the message would otherwise show the secret.
            EXPECT_EQ(out.find(s), std::string::npos) << "a secret of " << s.size() << " bytes reached standard output";
            EXPECT_EQ(log.find(s), std::string::npos) << "a secret of " << s.size() << " bytes reached the console log";
        }
        EXPECT_FALSE(log.empty()) << "nothing was logged: the scan proves nothing";
        if (m_ownLogger)
            QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->SetQVLogger(nullptr);
    }

private:
    StdoutTap m_tap;
    bool m_ownLogger = false;
};

// The comma expression turns the call into an initialiser. GoogleTest owns the environment from
// here on.
const bool g_registered = (::testing::AddGlobalTestEnvironment(new SecretScanEnvironment()), true);

} // namespace

void RegisterSecret(const std::string& value)
{
    if (value.size() < 6)
        return; // too short to search for without false alarms
    std::lock_guard<std::mutex> lock(g_mutex);
    g_secrets.insert(value);
}

} // namespace prototest
