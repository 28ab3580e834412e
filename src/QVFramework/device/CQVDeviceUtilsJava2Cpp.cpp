// The alert view's answer from Java: the handler id the library passed, and the pressed button.
#include "QVFramework/jni/CJniHandleTable.h"
#include "QVFramework/device/IQVDeviceUtilsHandler.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <jni.h>

extern "C" JNIEXPORT void JNICALL Java_org_framework_qvdeviceutil_CQVDeviceUtilsJava2Cpp_OnAlertViewEvent(
    JNIEnv* /*env*/, jclass /*cls*/, jint handler, jint buttonIdx)
{
    using namespace QVFramework;
    QV_LOG_DEBUG("CQVDeviceUTilsJava2Cpp::OnAlertViewEvent BEGIN");
    QV_LOG_DEBUG("CQVDeviceUTilsJava2Cpp::OnAlertViewEvent() addrCallback=%d, buttonIdx=%d", static_cast<int>(handler),
                 static_cast<int>(buttonIdx));
    if (handler != CJniHandleTable::kNoHandle)
    {
        const int button = static_cast<int>(buttonIdx);
        // One answer per alert view; an id that is gone (or was never ours) is dropped.
        CJniHandleTable::Instance().Call<IQVDeviceUtilsHandler>(
            static_cast<int>(handler), [button](IQVDeviceUtilsHandler* h) { h->OnAlertViewEvent(button); }, true);
    }
    QV_LOG_DEBUG("CQVDeviceUTilsJava2Cpp::OnAlertViewEvent END");
}
