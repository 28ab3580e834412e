#pragma once
#include <Poco/Data/Binding.h>

#include "DIDoruduzorOru/common/dbbinder/CColumnBase.h"

namespace DIDoruduzorOru {
namespace common {
namespace dbbinder {

// A column over one data member of T: a plain value, or a shared pointer to one (null = SQL NULL).
template <class T, class V>
class TColumn : public CColumnBase
{
public:
    TColumn(const std::string& name, V T::*member, bool omittable = false) : CColumnBase(name, omittable), m_member(member) {}

    CDataType GetDataType() const override { return CDataType(V()); }
    bool IsNullable() const override { return GetDataType().IsNullable(); }
    bool IsNull(const CObjectPersistent& object) const override { return Traits::IsNull(Value(object)); }
    void Bind(const CObjectPersistent& object, Poco::Data::Statement& statement) const override
    {
        statement, Poco::Data::Keywords::bind(Traits::Get(Value(object)));
    }

private:
    template <class U>
    struct ValueTraits
    {
        static bool IsNull(const U&) { return false; }
        static const U& Get(const U& v) { return v; }
    };
    template <class U>
    struct ValueTraits<Poco::SharedPtr<U>>
    {
        static bool IsNull(const Poco::SharedPtr<U>& p) { return p.isNull(); }
        static const U& Get(const Poco::SharedPtr<U>& p) { return *p; } // null: NullPointerException
    };
    typedef ValueTraits<V> Traits;

    const V& Value(const CObjectPersistent& object) const { return dynamic_cast<const T&>(object).*m_member; }

    V T::*m_member;
};

} // namespace dbbinder
} // namespace common
} // namespace DIDoruduzorOru
