/*
 * Reaches the Java device bridge class through JNI, one static method per function. Four local
 * helpers, one for each return type, serve the calls without arguments: they look the method up by
 * name and signature, call it, and fall back to a failure value if either step fails. Functions
 * with arguments follow the same two steps themselves, with the signature written out beside the
 * call. Nothing is cached here, so asking twice means calling Java twice.
 */
#include "QVFramework/device/CQVDeviceUtilsCpp2java.h"

#include "QVFramework/jni/CJniBridgeCall.h"

#include <jni.h>

namespace QVFramework {

const char* const CQVDeviceUtilsCpp2java::kClassName = "org/framework/qvdeviceutil/CQVDeviceUtilsCpp2java";

namespace {
// JNI signature of a method that takes nothing and returns a String. Names and signatures are
// matched at run time, so a mismatch with the Java class shows up as a failure value and not as a
// build error.
const char* const kText = "()Ljava/lang/String;";

// The failure text is given back only when the lookup or the call fails. An empty text from a
// successful call is passed on as it is.
std::string Text(const char* method, const char* failure)
{
    CJniBridgeCall call;
    std::string out;
    if (!call.Static(CQVDeviceUtilsCpp2java::kClassName, method, kText) || !call.CallString(out))
        return failure;
    return out;
}

// A false can mean that Java said no or that the call failed; callers cannot tell the two apart.
bool Flag(const char* method)
{
    CJniBridgeCall call;
    bool out = false;
    if (!call.Static(CQVDeviceUtilsCpp2java::kClassName, method, "()Z") || !call.CallBoolean(out))
        return false;
    return out;
}

// Zero stands for failure too, so it is ambiguous wherever Java may also answer 0.
int Number(const char* method)
{
    CJniBridgeCall call;
    int out = 0;
    if (!call.Static(CQVDeviceUtilsCpp2java::kClassName, method, "()I") || !call.CallInt(out))
        return 0;
    return out;
}

float Real(const char* method)
{
    CJniBridgeCall call;
    float out = 0;
    if (!call.Static(CQVDeviceUtilsCpp2java::kClassName, method, "()F") || !call.CallFloat(out))
        return 0;
    return out;
}
} // namespace

void CQVDeviceUtilsCpp2java::Vibrate()
{
    CJniBridgeCall call;
    if (call.Static(kClassName, "Vibrate", "()V"))
        call.CallVoid();
}

void CQVDeviceUtilsCpp2java::OpenUrl(const std::string& url)
{
    // The Java string is made by the same call object, and only after the method was found.
    CJniBridgeCall call;
    if (call.Static(kClassName, "OpenUrl", "(Ljava/lang/String;)V"))
        call.CallVoid(call.String(url));
}

// The fallback here is the four-letter text "null", so a test for an empty string does not detect
// a failed call.
std::string CQVDeviceUtilsCpp2java::GetDeviceID() { return Text("GetDeviceID", "null"); }
std::string CQVDeviceUtilsCpp2java::GetMACAddress() { return Text("GetMACAddress", "null"); }
std::string CQVDeviceUtilsCpp2java::GetDeviceModel() { return Text("GetDeviceModel", "null"); }
std::string CQVDeviceUtilsCpp2java::GetOSVersion() { return Text("GetOSVersion", "null"); }
std::string CQVDeviceUtilsCpp2java::GetDeviceName() { return Text("GetDeviceName", "null"); }
std::string CQVDeviceUtilsCpp2java::GetAppVersion() { return Text("GetAppVersion", "null"); }
std::string CQVDeviceUtilsCpp2java::GetCurrentDateAndTime() { return Text("GetCurrentDateAndTime", "null"); }
int CQVDeviceUtilsCpp2java::GetNetworkStatus() { return Number("GetNetworkStatus"); }
int CQVDeviceUtilsCpp2java::GetDeviceOrientation() { return Number("GetDeviceOrientation"); }
bool CQVDeviceUtilsCpp2java::IsSMSAvailable() { return Flag("IsSMSAvailable"); }
bool CQVDeviceUtilsCpp2java::IsEmailAvailable() { return Flag("IsEmailAvailable"); }
bool CQVDeviceUtilsCpp2java::IsCameraAvailable() { return Flag("IsCameraAvailable"); }
bool CQVDeviceUtilsCpp2java::IsPhoneAvailable() { return Flag("IsPhoneAvailable"); }
float CQVDeviceUtilsCpp2java::GetDiskSpace() { return Real("GetDiskSpace"); }
float CQVDeviceUtilsCpp2java::GetCurrentBettery() { return Real("GetCurrentBettery"); }
// A failed directory call gives an empty text, which a caller can test before building a path from
// it.
std::string CQVDeviceUtilsCpp2java::GetCacheDirectory() { return Text("GetCacheDirectory", ""); }
std::string CQVDeviceUtilsCpp2java::GetDocumentDirectory() { return Text("GetDocumentDirectory", ""); }
std::string CQVDeviceUtilsCpp2java::GetPackageName() { return Text("GetPackageName", ""); }
bool CQVDeviceUtilsCpp2java::IsOpenUDIDInited() { return Flag("IsOpenUDIDInited"); }

std::string CQVDeviceUtilsCpp2java::GetExternalDirectory(int kind)
{
    // The cast makes the argument the jint that the "(I)" in the signature promises.
    CJniBridgeCall call;
    std::string out;
    if (!call.Static(kClassName, "GetExternalDirectory", "(I)Ljava/lang/String;") ||
        !call.CallString(out, static_cast<jint>(kind)))
        return std::string();
    return out;
}

// False covers both a resource that does not exist and a call that failed.
bool CQVDeviceUtilsCpp2java::IsResourceExisted(const std::string& fileName, const std::string& folder)
{
    CJniBridgeCall call;
    bool out = false;
    if (!call.Static(kClassName, "IsResourceExisted", "(Ljava/lang/String;Ljava/lang/String;)Z") ||
        !call.CallBoolean(out, call.String(fileName), call.String(folder)))
        return false;
    return out;
}

bool CQVDeviceUtilsCpp2java::GetOpenUDID(std::string& out)
{
    // A failed readiness call also reads as false, so the id is then not asked for.
    if (!IsOpenUDIDInited())
        return false;
    CJniBridgeCall call;
    std::string id;
    if (!call.Static(kClassName, "GetOpenUDID", kText) || !call.CallString(id))
        return false;
    out = id;
    return true;
}

bool CQVDeviceUtilsCpp2java::GetAndroidID(std::string& out)
{
    CJniBridgeCall call;
    std::string id;
    if (!call.Static(kClassName, "GetAndroidID", kText) || !call.CallString(id))
        return false;
    out = id;
    return true;
}

// The five texts and the id must keep the order of the signature. The strings share one type, so
// swapping two of them would still compile and run, with the texts in the wrong places.
bool CQVDeviceUtilsCpp2java::CreateAlertView(const std::string& title, const std::string& message,
                                             const std::string& button1, const std::string& button2,
                                             const std::string& button3, int handler)
{
    CJniBridgeCall call;
    if (!call.Static(kClassName, "CreateAlertView",
                     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"))
        return false;
    return call.CallVoid(call.String(title), call.String(message), call.String(button1), call.String(button2),
                         call.String(button3), static_cast<jint>(handler));
}

} // namespace QVFramework
