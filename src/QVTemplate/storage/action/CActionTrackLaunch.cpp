#include "QVTemplate/storage/action/CActionTrackLaunch.h"


#include <stdexcept>

namespace QVTemplate {
namespace storage {

CActionTrackLaunch::CActionTrackLaunch(const std::string& openUdid)
    : QVTemplate::server::CQVServerDataAction("track", "add"),
      m_strOpenUDID(openUdid)
{
}

CActionTrackLaunch::~CActionTrackLaunch() {}

void CActionTrackLaunch::PopulateRequest(Json::Value& request)
{
    WriteCommand(request);
    request["type"] = "launch";
    // Written as JSON so that an id with quotes or backslashes still gives a valid object.
    Json::Value param(Json::objectValue);
    param["open_udid"] = m_strOpenUDID;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    request["param"] = Json::writeString(builder, param);
}

bool CActionTrackLaunch::ProcessResponse(Json::Value& /*response*/)
{
    return true;
}

} // namespace storage
} // namespace QVTemplate
