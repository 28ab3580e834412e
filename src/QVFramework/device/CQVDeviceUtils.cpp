/*
 * Answers questions about the Android device and the app by asking Java, and keeps the answers
 * that are treated as fixed. KeptAnswer holds the first answer for the whole process, whatever it
 * was, while KnownText holds only a non-empty one and asks again otherwise; disk space, battery,
 * network status and date are asked for on each call. The MAC digests, the numeric OS version and
 * the user agent are built from the plain getters. Alert handlers reach Java as ids from
 * CJniHandleTable, and the object remembers those ids so it can withdraw them when it is
 * destroyed.
 */
#include "QVFramework/device/CQVDeviceUtils.h"

#include "QVFramework/jni/CJniHandleTable.h"
#include "QVFramework/device/CQVDeviceUtilsCpp2java.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace QVFramework {
namespace {

// An answer asked once per process; concurrent first callers wait for the one Java call.
template <class T>
class KeptAnswer
{
public:
    template <class F>
    T Get(F&& ask)
    {
        // An empty or false answer is kept like any other. If ask throws, the flag stays unset and
        // the next caller asks again.
        std::call_once(m_once, [&] { m_value = ask(); });
        return m_value;
    }

private:
    std::once_flag m_once;
    T m_value{};
};

struct KeptAnswers
{
    KeptAnswer<std::string> deviceId, deviceModel, osVersion, appVersion, deviceName;
    KeptAnswer<bool> sms, email, camera, phone;
};

KeptAnswers& Kept()
{
    // Never deleted, so the answers stay usable for calls made while the process is exiting.
    static KeptAnswers* answers = new KeptAnswers(); // shared by every instance, for the process
    return *answers;
}

// Gives two lower-case hex digits per digest byte, so 32 characters for MD5 and 40 for SHA-1, or
// an empty string when the digest fails.
std::string Digest(const std::string& text, const EVP_MD* md)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text.data(), text.size(), out, &len, md, nullptr) != 1)
        return std::string();
    std::string hex;
    hex.reserve(len * 2);
    char byte[3];
    for (unsigned int i = 0; i < len; ++i)
    {
        std::snprintf(byte, sizeof byte, "%02x", out[i]);
        hex += byte;
    }
    return hex;
}

std::string Upper(std::string s)
{
    // The unsigned char matters: toupper is undefined for negative values, which a plain char can
    // hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

} // namespace

// Returns false and leaves out untouched when ask fails. An empty answer counts as success but is
// not kept, so the next call asks again.
template <class F>
bool CQVDeviceUtils::KnownText::Get(std::string& out, F&& ask)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_strValue.empty())
        {
            out = m_strValue;
            return true;
        }
    }
    // Asked outside the lock: a Java call may take its time, and two first callers get the same id.
    std::string value;
    if (!ask(value))
        return false;
    if (!value.empty())
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Another caller may have stored its answer meanwhile; the first one stays and both
        // callers return it.
        if (m_strValue.empty())
            m_strValue = value;
        value = m_strValue;
    }
    out = value;
    return true;
}

CQVDeviceUtils::CQVDeviceUtils() {}

// An alert may outlive this object. With its id removed from the table, a late answer no longer
// leads to the handler.
CQVDeviceUtils::~CQVDeviceUtils()
{
    std::lock_guard<std::mutex> lock(m_alertMutex);
    for (int id : m_alertIds)
        CJniHandleTable::Instance().Remove(id);
    m_alertIds.clear();
}

std::string CQVDeviceUtils::GetDeviceModel()
{
    return Kept().deviceModel.Get([] { return CQVDeviceUtilsCpp2java::GetDeviceModel(); });
}

std::string CQVDeviceUtils::GetOSVersion()
{
    return Kept().osVersion.Get([] { return CQVDeviceUtilsCpp2java::GetOSVersion(); });
}

std::string CQVDeviceUtils::GetAppVersion()
{
    return Kept().appVersion.Get([] { return CQVDeviceUtilsCpp2java::GetAppVersion(); });
}

int CQVDeviceUtils::GetNetworkStatus()
{
    return CQVDeviceUtilsCpp2java::GetNetworkStatus();
}

int CQVDeviceUtils::GetDeviceOrientation()
{
    return 0;
}

