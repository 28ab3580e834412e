/*
 * Moves one scalar from JSON into a record: Member picks the value, Extract converts it and the
 * setter stores it.
 */
#pragma once
#include "DIDoruduzorOru/common/CJsonAttribute.h"

namespace DIDoruduzorOru {
namespace common {

// One scalar member, handed to the record's setter.
template <class T, class V>
class TJsonAttribute : public CJsonAttribute
{
public:
    typedef void (T::*Setter)(const V&);

    TJsonAttribute(const std::string& name, T* target, Setter setter)
        : CJsonAttribute(name), m_pTarget(target), m_fpSetter(setter)
    {
    }

    void SetValue(const Json::Value& json) override
    {
        const Json::Value& member = Member(json);
        // A null member leaves the record untouched, so a default set earlier survives.
        if (member.isNull())
            return;
        V value{};
        Extract(value, member);
        (m_pTarget->*m_fpSetter)(value);
    }

private:
    // Never deleted here; the record must still exist when SetValue runs.
    T* m_pTarget;
    Setter m_fpSetter;
};

} // namespace common
} // namespace DIDoruduzorOru
