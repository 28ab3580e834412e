// Every target starts here (libFuzzer calls it once; the replay main too): the library's log at
// error level into a null sink, its console lines and the server diagnostics on standard output
// dropped, so a long run spends its time on inputs rather than on writing one refusal line per
// input. libFuzzer and the replay main report on standard error.
#include "QVFramework/logging/CConsoleLogger.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/util/Singleton.h"
#include "android/ConsoleLog.h"

#include <Poco/Logger.h>
#include <Poco/Message.h>

#include <cstdio>
#include <iostream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Poco::Logger::get("FileLogger").setLevel(Poco::Message::PRIO_ERROR);
    QVFramework::Singleton<QVFramework::QVLoggerUtil>::Instance()->SetQVLogger(new QVFramework::CConsoleLogger());
    android::LogCapture::Enable(false);
    android::LogCapture::SetEcho(false);
    std::cout.rdbuf(nullptr);
    if (!std::freopen("/dev/null", "w", stdout))
        std::fclose(stdout);
    return 0;
}
