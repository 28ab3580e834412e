#pragma once
#include <Poco/Exception.h>

#include "DIDoruduzorOru/common/CJsonAttribute.h"
#include "DIDoruduzorOru/common/CResult.h"

namespace DIDoruduzorOru {
namespace common {

// An array of records: one child per element from the factory, mapped, then handed to the adder.
// With the named flag the array is the member named by the key, else the record's JSON itself.
template <class T, class P>
class TJsonArrayAttribute : public CJsonAttribute
{
public:
    typedef void (T::*Adder)(const P&);
    typedef P (T::*Factory)();

    TJsonArrayAttribute(const std::string& name, T* target, Adder adder, Factory factory, bool named)
        : CJsonAttribute(name), m_fpAdder(adder), m_fpFactory(factory), m_bNamed(named), m_pTarget(target)
    {
    }

    void SetValue(const Json::Value& json) override
    {
        const Json::Value& array = m_bNamed ? Member(json) : json;
        const Json::ArrayIndex size = array.size();
        for (Json::ArrayIndex i = 0; i < size; ++i)
        {
            P child = (m_pTarget->*m_fpFactory)();
            CResult result = child->Map(array[i]); // a null child throws NullPointerException
            const int code = result.GetFinalReturnCode();
            if (code < 0)
                throw Poco::Exception(result.ToString(), code);
            (m_pTarget->*m_fpAdder)(child);
        }
    }

private:
    Adder m_fpAdder;
    Factory m_fpFactory;
    bool m_bNamed;
    T* m_pTarget;
};

} // namespace common
} // namespace DIDoruduzorOru
