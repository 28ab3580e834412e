/*
 * Turns JSON text into values for the model tests and turns results back into one line of text, so
 * that a table row can hold both as strings.
 */
#pragma once
#include <memory>
#include <sstream>
#include <string>
#include <json/json.h>
#include <Poco/SharedPtr.h>
#include "QVTemplate/server/CQVServerDataGetInfo.h"

namespace modeltest {

inline Json::Value Parse(const std::string& text)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    // Broken test data throws here, so it cannot pass for an empty reply.
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
        throw std::runtime_error("test JSON does not parse: " + text);
    return value;
}

inline std::string Compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    // An empty indentation puts the whole value on one line, which the expected strings rely on.
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

// The getinfo object one query writes, compactly.
inline std::string RequestText(QVTemplate::server::CQVServerDataGetInfo& query)
{
    Json::Value getinfo(Json::objectValue);
    query.PopulateRequest(getinfo);
    return Compact(getinfo);
}

// Joins values with "|" so one case can check several fields at once.
template <typename... T>
std::string Text(const T&... values)
{
    std::ostringstream out;
    // Empty before the first value and "|" afterwards: Text(1, 2) gives "1|2".
    const char* sep = "";
    ((out << sep << values, sep = "|"), ...);
    return out.str();
}

} // namespace modeltest
