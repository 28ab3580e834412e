#pragma once
#include "DIDoruduzorOru/common/CJsonAttribute.h"

namespace DIDoruduzorOru {
namespace common {

// An array of scalars; the adder is called once per non-null element, in order.
template <class T, class V>
class TJsonSimpleArrayAttribute : public CJsonAttribute
{
public:
    typedef void (T::*Adder)(const V&);

    TJsonSimpleArrayAttribute(const std::string& name, T* target, Adder adder)
        : CJsonAttribute(name), m_pTarget(target), m_fpAdder(adder)
    {
    }

    void SetValue(const Json::Value& json) override
    {
        const Json::Value& member = Member(json);
        if (member.isNull())
            return;
        const Json::ArrayIndex size = member.size();
        for (Json::ArrayIndex i = 0; i < size; ++i)
        {
            const Json::Value& element = member[i]; // a non-array member throws here
            if (element.isNull())
                continue;
            V value{};
            Extract(value, element);
            (m_pTarget->*m_fpAdder)(value);
        }
    }

private:
    T* m_pTarget;
    Adder m_fpAdder;
};

} // namespace common
} // namespace DIDoruduzorOru
