#include "SocialSupport.h"

#include "QVFramework/logging/CConsoleLogger.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "android/ConsoleLog.h"
#include "jvmharness/StandInScript.h"

#include <gtest/gtest.h>

namespace socialtest {
namespace {

// Every line down to debug is logged and captured, so the secret checks see what a device would.
class SocialEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        auto* logger = new QVFramework::CConsoleLogger(false);
        logger->SetLevel(QVFramework::IQVLogger::LOG_LEVEL_TRACE);
        QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->SetQVLogger(logger);
        android::LogCapture::SetEcho(false);
        android::LogCapture::Enable(true);
        // The device's model is asked once per process: give it brackets before anyone asks.
        jvmharness::StandInScript device("org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java");
        device.Set("GetDeviceModel", "Pad [X] 7]");
    }
};

const bool s_registered = (::testing::AddGlobalTestEnvironment(new SocialEnvironment), true);

} // namespace

std::string CapturedLog() { return android::LogCapture::Text(); }
void ClearCapturedLog() { android::LogCapture::Clear(); }

} // namespace socialtest
