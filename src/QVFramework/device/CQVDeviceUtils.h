#pragma once
#include "QVFramework/device/IQVDeviceUtils.h"

#include <mutex>
#include <set>
#include <string>

namespace QVFramework {

// Device utilities over the Java device bridge. The identity answers (device id, model, OS and app
// version, device name, the four availability flags) are asked once per process and kept, even
// when the first answer is a failure value.
class CQVDeviceUtils : public IQVDeviceUtils
{
public:
    CQVDeviceUtils();
    // Alert views still open stop reaching their handler.
    ~CQVDeviceUtils() override;
    CQVDeviceUtils(const CQVDeviceUtils&) = delete;
    CQVDeviceUtils& operator=(const CQVDeviceUtils&) = delete;

    std::string GetDeviceModel() override;
    std::string GetOSVersion() override;
    std::string GetAppVersion() override;
    int GetNetworkStatus() override;
    int GetDeviceOrientation() override;
    bool IsSMSAvailable() override;
    bool IsEmailAvailable() override;
    bool IsCameraAvailable() override;
    bool IsPhoneAvailable() override;
    float GetDiskSpace() override;
    float GetCurrentBettery() override;
    std::string GetCurrentDateAndTime() override;
    std::string GetDeviceID() override;
    std::string GetDeviceName() override;
    void Vibrate() override;
    void OpenUrl(const std::string& url) override;
    std::string GetMACAddress() override;
    std::string GetMACID() override;
    std::string GetSHA1MacAddress() override;
    std::string GetMD5MacAddress() override;
    std::string GetSecureUDID() override;
    int GetSystemVersionAsAnInteger() override;
    std::string GetAdvertisingIdentifier() override;
    std::string GetDirectory(eQVDeviceUtilDirType type, eQVDeviceUtilExternalDirType kind) override;
    void SetUserAgentAppCode(const std::string& code) override;
    std::string GetUserAgent() override;
    std::string GetPackageName() override;
    bool IsFileExisted(const std::string& path) override;
    bool IsAssetExisted(const std::string& path) override;
    bool GetOpenUDID(std::string& out) override;
    bool GetAndroidID(std::string& out) override;
    // The handler is reached through an id of the handle table, used up by the answer.
    void CreateAlertView(const std::string& title, const std::string& message, const std::string& button1,
                         const std::string& button2, const std::string& button3,
                         IQVDeviceUtilsHandler* handler) override;

    // Stops every open alert view from reaching this handler (call before the handler goes away);
    // returns once no callback is running on it.
    void ForgetAlertHandler(IQVDeviceUtilsHandler* handler);

    static std::string string_replace(std::string text, const std::string& from, const std::string& to);
    // Digests of the text's bytes as lower-case hexadecimal.
    static std::string MD5String(const std::string& text);
    static std::string SHA1String(const std::string& text);

private:
    // A device identity found once stays the device's for the life of the process; an answer not
    // found yet (no id so far, a failed call) is asked again next time.
    class KnownText
    {
    public:
        template <class F>
        bool Get(std::string& out, F&& ask);

    private:
        std::mutex m_mutex;
        std::string m_strValue; // empty until found
    };

    std::string m_strAppCode;
    KnownText m_openUdid, m_androidId, m_macAddress;
    std::mutex m_alertMutex;
    std::set<int> m_alertIds;
};

} // namespace QVFramework
