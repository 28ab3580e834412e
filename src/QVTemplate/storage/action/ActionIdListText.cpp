#include "QVTemplate/storage/action/ActionIdListText.h"

#include "QVFramework/logging/QVLoggerUtil.h"

#include <json/json.h>

namespace QVTemplate {
namespace storage {

std::string ActionIdListText(const std::vector<long long>& ids)
{
    Json::Value list;
    for (long long id : ids)
        list.append(Json::Value(static_cast<Json::Int64>(id)));
    // The styled writer's layout: short lists on one line ("[ 1, 2 ]"), long ones one id per line.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::StyledWriter writer;
    std::string text = writer.write(list);
#pragma GCC diagnostic pop
    QV_LOG_DEBUG("request[tpid]: %s", text.c_str());
    return text;
}

} // namespace storage
} // namespace QVTemplate
