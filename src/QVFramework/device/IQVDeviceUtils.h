/*
 * Abstract interface through which the program asks for device and app facts and triggers device
 * actions, without depending on the Java bridge behind it. Answers come back directly as return
 * values, except for the two ids that use an out parameter and the alert view, whose answer
 * arrives later through a handler.
 */
#pragma once
#include "QVFramework/device/IQVDeviceUtilsHandler.h"

#include <string>

namespace QVFramework {

// Device and app information, ids, user agent, vibration, URLs and the native alert view.
class IQVDeviceUtils
{
public:
    enum eQVDeviceUtilDirType
    {
        QVDEVICEUTIL_DIR_CACHE = 0,
        QVDEVICEUTIL_DIR_DOCUMENT = 1,
        QVDEVICEUTIL_DIR_EXTERNAL = 2,
    };
    // Handed to Java unchanged; 0 means none.
    enum eQVDeviceUtilExternalDirType
    {
        QVDEVICEUTIL_EXTERNAL_NONE = 0,
    };

    // Virtual, so an implementation can be deleted through a pointer to this interface.
    virtual ~IQVDeviceUtils() {}

    virtual std::string GetDeviceModel() = 0;
    virtual std::string GetOSVersion() = 0;
    virtual std::string GetAppVersion() = 0;
    virtual int GetNetworkStatus() = 0;
    virtual int GetDeviceOrientation() = 0;
    virtual bool IsSMSAvailable() = 0;
    virtual bool IsEmailAvailable() = 0;
    virtual bool IsCameraAvailable() = 0;
    virtual bool IsPhoneAvailable() = 0;
    virtual float GetDiskSpace() = 0;
    virtual float GetCurrentBettery() = 0;
    virtual std::string GetCurrentDateAndTime() = 0;
    virtual std::string GetDeviceID() = 0;
    virtual std::string GetDeviceName() = 0;
    virtual void Vibrate() = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual std::string GetMACAddress() = 0;
    virtual std::string GetMACID() = 0;
    virtual std::string GetSHA1MacAddress() = 0;
    virtual std::string GetMD5MacAddress() = 0;
    virtual std::string GetSecureUDID() = 0;
    virtual int GetSystemVersionAsAnInteger() = 0;
    virtual std::string GetAdvertisingIdentifier() = 0;
    // On the bridge, only the external directory call takes a kind; those for the cache and
    // document directories have no argument.
    virtual std::string GetDirectory(eQVDeviceUtilDirType type, eQVDeviceUtilExternalDirType kind) = 0;
    virtual void SetUserAgentAppCode(const std::string& code) = 0;
    virtual std::string GetUserAgent() = 0;
    virtual std::string GetPackageName() = 0;
    virtual bool IsFileExisted(const std::string& path) = 0;
    virtual bool IsAssetExisted(const std::string& path) = 0;
    // The return value says whether an id was found, since there may be none yet.
    virtual bool GetOpenUDID(std::string& out) = 0;
    virtual bool GetAndroidID(std::string& out) = 0;
    // The handler's destructor is protected, so it cannot be deleted through this pointer and
    // stays the caller's to destroy.
    virtual void CreateAlertView(const std::string& title, const std::string& message, const std::string& button1,
                                 const std::string& button2, const std::string& button3,
                                 IQVDeviceUtilsHandler* handler) = 0;
};

} // namespace QVFramework
