#pragma once
#include "QVFramework/device/IQVDeviceUtilsHandler.h"
#include "QVTemplate/task/ITaskHandler.h"
#include "QVTemplate/utils/ISystemUtil.h"

#include <Poco/SharedPtr.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QVFramework {
class CQVDeviceUtils;
class CQVEmail;
} // namespace QVFramework

namespace QVTemplate { namespace manager {
class CMessageManager;
}} // namespace QVTemplate::manager

namespace QVTemplate { namespace utils {

// The platform utilities over the device, e-mail and app bridges. Alert-view answers come back
// on a Java thread and are handed to the render thread through the message manager; each alert
// view answers its own listener, and a listener that has been destroyed meanwhile is not called.
class CAndroidSystemUtil : public ISystemUtil, public QVFramework::IQVDeviceUtilsHandler, public task::ITaskHandler
{
public:
    static CAndroidSystemUtil* GetInstance();

    CAndroidSystemUtil();
    ~CAndroidSystemUtil() override;
    CAndroidSystemUtil(const CAndroidSystemUtil&) = delete;
    CAndroidSystemUtil& operator=(const CAndroidSystemUtil&) = delete;

    std::string GetLibCacheDir() override;
    void SendEmail(std::string subject, std::string message) override;
    void OpenUrl(std::string url) override;
    std::string GetAppVersion() override;
    void Vibrate() override;
    std::string GetUserAgent() override;
    bool IsAssetExist(std::string strPath, std::string strDefaultFilePath) override;
    void CreateAlertView(std::string title, std::string message, std::string thirdButton,
                         controller::IStandardViewEvent* listener, std::vector<std::string> buttons,
                         bool unused) override;
    std::string GetPackageName() override;
    std::string GetPrivateDataDir() override;
    std::string GetOpenUDID() override;
    std::string GetDeviceID() override;
    std::string GetMacAddress() override;
    std::string GetUTMSource() override;
    std::string GetAndroidID() override;

    // Java thread: an answer for the most recent alert view.
    void OnAlertViewEvent(int buttonIndex) override;
    // Render thread: delivers an alert answer to its listener.
    void OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task) override;

    bool canSendEmail();

    // The registry alert answers go through: the core hands over its message manager at start.
    // Until one is set, answers are dropped (and logged).
    void SetMessageManager(const Poco::SharedPtr<manager::CMessageManager>& messageManager);

private:
    class AlertViewSlot;
    struct AlertView
    {
        std::unique_ptr<AlertViewSlot> slot;
        controller::IStandardViewEvent* listener = nullptr;
        std::weak_ptr<void> alive;
    };

    void OnAlertViewAnswered(int viewId, int buttonIndex);
    Poco::SharedPtr<manager::CMessageManager> MessageManager();

    QVFramework::CQVDeviceUtils* m_pIQVDeviceUtil;
    std::unique_ptr<QVFramework::CQVEmail> m_pEmail;
    std::string m_strAppVersion;
    std::mutex m_mutex; // guards the e-mail bridge, the alert views and the registry pointer
    std::mutex m_appVersionMutex;
    std::map<int, AlertView> m_alertViews;
    int m_iLastViewId;
    Poco::SharedPtr<manager::CMessageManager> m_spMessageManager;
};

}} // namespace QVTemplate::utils
