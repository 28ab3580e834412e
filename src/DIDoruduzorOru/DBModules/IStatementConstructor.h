#pragma once
#include <Poco/Data/Statement.h>

namespace DIDoruduzorOru {
namespace DBModules {

// One deferred step of building a statement: a binding or an extraction.
class IStatementConstructor
{
public:
    virtual void Append(Poco::Data::Statement& statement) = 0;
    virtual ~IStatementConstructor() {}
};

} // namespace DBModules
} // namespace DIDoruduzorOru
