#pragma once
#include <Poco/Data/Session.h>
#include <Poco/Data/Statement.h>

#include "DIDoruduzorOru/common/dbbinder/CObjectPersistent.h"

namespace DIDoruduzorOru {
namespace common {
namespace dbbinder {

class CStatementFactory
{
public:
    // "Insert into <table>(<columns>) values (:<column>, ...)" with every value bound, not executed.
    // Omittable columns and null nullable ones are left out. Table and column names must be plain
    // identifiers: anything else throws Poco::InvalidArgumentException.
    static Poco::Data::Statement CreateInsertStatement(CObjectPersistent& object, Poco::Data::Session& session);
};

} // namespace dbbinder
} // namespace common
} // namespace DIDoruduzorOru
