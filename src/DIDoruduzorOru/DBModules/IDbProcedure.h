#pragma once
#include <Poco/Data/Session.h>

namespace DIDoruduzorOru {
namespace DBModules {

// Anything a worker can run on its connection: 0 or positive for success, negative for failure.
class IDbProcedure
{
public:
    virtual ~IDbProcedure() {}
    virtual int Execute(Poco::Data::Session& session) = 0;
};

} // namespace DBModules
} // namespace DIDoruduzorOru
