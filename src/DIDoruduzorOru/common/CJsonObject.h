#pragma once
#include <map>
#include <string>

#include <Poco/SharedPtr.h>
#include <json/json.h>

#include "DIDoruduzorOru/common/CJsonAttribute.h"
#include "DIDoruduzorOru/common/CResult.h"
#include "DIDoruduzorOru/common/TJsonArrayAttribute.h"
#include "DIDoruduzorOru/common/TJsonAttribute.h"
#include "DIDoruduzorOru/common/TJsonChildAttribute.h"
#include "DIDoruduzorOru/common/TJsonSimpleArrayAttribute.h"

namespace DIDoruduzorOru {
namespace common {

// Code of a mapping that failed on an exception.
const int JSON_MAP_INVALID_SERVER_RESPONSE = -14313;

// Base of every JSON-bound record. A record registers one attribute per JSON key in its constructor;
// Map applies them in key order, then PostMap. Attributes point at the record that registered them,
// so a record cannot be copied: a copy would write through to its source.
class CJsonObject
{
public:
    typedef std::map<std::string, Poco::SharedPtr<CJsonAttribute>> AttributeMap;

    CJsonObject();
    CJsonObject(const CJsonObject&) = delete;
    CJsonObject& operator=(const CJsonObject&) = delete;
    virtual ~CJsonObject();

    // Never throws: an exception while mapping becomes one -14313 item.
    virtual CResult Map(const Json::Value& json);
    virtual CResult PostMap(const CResult& result);

    // Called in record constructors, once per key; a second registration of a key replaces the first.
    template <class T, class V>
    void AddAttribute(T* target, const std::string& key, void (T::*setter)(const V&))
    {
        Store(key, new TJsonAttribute<T, V>(key, target, setter));
    }

    template <class T, class V>
    void AddSimpleArrayAttribute(T* target, const std::string& key, void (T::*adder)(const V&))
    {
        Store(key, new TJsonSimpleArrayAttribute<T, V>(key, target, adder));
    }

    template <class T, class P>
    void AddArrayAttribute(T* target, const std::string& key, void (T::*adder)(const P&), P (T::*factory)(),
                           bool named = true)
    {
        Store(key, new TJsonArrayAttribute<T, P>(key, target, adder, factory, named));
    }

    template <class T, class P>
    void AddChildAttribute(T* target, const std::string& key, void (T::*setter)(const P&), P (T::*factory)())
    {
        Store(key, new TJsonChildAttribute<T, P>(key, target, setter, factory));
    }

private:
    void Store(const std::string& key, CJsonAttribute* attribute);

    AttributeMap m_mapAttributes;
};

} // namespace common
} // namespace DIDoruduzorOru
