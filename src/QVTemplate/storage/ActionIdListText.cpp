/*
 * Turns player ids into styled JSON text, logs that text at debug level and returns it.
 */
#include "QVTemplate/storage/ActionIdListText.h"

#include "QVFramework/QVLoggerUtil.h"

#include <json/json.h>

namespace QVTemplate {
namespace storage {

std::string ActionIdListText(const std::vector<long long>& ids)
{
    // Starts as a null value and becomes an array at the first append, so an empty input never
    // yields an array.
    Json::Value list;
    for (long long id : ids)
        list.append(Json::Value(static_cast<Json::Int64>(id)));
    std::string text = list.toStyledString();
    QV_LOG_DEBUG("request[tpid]: %s", text.c_str());
    return text;
}

} // namespace storage
} // namespace QVTemplate
