/*
 * Supplies what the bridge tests share: a debug logger installed during static initialisation, a
 * way to run work on a Poco thread, and a scoped capture of log lines. LogLines clears and enables
 * the global capture when built, then disables and clears it when destroyed, so its queries are
 * useful only while it lives. Two of them should not overlap, since they share one capture.
 */
#include "JniTestSupport.h"

#include "QVFramework/logging/CConsoleLogger.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "android/ConsoleLog.h"

#include <gtest/gtest.h>

#include <Poco/Runnable.h>
#include <Poco/Thread.h>

namespace jnitest {
namespace {

// One debug-level logger for the whole binary, set before any thread exists.
struct InstallLogger
{
    InstallLogger()
    {
        auto* logger = new QVFramework::CConsoleLogger(); // the holder owns it
        logger->SetLevel(QVFramework::IQVLogger::LOG_LEVEL_DEBUG);
        QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->SetQVLogger(logger);
        android::LogCapture::SetEcho(false);
    }
} g_installLogger;

} // namespace

void OnFrameworkThread(const std::function<void()>& fn)
{
    struct Body : Poco::Runnable
    {
        explicit Body(const std::function<void()>& f) : work(f) {}
        void run() override { work(); }
        std::function<void()> work;
    } body(fn);
    Poco::Thread t;
    t.start(body);
    // Waits up to 10000 ms, so on success the work is finished and captured locals can be read.
    ASSERT_TRUE(t.tryJoin(10000)) << "framework thread did not finish";
}

LogLines::LogLines()
{
    android::LogCapture::Clear();
    android::LogCapture::Enable(true);
}

LogLines::~LogLines()
{
    android::LogCapture::Enable(false);
    android::LogCapture::Clear();
}

std::vector<std::string> LogLines::All() const
{
    return android::LogCapture::Lines();
}

bool LogLines::Contains(const std::string& text) const
{
    return Count(text) > 0;
}

int LogLines::Count(const std::string& text) const
{
    int n = 0;
    for (const auto& line : All())
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

} // namespace jnitest
