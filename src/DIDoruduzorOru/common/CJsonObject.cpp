/*
 * Fills a record by letting each registered attribute read its key from one JSON object, then
 * passes the result through PostMap, which a derived record can override to check or change it.
 */
#include "DIDoruduzorOru/common/CJsonObject.h"

#include <exception>

namespace DIDoruduzorOru {
namespace common {

CJsonObject::CJsonObject() = default;
CJsonObject::~CJsonObject() = default;

void CJsonObject::Store(const std::string& key, CJsonAttribute* attribute)
{
    // The map takes ownership; replacing an entry releases the earlier attribute.
    m_mapAttributes[key] = Poco::SharedPtr<CJsonAttribute>(attribute);
}

CResult CJsonObject::Map(const Json::Value& json)
{
    CResult result;
    try
    {
        for (AttributeMap::value_type& entry : m_mapAttributes)
            entry.second->SetValue(json);
        result = PostMap(result);
    }
    catch (const std::exception& e)
    {
        // Only the result starts afresh. If key b of a, b and c throws, a's setter has already run
        // and c's never does.
        result = CResult();
        result.AddResult(JSON_MAP_INVALID_SERVER_RESPONSE, std::string("Invalid Server Response. Exception: ") + e.what());
    }
    return result;
}

CResult CJsonObject::PostMap(const CResult& result) { return result; }

} // namespace common
} // namespace DIDoruduzorOru
