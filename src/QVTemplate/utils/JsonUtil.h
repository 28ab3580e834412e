#pragma once
#include <string>

#include <json/json.h>

namespace QVTemplate {
namespace utils {

// Typed readers of one member of a JSON object. A required member that is missing, null or of the
// wrong type, and any container that is not an object, give ok = false and the default, with one line
// naming the key on standard output; an optional member that is missing or null gives ok = true and
// the default. They never throw and never print a member's value.
class JsonUtil
{
public:
    static int GetInt(const Json::Value& value, const char* key, int defaultValue, bool optional, bool& ok);
    static int GetInt(const Json::Value& value, const char* key, int defaultValue, bool& ok);
    static int GetInt(const Json::Value& value, const char* key, bool& ok);
    static int GetOptionalInt(const Json::Value& value, const char* key, int defaultValue, bool& ok);

    static std::string GetString(const Json::Value& value, const char* key, const std::string& defaultValue,
                                 bool optional, bool& ok);
    static std::string GetString(const Json::Value& value, const char* key, const std::string& defaultValue, bool& ok);
    static std::string GetString(const Json::Value& value, const char* key, bool& ok);
    static std::string GetOptionalString(const Json::Value& value, const char* key, const std::string& defaultValue,
                                         bool& ok);

    static float GetFloat(const Json::Value& value, const char* key, float defaultValue, bool optional, bool& ok);
    static float GetFloat(const Json::Value& value, const char* key, float defaultValue, bool& ok);
    static float GetFloat(const Json::Value& value, const char* key, bool& ok);
    static float GetOptionalFloat(const Json::Value& value, const char* key, float defaultValue, bool& ok);

    static bool GetBool(const Json::Value& value, const char* key, bool defaultValue, bool optional, bool& ok);
    static bool GetBool(const Json::Value& value, const char* key, bool defaultValue, bool& ok);
    static bool GetBool(const Json::Value& value, const char* key, bool& ok);
    static bool GetOptionalBool(const Json::Value& value, const char* key, bool defaultValue, bool& ok);

    static long long GetInt64(const Json::Value& value, const char* key, const long long& defaultValue, bool optional,
                              bool& ok);
    static long long GetInt64(const Json::Value& value, const char* key, const long long& defaultValue, bool& ok);
    static long long GetInt64(const Json::Value& value, const char* key, bool& ok);
    static long long GetOptionalInt64(const Json::Value& value, const char* key, const long long& defaultValue,
                                      bool& ok);
};

} // namespace utils
} // namespace QVTemplate
