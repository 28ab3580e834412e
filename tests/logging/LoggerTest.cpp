/*
 * Captures the lines the console logger writes to the Android log and compares them byte for byte,
 * covering the level filter, the layout, the length limit and concurrent writers. The fixture
 * switches the capture on, sets the filter to error and puts both back afterwards. The filter is
 * shared by the console loggers of the process, which is why it has to be restored. The remaining
 * tests cover the holder that owns the installed logger, and the QV_LOG macro, which goes through
 * the singleton holder.
 */
#include "QVFramework/logging/CConsoleLogger.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "android/ConsoleLog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace QVFramework;

namespace {

class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared first, so that lines captured by an earlier test don't enter the counts.
        android::LogCapture::Clear();
        android::LogCapture::Enable(true);
        previous = logger.SetLevel(IQVLogger::LOG_LEVEL_ERROR);
    }
    void TearDown() override
    {
        logger.SetLevel(previous);
        android::LogCapture::Enable(false);
    }
    std::vector<std::string> Lines() { return android::LogCapture::Lines(); }

    CConsoleLogger logger{false};
    IQVLogger::ELogLevel previous{};
};

TEST_F(LoggerTest, FilterAtErrorWritesErrorWithThreeTabsAndDropsDebug)
{
    // The filter is 3 here: an error line (3) passes, a debug line (7) lies above it and is
    // dropped.
    logger.Log("A.cpp", "F", IQVLogger::LOG_LEVEL_ERROR, "boom %d", 1);
    logger.Log("A.cpp", "F", IQVLogger::LOG_LEVEL_DEBUG, "quiet");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0], "\t\t\tA.cpp::F - boom 1");
}

TEST_F(LoggerTest, LineFormats)
{
    logger.SetLevel(IQVLogger::LOG_LEVEL_INFORMATION);
    // The level gives the number of leading tabs, so 6 writes six and 0 none. The short form has
    // no file or function and goes straight from the tabs to " - ".
    logger.Log("A.cpp", "F", 6, "x=%d", 5);
    logger.Log(1, "short %s", "form");
    logger.Log("A.cpp", "F", 0, "no tabs");
    // Text inserted for %s isn't formatted a second time, so its own percent signs survive.
    logger.Log("B.cpp", "G", 3, "%s", "100% sure, %d stays");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "\t\t\t\t\t\tA.cpp::F - x=5");
    EXPECT_EQ(lines[1], "\t - short form");
    EXPECT_EQ(lines[2], "A.cpp::F - no tabs");
    EXPECT_EQ(lines[3], "\t\t\tB.cpp::G - 100% sure, %d stays");
}

TEST_F(LoggerTest, LongMessageIsCutAt3071Bytes)
{
    std::string big(5000, 'x');
    logger.Log("A.cpp", "F", 3, "%s", big.c_str());
    ASSERT_EQ(Lines().size(), 1u);
    // The limit applies to the formatted message alone; the tabs and the "A.cpp::F - " prefix come
    // on top of the 3071 bytes.
    EXPECT_EQ(Lines()[0], "\t\t\tA.cpp::F - " + std::string(3071, 'x'));
}

TEST_F(LoggerTest, SetLevelReturnsPreviousAndLevelIsProcessWide)
{
    CConsoleLogger other(false);
    // The second logger returns the level that the fixture set through the first, and the first
    // then lets a level 7 line through.
    EXPECT_EQ(other.SetLevel(IQVLogger::LOG_LEVEL_DEBUG), IQVLogger::LOG_LEVEL_ERROR);
    logger.Log("A.cpp", "F", 7, "now visible");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(logger.SetPath("/tmp/logger.log"), 1);
    EXPECT_EQ(logger.SetRotation(IQVLogger::LOG_ROTATE_NONE, 0), 1);
}

TEST_F(LoggerTest, ConcurrentLinesNeverMix)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            // Each thread ends its lines with 64 copies of its own letter, so thread 2 writes 'c'.
            // The temporary string lives until the Log call returns, which keeps c_str() valid.
            for (int i = 0; i < 200; ++i)
                logger.Log("T.cpp", "run", 3, "thread %d line %d %s", t, i, std::string(64, 'a' + t).c_str());
        });
    for (auto& th : threads)
        th.join();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 800u);
    for (const auto& l : lines)
    {
        // Searching backwards from position 0 can match only at the start of the line.
        ASSERT_EQ(l.rfind("\t\t\tT.cpp::run - thread ", 0), 0u) << l;
        // The last character names the writer; any other letter in the 64-byte tail would come
        // from a second thread's line.
        char c = l.back();
        EXPECT_EQ(l.substr(l.size() - 64), std::string(64, c));
    }
}

