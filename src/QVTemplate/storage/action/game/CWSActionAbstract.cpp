/*
 * Gives the pushed actions their common reading steps: a test of the action's name and readers for
 * required numbers, which log a failed key and return false.
 */
#include "QVTemplate/storage/action/game/CWSActionAbstract.h"
#include "QVTemplate/storage/getinfo/GetInfoReader.h"

namespace QVTemplate { namespace storage {

bool CWSActionAbstract::IsAction(const Json::Value& message, const char* action)
{
    // The object test comes first because a lookup by key needs an object; on a const value a
    // missing "action" reads as null and fails isString.
    return message.isObject() && message["action"].isString() && message["action"].asString() == action;
}

bool CWSActionAbstract::ReadInt64(const Json::Value& message, const char* key, long long& out)
{
    bool ok = false;
    const long long value = utils::JsonUtil::GetInt64(message, key, ok);
    if (!ok)
    {
        WriteLine(std::string("Unable to convert ") + key + " to Int64");
        return false;
    }
    // Set only on success, so after a failure the caller's variable keeps its earlier value.
    out = value;
    return true;
}

bool CWSActionAbstract::ReadInt(const Json::Value& message, const char* key, int& out)
{
    long long value = 0;
    bool ok = false;
    value = utils::JsonUtil::GetInt64(message, key, ok);
    if (!ok)
    {
        WriteLine(std::string("Unable to convert ") + key + " to int");
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}} // namespace QVTemplate::storage
