#pragma once
#include <string>

#include <Poco/Data/Statement.h>
#include <Poco/DynamicAny.h>

#include "DIDoruduzorOru/common/dbbinder/CDataType.h"

namespace DIDoruduzorOru {
namespace common {
namespace dbbinder {

class CObjectPersistent;

// One column of a persistable object. An omittable column is never inserted and is skipped when a
// row lacks it.
class CColumnBase
{
public:
    CColumnBase(const std::string& name, bool omittable);
    virtual ~CColumnBase();

    virtual CDataType GetDataType() const = 0;
    virtual const std::string& GetColumnName() const;
    virtual const Poco::DynamicAny& GetLastValue() const;
    virtual bool IsNullable() const = 0;
    virtual bool IsNull(const CObjectPersistent& object) const = 0;
    // Binds a copy of the object's value, so the object may change before the statement runs.
    virtual void Bind(const CObjectPersistent& object, Poco::Data::Statement& statement) const = 0;
    virtual void SetLastValue(const Poco::DynamicAny& value);

    bool IsOmittable() const { return m_bOmittable; }

private:
    std::string m_strName;
    bool m_bOmittable;
    Poco::DynamicAny m_lastValue;
};

} // namespace dbbinder
} // namespace common
} // namespace DIDoruduzorOru
