/*
 * Counts recorded game API requests by exact command, or by a top-level key in the JSON of their
 * getinfo field.
 */
#include "support/SeenRequests.h"

#include <json/json.h>

namespace seenrequests {

int CountCommand(const std::vector<testserver::GameApi::Seen>& seen, const std::string& command)
{
    int n = 0;
    for (const testserver::GameApi::Seen& s : seen)
        n += s.command == command ? 1 : 0;
    return n;
}

int CountQuery(const std::vector<testserver::GameApi::Seen>& seen, const std::string& query)
{
    int n = 0;
    for (const testserver::GameApi::Seen& s : seen)
    {
        auto found = s.fields.find("getinfo");
        if (found == s.fields.end())
            continue;
        Json::Value v;
        Json::Reader().parse(found->second, v);
        // isMember needs an object, so isObject goes first; a getinfo holding an array, say, adds
        // nothing.
        n += v.isObject() && v.isMember(query) ? 1 : 0;
    }
    return n;
}

} // namespace seenrequests
