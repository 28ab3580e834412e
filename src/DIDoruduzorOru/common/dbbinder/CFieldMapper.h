#pragma once
#include <Poco/Data/RecordSet.h>

#include "DIDoruduzorOru/common/dbbinder/CObjectPersistent.h"

namespace DIDoruduzorOru {
namespace common {
namespace dbbinder {

// Fills an object from the current row of a record set, column by column.
class CFieldMapper
{
public:
    virtual ~CFieldMapper();
    // The merged code of the steps (rule of GetFinalReturnCode); stops at the first negative one.
    // -7005 for a missing column or a data error, -7000 for any other Poco exception.
    virtual int Map(Poco::Data::RecordSet& recordSet, CObjectPersistent& object);

    // A negative current code stays; 0 takes the new code; a positive one takes a non-zero new code.
    static int GetFinalReturnCode(int newCode, int current);
};

} // namespace dbbinder
} // namespace common
} // namespace DIDoruduzorOru