TEST(LoggerHolder, HolderOwnsAndReplaces)
{
    QVLoggerUtil holder;
    EXPECT_EQ(holder.GetQVLogger(), nullptr);
    auto* a = new CConsoleLogger(false);
    // Ownership passes to the holder, so the test deletes neither logger itself.
    holder.SetQVLogger(a);
    EXPECT_EQ(holder.GetQVLogger(), a);
    holder.SetQVLogger(new CConsoleLogger(false)); // deletes a
    EXPECT_NE(holder.GetQVLogger(), nullptr);
}

// Counts lines whatever their level: it filters for itself.
class CCountingLogger : public IQVLogger
{
public:
    // The counter is borrowed and must outlive the logger, whose lifetime the holder decides.
    explicit CCountingLogger(int* lines) : m_lines(lines) {}
    void Log(const int&, const char*, ...) override { ++*m_lines; }
    void Log(const char*, const char*, const int&, const char*, ...) override { ++*m_lines; }
    int SetPath(const char*) override { return 1; }
    ELogLevel SetLevel(const ELogLevel& level) override { return level; }
    int SetRotation(ELogRotateType, const int&) override { return 1; }

private:
    int* m_lines;
};

TEST_F(LoggerTest, LinesBelowTheFilterBuildNoArguments)
{
    int built = 0;
    // Each evaluation is counted, which shows whether QV_LOG touched its arguments at all.
    auto argument = [&built] {
        ++built;
        return "text";
    };
    int counted = 0;
    struct Case
    {
        const char* name;
        IQVLogger* installed;
        int filter;
        int level;
        // For the console logger this is level <= filter; the counting logger gets its arguments
        // whatever the filter says.
        bool argumentsBuilt;
    } cases[] = {
        {"console, debug line under an error filter", new CConsoleLogger(false), 3, 7, false},
        {"console, error line under an error filter", new CConsoleLogger(false), 3, 3, true},
        {"console, trace line under a trace filter", new CConsoleLogger(false), 8, 8, true},
        {"another logger decides for itself", new CCountingLogger(&counted), 3, 7, true},
    };
    QVLoggerUtil* holder = Singleton<QVLoggerUtil>::Instance();
    for (const Case& c : cases)
    {
        holder->SetQVLogger(c.installed);
        // Set through the fixture's logger, yet it governs the installed console logger too,
        // because the level is process-wide.
        logger.SetLevel(static_cast<IQVLogger::ELogLevel>(c.filter));
        built = 0;
        QV_LOG(c.level, "%s", argument());
        EXPECT_EQ(built, c.argumentsBuilt ? 1 : 0) << c.name;
        // The lookup by level returns null for a line that would be dropped, while the plain
        // lookup below still returns the installed logger.
        EXPECT_EQ(holder->GetQVLogger(c.level) != nullptr, c.argumentsBuilt) << c.name;
        EXPECT_EQ(holder->GetQVLogger(), c.installed) << c.name;
    }
    // One line reached the counting logger: the fourth case, at level 7 under a filter of 3.
    EXPECT_EQ(counted, 1);
    // Takes the counting logger out of the singleton before its counter goes out of scope. With
    // nothing installed, even a level 1 line builds no arguments.
    holder->SetQVLogger(nullptr);
    built = 0;
    QV_LOG(1, "%s", argument());
    EXPECT_EQ(built, 0);
    EXPECT_EQ(holder->GetQVLogger(1), nullptr);
}

TEST(LoggerHolder, SingletonCreatedOnceUnderRace)
{
    std::vector<QVLoggerUtil*> seen(8);
    std::vector<std::thread> threads;
    // The vector has its full size beforehand and each thread writes its own element, so no lock
    // is needed.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = Singleton<QVLoggerUtil>::Instance(); });
    for (auto& t : threads)
        t.join();
    for (auto* p : seen)
        EXPECT_EQ(p, seen[0]);
}

} // namespace
