#pragma once
#include <Poco/SharedPtr.h>

namespace QVTemplate
{
namespace task
{

// Work to run on the render thread, one item per dispatcher tick.
class IGLTask
{
public:
    virtual ~IGLTask();
    virtual void Run();
};

typedef Poco::SharedPtr<IGLTask> IGLTaskPtr;

} // namespace task
} // namespace QVTemplate
