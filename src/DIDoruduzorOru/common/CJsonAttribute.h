#pragma once
#include <string>

#include <json/json.h>

namespace DIDoruduzorOru {
namespace common {

// One registered JSON key of a record. SetValue reads the key from the record's JSON object; the
// Extract overloads convert one JSON value to one value type and throw when it does not convert.
class CJsonAttribute
{
public:
    explicit CJsonAttribute(const std::string& name);
    virtual ~CJsonAttribute();
    CJsonAttribute(const CJsonAttribute&) = delete;
    CJsonAttribute& operator=(const CJsonAttribute&) = delete;

    virtual const std::string& GetName() const;
    virtual std::string& GetName();
    virtual void SetValue(const Json::Value& json) = 0;

    virtual void Extract(std::string& out, const Json::Value& value);
    virtual void Extract(int& out, const Json::Value& value);
    virtual void Extract(unsigned int& out, const Json::Value& value);
    virtual void Extract(long long& out, const Json::Value& value);
    virtual void Extract(unsigned long long& out, const Json::Value& value);
    virtual void Extract(float& out, const Json::Value& value);
    virtual void Extract(double& out, const Json::Value& value);
    virtual void Extract(bool& out, const Json::Value& value);

protected:
    // The member named by this attribute, or null when json is null or lacks it.
    const Json::Value& Member(const Json::Value& json) const;

private:
    std::string m_strName;
};

} // namespace common
} // namespace DIDoruduzorOru
