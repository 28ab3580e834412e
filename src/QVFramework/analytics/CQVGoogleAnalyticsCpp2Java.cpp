/*
 * Calls static void methods of one Java class over JNI. Each function opens its own
 * CJniBridgeCall, looks the method up by name and signature, and makes the call only if that
 * lookup succeeds; after a failed lookup the report is dropped and the caller is not told.
 */
#include "QVFramework/analytics/CQVGoogleAnalyticsCpp2Java.h"

#include "QVFramework/jni/CJniBridgeCall.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <cstdint>

namespace QVFramework {

const char* const CQVGoogleAnalyticsCpp2Java::kClassName =
    "org/qvframework/qvgoogleanalytics/CQVGoogleAnalyticsCpp2Java";

void CQVGoogleAnalyticsCpp2Java::SendView(const std::string& view)
{
    QV_LOG_DEBUG("CQVGoogleAnalyticsCpp2Java::SendView");
    CJniBridgeCall call;
    if (call.Static(kClassName, "SendView", "(Ljava/lang/String;)V"))
        call.CallVoid(call.String(view));
}

void CQVGoogleAnalyticsCpp2Java::SendEvent(const std::string& category, const std::string& action,
                                           const std::string& label, const long long& value)
{
    QV_LOG_DEBUG("CQVGoogleAnalyticsCpp2Java::SendEvent");
    CJniBridgeCall call;
    if (!call.Static(kClassName, "SendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"))
        return;
    // The casts through unsigned types keep the low 32 bits: 4294967301 reaches Java as 5.
    const auto low = static_cast<jint>(static_cast<std::uint32_t>(static_cast<unsigned long long>(value)));
    call.CallVoid(call.String(category), call.String(action), call.String(label), low);
}

void CQVGoogleAnalyticsCpp2Java::SendTransaction(const std::string& transactionId, const std::string& productId,
                                                 const std::string& productName, const std::string& productType,
                                                 const long long& price, const long long& quantity)
{
    QV_LOG_DEBUG("CQVGoogleAnalyticsCpp2Java::SendTransaction");
    CJniBridgeCall call;
    // J is a Java long, so price and quantity cross with all 64 bits.
    if (!call.Static(kClassName, "SendTransaction",
                     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JJ)V"))
        return;
    call.CallVoid(call.String(transactionId), call.String(productId), call.String(productName),
                  call.String(productType), static_cast<jlong>(price), static_cast<jlong>(quantity));
}

} // namespace QVFramework
