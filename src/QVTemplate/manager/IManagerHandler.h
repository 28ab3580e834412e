#pragma once
#include <Poco/AutoPtr.h>

namespace QVTemplate
{
namespace storage
{
class CAbstractManagerData;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace manager
{

// Receives a manager's result on the render thread.
class IManagerHandler
{
public:
    virtual void OnActionCompleted(int code, int operation,
                                   Poco::AutoPtr<storage::CAbstractManagerData> data) = 0;

protected:
    ~IManagerHandler() = default;
};

} // namespace manager
} // namespace QVTemplate