bool CQVDeviceUtils::IsSMSAvailable()
{
    return Kept().sms.Get([] { return CQVDeviceUtilsCpp2java::IsSMSAvailable(); });
}

bool CQVDeviceUtils::IsEmailAvailable()
{
    return Kept().email.Get([] { return CQVDeviceUtilsCpp2java::IsEmailAvailable(); });
}

// Kept for the process like the other availability answers: a change is not noticed until the app
// restarts.
bool CQVDeviceUtils::IsCameraAvailable()
{
    return Kept().camera.Get([] { return CQVDeviceUtilsCpp2java::IsCameraAvailable(); });
}

bool CQVDeviceUtils::IsPhoneAvailable()
{
    return Kept().phone.Get([] { return CQVDeviceUtilsCpp2java::IsPhoneAvailable(); });
}

float CQVDeviceUtils::GetDiskSpace()
{
    return CQVDeviceUtilsCpp2java::GetDiskSpace();
}

float CQVDeviceUtils::GetCurrentBettery()
{
    return CQVDeviceUtilsCpp2java::GetCurrentBettery();
}

std::string CQVDeviceUtils::GetCurrentDateAndTime()
{
    return CQVDeviceUtilsCpp2java::GetCurrentDateAndTime();
}

std::string CQVDeviceUtils::GetDeviceID()
{
    return Kept().deviceId.Get([] { return CQVDeviceUtilsCpp2java::GetDeviceID(); });
}

std::string CQVDeviceUtils::GetDeviceName()
{
    return Kept().deviceName.Get([] { return std::string("Android Device"); });
}

void CQVDeviceUtils::Vibrate()
{
    CQVDeviceUtilsCpp2java::Vibrate();
}

void CQVDeviceUtils::OpenUrl(const std::string& url)
{
    if (url.empty())
    {
        QV_LOG_DEBUG("Empty URL");
        return;
    }
    CQVDeviceUtilsCpp2java::OpenUrl(url);
}

// Java's text "null" counts as a failure and is not kept, so a later call can still get the real
// address. Until then callers receive "null", and GetMACID and the two digests work on that text.
std::string CQVDeviceUtils::GetMACAddress()
{
    std::string mac;
    if (m_macAddress.Get(mac,
                         [](std::string& v)
                         {
                             v = CQVDeviceUtilsCpp2java::GetMACAddress();
                             return v != "null";
                         }))
        return mac;
    return "null";
}

std::string CQVDeviceUtils::GetMACID()
{
    return string_replace(GetMACAddress(), ":", "");
}

// Digests the address with its colons, unlike GetMACID, and gives upper-case hex.
std::string CQVDeviceUtils::GetSHA1MacAddress()
{
    return Upper(SHA1String(GetMACAddress()));
}

std::string CQVDeviceUtils::GetMD5MacAddress()
{
    return Upper(MD5String(GetMACAddress()));
}

std::string CQVDeviceUtils::GetSecureUDID()
{
    return std::string();
}

