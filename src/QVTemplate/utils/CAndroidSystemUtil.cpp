/*
 * Wraps the Android device and e-mail bridges, and carries alert-view answers from a Java thread
 * to the listener that asked. CreateAlertView files the listener in m_alertViews under a fresh
 * view id and gives the bridge a slot that knows this id. The answer passes through the slot to
 * OnAlertViewAnswered, which posts an AlertViewData to the message manager; OnTaskCompleted then
 * takes the entry out and calls the listener. m_mutex guards this shared state but is not held
 * while the message manager is called or an answer is delivered. A message manager has to be set
 * before answers can get through.
 */
#include "QVTemplate/utils/CAndroidSystemUtil.h"

#include "QVFramework/jni/CJniBridgeCall.h"
#include "QVFramework/device/CQVDeviceUtils.h"
#include "QVFramework/email/CQVEmail.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/utils/AlertViewData.h"

#include "app/Config.h"

#include <mutex>

// The utilities log under their own source name.
#define SU_LOG(level, ...)                                                                            \
    do                                                                                                \
    {                                                                                                 \
        ::QVFramework::IQVLogger* suLogger__ =                                                        \
            ::QVFramework::Singleton<::QVFramework::QVLoggerUtil>::Instance()->GetQVLogger(level);    \
        if (suLogger__)                                                                               \
            suLogger__->Log("AndroidSystemUtil", __func__, (level), __VA_ARGS__);                     \
    } while (0)
#define SU_DEBUG(...) SU_LOG(::QVFramework::IQVLogger::LOG_LEVEL_DEBUG, __VA_ARGS__)

namespace QVTemplate { namespace utils {

using QVFramework::IQVDeviceUtils;

// The handler one alert view hands to the bridge, so its answer finds its own listener.
class CAndroidSystemUtil::AlertViewSlot final : public QVFramework::IQVDeviceUtilsHandler
{
public:
    AlertViewSlot(CAndroidSystemUtil* owner, int viewId) : m_pOwner(owner), m_iViewId(viewId) {}
    // Runs on the thread the bridge calls from, so it passes on just the view id and the button
    // and leaves the listener alone.
    void OnAlertViewEvent(int buttonIndex) override { m_pOwner->OnAlertViewAnswered(m_iViewId, buttonIndex); }

private:
    // Not owned. The owner holds this slot in its map, so the pointer outlives the slot.
    CAndroidSystemUtil* m_pOwner;
    int m_iViewId;
};

CAndroidSystemUtil* CAndroidSystemUtil::GetInstance()
{
    // Initialisation of a function-local static runs once, even when several threads make the
    // first call together.
    static CAndroidSystemUtil* instance = new CAndroidSystemUtil(); // lives until the process ends
    return instance;
}

CAndroidSystemUtil::CAndroidSystemUtil() : m_pIQVDeviceUtil(nullptr), m_iLastViewId(0)
{
    SU_DEBUG("CAndroidSystemUtil::CAndroidSystemUtil() is created.");
    m_pIQVDeviceUtil = new QVFramework::CQVDeviceUtils();
    m_pIQVDeviceUtil->SetUserAgentAppCode(Config::s_strProjectShortCode);
}

CAndroidSystemUtil::~CAndroidSystemUtil()
{
    // Unregistering comes first, so that the message manager has no pointer to this handler while
    // the members are torn down.
    if (Poco::SharedPtr<manager::CMessageManager> mm = MessageManager())
        mm->UnRegTaskHandler(this);
    // Deleting the bridge first makes sure no Java answer is still running on a slot.
    delete m_pIQVDeviceUtil;
    m_pIQVDeviceUtil = nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // The slots can go only now, because the bridge deleted above was given raw pointers to them.
    m_alertViews.clear();
}

void CAndroidSystemUtil::SetMessageManager(const Poco::SharedPtr<manager::CMessageManager>& messageManager)
{
    // Only the pointer is stored here; registering as a task handler happens in CreateAlertView.
    // The lock is needed because MessageManager() copies the pointer on other threads.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_spMessageManager = messageManager;
}

std::string CAndroidSystemUtil::GetLibCacheDir()
{
    std::string dir =
        m_pIQVDeviceUtil->GetDirectory(IQVDeviceUtils::QVDEVICEUTIL_DIR_CACHE, IQVDeviceUtils::QVDEVICEUTIL_EXTERNAL_NONE);
    SU_DEBUG("CAndroidSystemUtil::GetLibCacheDir value is: %s", dir.c_str());
    return dir;
}

void CAndroidSystemUtil::SendEmail(std::string subject, std::string message)
{
    // The e-mail bridge is created on first use. Its raw pointer stays good after the lock is
    // released, since m_pEmail is not replaced before the destructor, and sending without the lock
    // keeps a slow send from blocking alert answers.
    QVFramework::CQVEmail* email = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pEmail)
            m_pEmail.reset(new QVFramework::CQVEmail());
        email = m_pEmail.get();
    }
    email->SendEmail(subject, message);
}

void CAndroidSystemUtil::OpenUrl(std::string url)
{
    m_pIQVDeviceUtil->OpenUrl(url);
}

