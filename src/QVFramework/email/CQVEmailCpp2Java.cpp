/*
 * Calls the static Java method that sends an e-mail, giving it subject and message, and reports no
 * result to the caller.
 */
#include "QVFramework/email/CQVEmailCpp2Java.h"

#include "QVFramework/jni/CJniBridgeCall.h"
#include "QVFramework/logging/QVLoggerUtil.h"

namespace QVFramework {

const char* const CQVEmailCpp2Java::kClassName = "org/qvframework/qvemail/CQVEmailCpp2Java";

void CQVEmailCpp2Java::SendEmail(const std::string& subject, const std::string& message)
{
    QV_LOG(IQVLogger::LOG_LEVEL_NOTICE, "BEGIN");
    QV_LOG_DEBUG("CQVEmailCpp2Java::SendEmail");
    {
        // The inner scope destroys the call object before the last log line.
        CJniBridgeCall call;
        if (call.Static(kClassName, "SendEmail", "(Ljava/lang/String;Ljava/lang/String;)V"))
            call.CallVoid(call.String(subject), call.String(message));
    }
    QV_LOG(IQVLogger::LOG_LEVEL_NOTICE, "BEGIN");
}

} // namespace QVFramework
