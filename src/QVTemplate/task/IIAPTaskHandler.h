#pragma once
#include "QVTemplate/task/CAbstractTask.h"

namespace QVTemplate
{
namespace task
{

// Receives purchase and product-list completions on the render thread.
class IIAPTaskHandler
{
public:
    virtual void OnIAPCompleted(int code, int operation, CAbstractTaskPtr task) = 0;

protected:
    ~IIAPTaskHandler() = default;
};

} // namespace task
} // namespace QVTemplate