std::string CAndroidSystemUtil::GetAppVersion()
{
    std::string version;
    {
        // Filled once; concurrent first callers wait for the one answer.
        std::lock_guard<std::mutex> lock(m_appVersionMutex);
        // An empty answer is not remembered: the next call asks the bridge again. The separate
        // mutex lets this bridge call run under a lock without holding up alert views.
        if (m_strAppVersion.empty())
            m_strAppVersion = m_pIQVDeviceUtil->GetAppVersion();
        version = m_strAppVersion;
    }
    SU_DEBUG("CAndroidSystemUtil::GetAppVersion value is: %s", version.c_str());
    return version;
}

void CAndroidSystemUtil::Vibrate()
{
    m_pIQVDeviceUtil->Vibrate();
}

std::string CAndroidSystemUtil::GetUserAgent()
{
    std::string agent = m_pIQVDeviceUtil->GetUserAgent();
    SU_DEBUG("CAndroidSystemUtil::GetUserAgent value is: %s", agent.c_str());
    return agent;
}

// True when either path exists; the result doesn't say which one, only the debug log does.
bool CAndroidSystemUtil::IsAssetExist(std::string strPath, std::string strDefaultFilePath)
{
    SU_DEBUG("CAndroidSystemUtil::IsAssetExist strPath=%s", strPath.c_str());
    SU_DEBUG("CAndroidSystemUtil::IsAssetExist strDefaultFilePath=%s", strDefaultFilePath.c_str());
    // An empty strPath ends the check before the default is looked at, so an empty path with an
    // existing default still gives false.
    if (strPath.empty())
    {
        SU_DEBUG("CAndroidSystemUtil::IsAssetExist is false!");
        return false;
    }
    if (m_pIQVDeviceUtil->IsAssetExisted(strPath))
    {
        SU_DEBUG("CAndroidSystemUtil::IsAssetExist is using strPath.");
        return true;
    }
    if (strDefaultFilePath.empty())
        return false;
    if (m_pIQVDeviceUtil->IsAssetExisted(strDefaultFilePath))
    {
        SU_DEBUG("CAndroidSystemUtil::IsAssetExist is using strDefaultFilePath.");
        return true;
    }
    SU_DEBUG("CAndroidSystemUtil::IsAssetExist is false!");
    return false;
}

void CAndroidSystemUtil::CreateAlertView(std::string title, std::string message, std::string thirdButton,
                                         controller::IStandardViewEvent* listener, std::vector<std::string> buttons,
                                         bool)
{
    SU_DEBUG("CAndroidSystemUtil::CreateAlertView() BEGIN");
    // Labels that are not supplied stay empty: a list holding just "OK" gives button1 "OK" and
    // button2 "". The third label comes from its own parameter, so a third list entry is dropped
    // with a warning and the view is still shown.
    std::string button1, button2;
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        if (i == 0)
            button1 = buttons[i];
        else if (i == 1)
            button2 = buttons[i];
        else
        {
            SU_LOG(::QVFramework::IQVLogger::LOG_LEVEL_WARNING,
                   "QVDeviceUtil doesn't support alert view with more than 3 button in Android");
            break;
        }
    }

    // Without a listener nobody is told: Java gets no handler at all.
    AlertViewSlot* slot = nullptr;
    if (listener)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Ids start at 1 because the counter is raised before use. Id 0, the default in
        // AlertViewData, therefore matches no view.
        const int viewId = ++m_iLastViewId;
        AlertView& view = m_alertViews[viewId];
        view.slot.reset(new AlertViewSlot(this, viewId));
        view.listener = listener;
        // The listener is kept as a raw pointer; this weak token is what later tells whether it
        // still exists.
        view.alive = listener->GetAliveToken();
        // The slot lives on the heap, so this pointer survives other changes to the map until the
        // view is answered or the owner is destroyed.
        slot = view.slot.get();
    }
    // MessageManager() locks m_mutex itself, and std::mutex is not recursive, so this has to stay
    // outside the block above. Both the entry and the registration must be in place before the
    // view is shown, as an answer may arrive at once on another thread.
    if (Poco::SharedPtr<manager::CMessageManager> mm = MessageManager())
        mm->RegTaskHandler(this);
    m_pIQVDeviceUtil->CreateAlertView(title, message, button1, button2, thirdButton, slot);
    SU_DEBUG("CAndroidSystemUtil::CreateAlertView() END");
}

// An answer that names no view is credited to the last one created with a listener. If there was
// none, the id is 0 and the answer is dropped.
void CAndroidSystemUtil::OnAlertViewEvent(int buttonIndex)
{
    int viewId = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        viewId = m_iLastViewId;
    }
    // Called after the lock is released, because OnAlertViewAnswered takes the same mutex.
    OnAlertViewAnswered(viewId, buttonIndex);
}

