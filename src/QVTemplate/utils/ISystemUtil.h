#pragma once
#include <string>
#include <vector>

namespace QVTemplate { namespace controller {
class IStandardViewEvent;
}} // namespace QVTemplate::controller

namespace QVTemplate { namespace utils {

// What the template needs of the platform: directories, ids, app version, user agent, URLs,
// e-mail, vibration, asset checks, the install campaign source and native alert views.
class ISystemUtil
{
public:
    virtual ~ISystemUtil() {}

    virtual std::string GetLibCacheDir() = 0;
    virtual void SendEmail(std::string subject, std::string message) = 0;
    virtual void OpenUrl(std::string url) = 0;
    virtual std::string GetAppVersion() = 0;
    virtual void Vibrate() = 0;
    virtual std::string GetUserAgent() = 0;
    virtual bool IsAssetExist(std::string strPath, std::string strDefaultFilePath) = 0;
    // The listener's OnAlertViewEvent gets the pressed button on the render thread.
    virtual void CreateAlertView(std::string title, std::string message, std::string thirdButton,
                                 controller::IStandardViewEvent* listener, std::vector<std::string> buttons,
                                 bool unused) = 0;
    virtual std::string GetPackageName() = 0;
    virtual std::string GetPrivateDataDir() = 0;
    virtual std::string GetOpenUDID() = 0;
    virtual std::string GetDeviceID() = 0;
    virtual std::string GetMacAddress() = 0;
    virtual std::string GetUTMSource() = 0;
    virtual std::string GetAndroidID() = 0;
};

}} // namespace QVTemplate::utils