// Drops the dots and reads the leading digits: "4.4.2" gives 442, and "5.1-x" gives 51 because
// reading stops at the dash. Text without a leading digit gives 0.
int CQVDeviceUtils::GetSystemVersionAsAnInteger()
{
    const std::string digits = string_replace(GetOSVersion(), ".", "");
    long long value = 0;
    for (char c : digits)
    {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value never exceeds INT_MAX before the next multiplication
        // and the long long cannot overflow.
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

std::string CQVDeviceUtils::GetAdvertisingIdentifier()
{
    return std::string();
}

std::string CQVDeviceUtils::GetDirectory(eQVDeviceUtilDirType type, eQVDeviceUtilExternalDirType kind)
{
    switch (static_cast<int>(type))
    {
    case QVDEVICEUTIL_DIR_CACHE:
        return CQVDeviceUtilsCpp2java::GetCacheDirectory();
    case QVDEVICEUTIL_DIR_DOCUMENT:
        return CQVDeviceUtilsCpp2java::GetDocumentDirectory();
    case QVDEVICEUTIL_DIR_EXTERNAL:
        // The external directory needs a kind; without one the result is empty and Java is not
        // asked.
        if (static_cast<int>(kind) != QVDEVICEUTIL_EXTERNAL_NONE)
            return CQVDeviceUtilsCpp2java::GetExternalDirectory(static_cast<int>(kind));
        return std::string();
    default:
        return std::string();
    }
}

void CQVDeviceUtils::SetUserAgentAppCode(const std::string& code)
{
    m_strAppCode = code;
}

// Empty until an app code is set. App version, model and OS version are looked up; the maker and
// platform names are fixed text.
std::string CQVDeviceUtils::GetUserAgent()
{
    if (m_strAppCode.empty())
        return std::string();
    // Through the virtual operations, so a subclass's answers are used.
    return m_strAppCode + "/" + GetAppVersion() + " (" + "Google" + " " + GetDeviceModel() + "; " + "Android" + " " +
           GetOSVersion() + ")";
}

std::string CQVDeviceUtils::GetPackageName()
{
    return CQVDeviceUtilsCpp2java::GetPackageName();
}

bool CQVDeviceUtils::IsFileExisted(const std::string& path)
{
    std::error_code ec;
    const bool exists = std::filesystem::exists(std::filesystem::path(path), ec);
    // A path that cannot be examined, for example for lack of permission, is reported as not
    // existing.
    return !ec && exists;
}

// Splits the path for Java: "img/a.png" becomes folder "img" and file "a.png". "/a.png" has the
// folder "/", which is cut to an empty one, and "img/" has no file part and gives false.
bool CQVDeviceUtils::IsAssetExisted(const std::string& path)
{
    if (path.empty())
        return false;
    const std::filesystem::path p(path);
    std::string folder = p.parent_path().string();
    const std::string file = p.filename().string();
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    if (file.empty())
        return false;
    return CQVDeviceUtilsCpp2java::IsResourceExisted(file, folder);
}

bool CQVDeviceUtils::GetOpenUDID(std::string& out)
{
    return m_openUdid.Get(out, [](std::string& v) { return CQVDeviceUtilsCpp2java::GetOpenUDID(v); });
}

bool CQVDeviceUtils::GetAndroidID(std::string& out)
{
    return m_androidId.Get(out, [](std::string& v) { return CQVDeviceUtilsCpp2java::GetAndroidID(v); });
}

void CQVDeviceUtils::CreateAlertView(const std::string& title, const std::string& message, const std::string& button1,
                                     const std::string& button2, const std::string& button3,
                                     IQVDeviceUtilsHandler* handler)
{
    CJniHandleTable& table = CJniHandleTable::Instance();
    // Registered before Java is called, because the answer may arrive as soon as the view exists.
    // Without a handle the alert is still requested, but no id is remembered.
    const int id = table.Add<IQVDeviceUtilsHandler>(handler);
    if (id != CJniHandleTable::kNoHandle)
    {
        std::lock_guard<std::mutex> lock(m_alertMutex);
        // Answered views have used their ids up; forget those.
        for (auto it = m_alertIds.begin(); it != m_alertIds.end();)
            it = table.Contains(*it) ? std::next(it) : m_alertIds.erase(it);
        m_alertIds.insert(id);
    }
    if (!CQVDeviceUtilsCpp2java::CreateAlertView(title, message, button1, button2, button3, id) &&
        id != CJniHandleTable::kNoHandle)
    {
        // No view was created to use the id up, so both registrations are undone.
        table.Remove(id);
        std::lock_guard<std::mutex> lock(m_alertMutex);
        m_alertIds.erase(id);
    }
}

void CQVDeviceUtils::ForgetAlertHandler(IQVDeviceUtilsHandler* handler)
{
    // The cast starts from the interface type that was registered; in a class with several bases,
    // the object's own address could differ. The ids stay in m_alertIds until the next alert or
    // destruction.
    if (handler)
        CJniHandleTable::Instance().RemoveHandler(static_cast<void*>(handler));
}

// The search resumes behind the inserted text, so replacing "a" with "aa" ends. An empty from
// would match at every position and is turned away first.
std::string CQVDeviceUtils::string_replace(std::string text, const std::string& from, const std::string& to)
{
    if (text.empty() || from.empty())
        return text;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos)
    {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

std::string CQVDeviceUtils::MD5String(const std::string& text)
{
    return Digest(text, EVP_md5());
}

std::string CQVDeviceUtils::SHA1String(const std::string& text)
{
    return Digest(text, EVP_sha1());
}

} // namespace QVFramework
