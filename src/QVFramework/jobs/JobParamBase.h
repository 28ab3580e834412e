#pragma once
#include <Poco/SharedPtr.h>

namespace QVFramework
{

// Base of every job input and output record. Records travel between the caller and the
// dispatcher thread through counted shared pointers.
class JobParamBase
{
public:
    virtual ~JobParamBase();
};

typedef Poco::SharedPtr<JobParamBase> JobParamPtr;

} // namespace QVFramework