// Only looks the view up; the entry stays in the map until OnTaskCompleted removes it. The answer
// travels as an id rather than a listener pointer, so the listener's life is checked at delivery
// and not here.
void CAndroidSystemUtil::OnAlertViewAnswered(int viewId, int buttonIndex)
{
    SU_DEBUG("CAndroidSystemUtil::OnAlertViewEvent() BEGIN");
    bool hasListener = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_alertViews.find(viewId);
        hasListener = it != m_alertViews.end() && it->second.listener;
    }
    // Posted without holding our lock: the registry's lock comes first everywhere.
    if (hasListener)
    {
        if (Poco::SharedPtr<manager::CMessageManager> mm = MessageManager())
            mm->OnTaskCompleted(this, 0, -1, task::CAbstractTaskPtr(new AlertViewData(buttonIndex, viewId)));
        else
            SU_LOG(::QVFramework::IQVLogger::LOG_LEVEL_ERROR, "no message manager; alert answer dropped");
    }
    SU_DEBUG("CAndroidSystemUtil::OnAlertViewEvent() END");
}

void CAndroidSystemUtil::OnTaskCompleted(int, int, task::CAbstractTaskPtr task)
{
    // Tasks of other types, and a null task, give null here and are ignored.
    auto* data = dynamic_cast<AlertViewData*>(task.get());
    if (!data)
        return;
    AlertView view;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_alertViews.find(data->GetViewId());
        // The entry is missing once a view has been answered, so a second answer for the same view
        // ends here and the listener hears at most one.
        if (it == m_alertViews.end())
            return;
        // The entry is moved out and erased under the lock, but used after it is released. The
        // listener can then open another alert view from its callback, which locks m_mutex again,
        // without a deadlock.
        view = std::move(it->second);
        m_alertViews.erase(it);
    }
    // The view is answered: its slot goes, once no Java answer is running on it.
    m_pIQVDeviceUtil->ForgetAlertHandler(view.slot.get());
    view.slot.reset();
    // The raw listener pointer is followed only while its alive token has not expired.
    if (view.listener && !view.alive.expired())
        view.listener->OnAlertViewEvent(data->GetButtonIdx());
}

std::string CAndroidSystemUtil::GetPackageName()
{
    std::string name = m_pIQVDeviceUtil->GetPackageName();
    SU_DEBUG("CAndroidSystemUtil::GetPackageName value is: %s", name.c_str());
    return name;
}

std::string CAndroidSystemUtil::GetPrivateDataDir()
{
    std::string dir = m_pIQVDeviceUtil->GetDirectory(IQVDeviceUtils::QVDEVICEUTIL_DIR_DOCUMENT,
                                                     IQVDeviceUtils::QVDEVICEUTIL_EXTERNAL_NONE);
    SU_DEBUG("CAndroidSystemUtil::GetPrivateDataDir value is: %s", dir.c_str());
    return dir;
}

// Device identifiers are logged by size only.
std::string CAndroidSystemUtil::GetOpenUDID()
{
    std::string id;
    m_pIQVDeviceUtil->GetOpenUDID(id);
    SU_DEBUG("CAndroidSystemUtil::GetOpenUDID value is: (%zu characters)", id.size());
    return id;
}

std::string CAndroidSystemUtil::GetDeviceID()
{
    std::string id = m_pIQVDeviceUtil->GetDeviceID();
    SU_DEBUG("CAndroidSystemUtil::GetDeviceID value is: (%zu characters)", id.size());
    return id;
}

std::string CAndroidSystemUtil::GetMacAddress()
{
    std::string mac = m_pIQVDeviceUtil->GetMACAddress();
    SU_DEBUG("CAndroidSystemUtil::GetMacAddress value is: (%zu characters)", mac.size());
    return mac;
}

std::string CAndroidSystemUtil::GetAndroidID()
{
    std::string id;
    m_pIQVDeviceUtil->GetAndroidID(id);
    SU_DEBUG("CAndroidSystemUtil::GetAndroidID value is: (%zu characters)", id.size());
    return id;
}

std::string CAndroidSystemUtil::GetUTMSource()
{
    SU_DEBUG("CAndroidSystemUtil::GetUTMSource() BEGIN");
    // The result is the text "null", not an empty string, when the Java helper can't be found or
    // the call fails. Callers have to compare with that text.
    std::string source = "null";
    {
        const std::string helper = std::string(Config::s_strJavaPackagePath) + "/AndroidSystemUtilHelper";
        QVFramework::CJniBridgeCall call;
        std::string answer;
        // The signature means no arguments and a String result. CallString is tried only after
        // Static has found the method.
        if (call.Static(helper.c_str(), "GetUTMSource", "()Ljava/lang/String;") && call.CallString(answer))
            source = answer;
    }
    SU_DEBUG("CAndroidSystemUtil::GetUTMSource() utm_source=%s", source.c_str());
    return source;
}

bool CAndroidSystemUtil::canSendEmail()
{
    return m_pIQVDeviceUtil->IsEmailAvailable();
}

// Returns a counted copy, so the manager stays alive while the caller uses it without the lock,
// even if SetMessageManager replaces it meanwhile.
Poco::SharedPtr<manager::CMessageManager> CAndroidSystemUtil::MessageManager()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_spMessageManager;
}

}} // namespace QVTemplate::utils
