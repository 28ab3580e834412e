#pragma once
#include <string>

namespace QVFramework {

// The static Java methods of the device bridge class, one call each. When a method cannot be
// found, or throws, each gives its failure value ("null" for the identity texts, empty for
// directories and the package name, 0 or false otherwise).
class CQVDeviceUtilsCpp2java
{
public:
    static const char* const kClassName;

    CQVDeviceUtilsCpp2java() = delete;

    static void Vibrate();
    static void OpenUrl(const std::string& url);
    static std::string GetDeviceID();
    static std::string GetMACAddress();
    static std::string GetDeviceModel();
    static std::string GetOSVersion();
    static std::string GetDeviceName();
    static std::string GetAppVersion();
    static std::string GetCurrentDateAndTime();
    static int GetNetworkStatus();
    static int GetDeviceOrientation();
    static bool IsSMSAvailable();
    static bool IsEmailAvailable();
    static bool IsCameraAvailable();
    static bool IsPhoneAvailable();
    static float GetDiskSpace();
    static float GetCurrentBettery();
    static std::string GetCacheDirectory();
    static std::string GetDocumentDirectory();
    static std::string GetExternalDirectory(int kind);
    static bool IsResourceExisted(const std::string& fileName, const std::string& folder);
    static std::string GetPackageName();
    static bool IsOpenUDIDInited();
    // Asks IsOpenUDIDInited first; out is left unchanged unless an id came back.
    static bool GetOpenUDID(std::string& out);
    static bool GetAndroidID(std::string& out);
    // handler: the id the handle table gave the native handler (0 for none). False when the
    // alert view could not be shown (no method, or Java threw).
    static bool CreateAlertView(const std::string& title, const std::string& message, const std::string& button1,
                                const std::string& button2, const std::string& button3, int handler);
};

} // namespace QVFramework
