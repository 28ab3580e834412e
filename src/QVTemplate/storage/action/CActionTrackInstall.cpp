/*
 * Reports an install through track/add. It collects identifiers from the platform utilities, adds
 * the open UDID held by the action, and packs them into one JSON text that travels in the param
 * member. The type and param members are set last, after all the lookups.
 */
#include "QVTemplate/storage/action/CActionTrackInstall.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"
#include "QVTemplate/utils/ISystemUtil.h"

#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionTrackInstall::CActionTrackInstall(const std::string& openUdid)
    : QVTemplate::server::CQVServerDataAction("track", "add"),
      m_strOpenUDID(openUdid)
{
}

CActionTrackInstall::~CActionTrackInstall() {}

void CActionTrackInstall::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    QVTemplate::utils::ISystemUtil* util = QVTemplate::utils::CSystemUtilFactory::GetSystemUtils();
    // The exception leaves after WriteCommand has run, so a caller that catches it holds a request
    // to which type and param were not added.
    if (!util)
        throw std::runtime_error("platform utilities are not available");
    const std::string utm = util->GetUTMSource();
    QV_LOG_DEBUG("CActionTrackInstall::PopulateRequest() utm_source=%s", utm.c_str());
    const std::string androidId = util->GetAndroidID();
    QV_LOG_DEBUG("CActionTrackInstall::PopulateRequest() ANDROID_ID=%s", androidId.c_str());
    const std::string deviceId = util->GetDeviceID();
    QV_LOG_DEBUG("CActionTrackInstall::PopulateRequest() device_id=%s", deviceId.c_str());
    QV_LOG_DEBUG("CActionTrackInstall::PopulateRequest() IMEI=%s", deviceId.c_str());
    QV_LOG_DEBUG("CActionTrackInstall::PopulateRequest() open_udid=%s", m_strOpenUDID.c_str());
    const std::string mac = util->GetMacAddress();
    QV_LOG_DEBUG("CActionTrackInstall::PopulateRequest() mac_address=%s", mac.c_str());
    // JsonCpp keeps object members sorted by key, so the order of these assignments does not
    // affect the text.
    Json::Value param(Json::objectValue);
    param["aff_id"] = utm;
    param["android_device_id"] = deviceId;
    param["android_id"] = androidId;
    param["android_imei"] = deviceId;
    param["android_open_udid"] = m_strOpenUDID;
    param["mac_address"] = mac;
    param["open_udid"] = m_strOpenUDID;
    Json::StreamWriterBuilder builder;
    // Empty indentation puts the text on one line; emitUTF8 keeps non-ASCII characters as they are
    // instead of turning them into escapes.
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    const std::string text = Json::writeString(builder, param);
    QV_LOG_DEBUG("CActionTrackInstall::PopulateRequest() param:%s", text.c_str());
    request["type"] = "install";
    // This is a string member and not a nested object, so the receiver has to parse it separately.
    request["param"] = text;
}

bool CActionTrackInstall::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
