/*
 * Builds the user/login request and keeps what the reply brings back. The constructor decides
 * which credentials are held; PopulateRequest sends the passcode pair, the Facebook pair or
 * neither, then adds the device identifiers. ProcessResponse writes the pid, token and new flag,
 * so these describe the signed-in account only after it has run.
 */
#include "QVTemplate/storage/action/user/CActionUserLogin.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"
#include "QVTemplate/utils/ISystemUtil.h"
#include "QVTemplate/utils/JsonUtil.h"

#include <stdexcept>

using QVTemplate::utils::JsonUtil;

namespace QVTemplate {
namespace storage {

CActionUserLogin::CActionUserLogin(const std::string& openUdid)
    : QVTemplate::server::CQVServerDataAction("user", "login"),
      m_strOpenUDID(openUdid),
      m_llPid(0),
      m_bNew(false)
{
}

CActionUserLogin::CActionUserLogin(const std::string& openUdid, long long pid, const std::string& passcode)
    : QVTemplate::server::CQVServerDataAction("user", "login"),
      m_strOpenUDID(openUdid),
      m_llPid(pid),
      m_strPasscode(passcode),
      m_bNew(false)
{
}

CActionUserLogin::CActionUserLogin(const std::string& openUdid, const std::string& facebookId, const std::string& facebookToken)
    : QVTemplate::server::CQVServerDataAction("user", "login"),
      m_strOpenUDID(openUdid),
      m_llPid(0),
      m_strFacebookId(facebookId),
      m_strFacebookToken(facebookToken),
      m_bNew(false)
{
}

CActionUserLogin::~CActionUserLogin() {}

void CActionUserLogin::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    request["open_udid"] = m_strOpenUDID;
    // Both halves are needed. Pid 42 with an empty passcode fails here, and as that constructor
    // leaves the Facebook fields empty, open_udid goes out without credentials.
    if (m_llPid != 0 && !m_strPasscode.empty())
    {
        request["pid"] = static_cast<Json::Int64>(m_llPid);
        request["passcode"] = m_strPasscode;
    }
    else if (!m_strFacebookId.empty() && !m_strFacebookToken.empty())
    {
        request["facebook_id"] = m_strFacebookId;
        request["facebook_token"] = m_strFacebookToken;
    }
    QVTemplate::utils::ISystemUtil* util = QVTemplate::utils::CSystemUtilFactory::GetSystemUtils();
    // The command and credentials are already in the request when this throws, so a caller that
    // catches it holds a partly filled request.
    if (!util)
        throw std::runtime_error("platform utilities are not available");
    const std::string utm = util->GetUTMSource();
    QV_LOG_DEBUG("CActionUserLogin::PopulateRequest() utm_source=%s", utm.c_str());
    const std::string androidId = util->GetAndroidID();
    QV_LOG_DEBUG("CActionUserLogin::PopulateRequest() ANDROID_ID=%s", androidId.c_str());
    // Read once and sent under two keys, android_device_id and android_imei, so the two values
    // match.
    const std::string deviceId = util->GetDeviceID();
    QV_LOG_DEBUG("CActionUserLogin::PopulateRequest() device_id=%s", deviceId.c_str());
    QV_LOG_DEBUG("CActionUserLogin::PopulateRequest() IMEI=%s", deviceId.c_str());
    QV_LOG_DEBUG("CActionUserLogin::PopulateRequest() open_udid=%s", m_strOpenUDID.c_str());
    const std::string mac = util->GetMacAddress();
    QV_LOG_DEBUG("CActionUserLogin::PopulateRequest() mac_address=%s", mac.c_str());
    request["aff_id"] = utm;
    request["android_id"] = androidId;
    request["android_device_id"] = deviceId;
    request["android_imei"] = deviceId;
    request["android_open_udid"] = m_strOpenUDID;
    request["mac_address"] = mac;
}

bool CActionUserLogin::ProcessResponse(Json::Value& response)
{
    QV_LOG_DEBUG("CActionUserLogin::ProcessResponse");
    bool ok = false;
    // Replaces the pid given to the constructor. After a guest login the pid is set but the
    // passcode is still empty, so filling a second request from this object gives the guest form
    // again.
    m_llPid = JsonUtil::GetInt64(response, "pid", ok);
    m_strToken = JsonUtil::GetString(response, "token", ok);
    m_bNew = JsonUtil::GetBool(response, "new", ok);
    // True says that the reply was read, not that each member was found in it.
    return true;
}

} // namespace storage
} // namespace QVTemplate
