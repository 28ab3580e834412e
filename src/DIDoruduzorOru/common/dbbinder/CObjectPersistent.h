#pragma once
#include <string>
#include <vector>

#include <Poco/DynamicAny.h>
#include <Poco/SharedPtr.h>

namespace DIDoruduzorOru {
namespace common {
namespace dbbinder {

class CColumnBase;

// An object stored as one row of a table.
class CObjectPersistent
{
public:
    typedef std::vector<Poco::SharedPtr<CColumnBase>> ColumnList;

    virtual ~CObjectPersistent() {}
    // In the order of the insert statement and of mapping.
    virtual const ColumnList& GetColumns() const = 0;
    virtual std::string GetTableName() const = 0;
    // Takes the value read for a column; the answer is the mapping step's code.
    virtual int SetColumnValue(const std::string& column, const Poco::DynamicAny& value) = 0;
};

} // namespace dbbinder
} // namespace common
} // namespace DIDoruduzorOru
