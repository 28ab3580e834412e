/*
 * Sends mails, analytics events and transactions through the native bridges and checks what
 * arrives in Java. A script object stands in for the Java class: it is reset, the native call is
 * made, then its recorded call count or last arguments, kept as text, are compared. The e-mail
 * bridge is expected to drop a call from a framework thread, while analytics accepts one. The
 * final test reads the captured log instead of the recorded arguments.
 */
#include "JniTestSupport.h"

#include "QVFramework/email/CQVEmail.h"
#include "QVFramework/analytics/CQVGoogleAnalytics.h"
#include "QVTemplate/manager/CGAManager.h"
#include "android/ConsoleLog.h"
#include "app/Config.h"

#include "jvmharness/JvmHarness.h"
#include "jvmharness/StandInScript.h"

#include <gtest/gtest.h>

using namespace QVFramework;
using Script = jvmharness::StandInScript;

// The e-mail class is not cached at load: it reaches Java from the render thread only.
TEST(EmailBridge, SendsFromTheRenderThreadOnly)
{
    Script email("org/qvframework/qvemail/CQVEmailCpp2Java");
    email.Reset();
    CQVEmail mail;
    // Starts as true, the opposite of what is expected, so a lambda that never ran would fail the
    // check.
    bool attachedAfter = true;
    jnitest::OnFrameworkThread([&] {
        mail.SendEmail("from a worker", "dropped");
        attachedAfter = jvmharness::IsAttached();
    });
    EXPECT_FALSE(attachedAfter);
    EXPECT_EQ(email.Calls("SendEmail"), 0);

    // Capture starts after the worker's attempt, so the two BEGIN lines counted below belong to
    // the main thread's send alone.
    jnitest::LogLines log;
    mail.SendEmail("Play Felthaven with me", "Table 12, seat 3 \xE2\x99\xA5");
    EXPECT_EQ(email.LastArgs("SendEmail"),
              (std::vector<std::string>{"Play Felthaven with me", "Table 12, seat 3 \xE2\x99\xA5"}));
    EXPECT_EQ(log.Count(" - BEGIN"), 2);
    EXPECT_TRUE(log.Contains("CQVEmailCpp2Java::SendEmail"));
}

TEST(AnalyticsBridge, ViewsEventsAndTransactionsReachJava)
{
    Script analytics("org/qvframework/qvgoogleanalytics/CQVGoogleAnalyticsCpp2Java");
    analytics.Reset();
    CQVGoogleAnalytics ga;
    jnitest::OnFrameworkThread([&] { ga.SendView("Lobby"); });
    EXPECT_EQ(analytics.LastArgs("SendView"), std::vector<std::string>{"Lobby"});

    // Java takes an int: the value's low 32 bits.
    struct Case
    {
        // For example, 2^32 + 1 loses its upper half and arrives as 1, while 0x80000000 sets the
        // sign bit of a Java int and arrives as -2147483648.
        long long value;
        const char* sent;
    } cases[] = {
        {0, "0"}, {42, "42"}, {(1LL << 32) + 1, "1"}, {-1, "-1"}, {0x7fffffffLL + 1, "-2147483648"},
    };
    for (const auto& c : cases)
    {
        ga.SendEvent("Shop", "Open", "lobby", c.value);
        EXPECT_EQ(analytics.LastArgs("SendEvent"), (std::vector<std::string>{"Shop", "Open", "lobby", c.sent}))
            << c.value;
    }

    ga.SendTransaction("tx-1", "chips.pack.1", "Pack of chips", "1", 1000000, 1);
    EXPECT_EQ(analytics.LastArgs("SendTransaction"),
              (std::vector<std::string>{"tx-1", "chips.pack.1", "Pack of chips", "1", "1000000", "1"}));
    // 5000000000 does not fit in 32 bits; cut down like an event value it would arrive as
    // 705032704.
    ga.SendTransaction("tx-2", "p", "n", "2", 5000000000LL, 3);
    EXPECT_EQ(analytics.LastArgs("SendTransaction")[4], "5000000000") << "64-bit numbers stay 64-bit";
}

TEST(AnalyticsManager, ATransactionIsLoggedWithItsTexts)
{
    Script analytics("org/qvframework/qvgoogleanalytics/CQVGoogleAnalyticsCpp2Java");
    analytics.Reset();
    // The tracking id is static state shared with the other tests in the process, so it is put
    // back once the log has been read.
    const std::string saved = Config::s_strGATrackingId;
    Config::s_strGATrackingId = "UA-TEST";
    android::LogCapture::Enable(true);
    android::LogCapture::Clear();
    {
        QVTemplate::manager::CGAManager ga;
        ga.SendTransaction("12", "felthaven.chips.small", "Stack of chips", "1", 199, 1);
    }
    const std::string log = android::LogCapture::Text();
    android::LogCapture::Enable(false);
    Config::s_strGATrackingId = saved;
    EXPECT_NE(log.find("CGAManager::SendTransaction(): 12 felthaven.chips.small Stack of chips 1 199 1"),
              std::string::npos)
        << log;
}
