#pragma once
#include <Poco/Exception.h>

#include "DIDoruduzorOru/common/CJsonAttribute.h"
#include "DIDoruduzorOru/common/CResult.h"

namespace DIDoruduzorOru {
namespace common {

// One nested record, made by the factory, mapped, then handed to the setter.
template <class T, class P>
class TJsonChildAttribute : public CJsonAttribute
{
public:
    typedef void (T::*Setter)(const P&);
    typedef P (T::*Factory)();

    TJsonChildAttribute(const std::string& name, T* target, Setter setter, Factory factory)
        : CJsonAttribute(name), m_fpSetter(setter), m_fpFactory(factory), m_pTarget(target)
    {
    }

    void SetValue(const Json::Value& json) override
    {
        const Json::Value& member = Member(json);
        if (member.isNull())
            return;
        P child = (m_pTarget->*m_fpFactory)();
        CResult result = child->Map(member); // a null child throws NullPointerException
        const int code = result.GetFinalReturnCode();
        if (code < 0)
            throw Poco::Exception(result.ToString(), code);
        (m_pTarget->*m_fpSetter)(child);
    }

private:
    Setter m_fpSetter;
    Factory m_fpFactory;
    T* m_pTarget;
};

} // namespace common
} // namespace DIDoruduzorOru
