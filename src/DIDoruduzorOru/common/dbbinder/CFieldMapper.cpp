/*
 * Reads the current row into an object. For each column of the object the value is looked up by
 * name, remembered in the column and passed to the object, and the resulting codes are merged
 * until one is negative. Columns handled before a failure keep their new values.
 */
#include "DIDoruduzorOru/common/dbbinder/CFieldMapper.h"

#include <set>

#include <Poco/Data/DataException.h>
#include <Poco/Exception.h>

#include "DIDoruduzorOru/common/dbbinder/CColumnBase.h"
#include "DIDoruduzorOru/common/dbbinder/CIgnoreCaseLess.h"

namespace DIDoruduzorOru {
namespace common {
namespace dbbinder {

CFieldMapper::~CFieldMapper() = default;

int CFieldMapper::GetFinalReturnCode(int newCode, int current)
{
    if (current < 0)
        return current;
    if (current == 0)
        return newCode;
    // A later 0 does not wipe out a positive code: steps 0, 3, 0, 4 merge to 0, 3, 3, 4.
    return newCode != 0 ? newCode : current;
}

int CFieldMapper::Map(Poco::Data::RecordSet& recordSet, CObjectPersistent& object)
{
    // Case is ignored, so "ID" in the row counts as present for a column named "id".
    std::set<std::string, CIgnoreCaseLess> present;
    for (std::size_t i = 0; i < recordSet.columnCount(); ++i)
        present.insert(recordSet.columnName(i));

    int code = 0;
    for (Poco::SharedPtr<CColumnBase> column : object.GetColumns())
    {
        const std::string& name = column->GetColumnName();
        // Only omittable columns are skipped; a required one that is missing goes on to the lookup
        // and ends as -7005.
        if (column->IsOmittable() && present.count(name) == 0)
            continue;
        int step = 0;
        try
        {
            const Poco::DynamicAny value = recordSet.value(name);
            column->SetLastValue(value);
            step = object.SetColumnValue(name, value);
        }
        catch (const Poco::Data::DataException&)
        {
            step = -7005;
        }
        catch (const Poco::NotFoundException&)
        {
            step = -7005;
        }
        catch (const Poco::Exception&)
        {
            // This handler has to come last: both types above derive from Poco::Exception, and it
            // would turn their -7005 into -7000.
            step = -7000;
        }
        code = GetFinalReturnCode(step, code);
        if (code < 0)
            break;
    }
    return code;
}

} // namespace dbbinder
} // namespace common
} // namespace DIDoruduzorOru
