/*
 * Builds an insert for one object and binds its values. The columns are filtered once into a list,
 * and both the SQL text and the binding walk that list, so placeholders and values keep the same
 * order. Names become part of the text itself and therefore pass through Identifier first.
 */
#include "DIDoruduzorOru/common/dbbinder/CStatementFactory.h"

#include <Poco/Exception.h>

#include "DIDoruduzorOru/common/dbbinder/CColumnBase.h"

namespace DIDoruduzorOru {
namespace common {
namespace dbbinder {

namespace {

const std::string& Identifier(const std::string& name)
{
    // "user_id" passes; "2nd", "a b" and an empty name throw.
    bool ok = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
    for (char c : name)
        ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
    if (!ok)
        throw Poco::InvalidArgumentException("not an SQL identifier", name);
    return name;
}

} // namespace

Poco::Data::Statement CStatementFactory::CreateInsertStatement(CObjectPersistent& object, Poco::Data::Session& session)
{
    std::vector<const CColumnBase*> inserted;
    for (const Poco::SharedPtr<CColumnBase>& column : object.GetColumns())
    {
        // A null column left out takes the table's default. Skipping it also keeps Bind from
        // dereferencing a null pointer.
        if (column->IsOmittable() || (column->IsNullable() && column->IsNull(object)))
            continue;
        inserted.push_back(column.get());
    }
    std::string names;
    std::string values;
    for (size_t i = 0; i < inserted.size(); ++i)
    {
        const std::string& name = Identifier(inserted[i]->GetColumnName());
        names += (i ? "," : "") + name;
        // Columns id and name give "id,name" and ":id,:name".
        values += (i ? ",:" : ":") + name;
    }
    Poco::Data::Statement statement(session);
    statement << "Insert into " + Identifier(object.GetTableName()) + "(" + names + ") values (" + values + ")";
    for (const CColumnBase* column : inserted)
        column->Bind(object, statement);
    return statement;
}

} // namespace dbbinder
} // namespace common
} // namespace DIDoruduzorOru
