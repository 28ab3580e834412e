#pragma once
#include <string>

namespace QVFramework {

// What a socket bridge reports: text, failure and close codes, and the open.
class IQVSocketImplHandler
{
public:
    virtual void OnReceiveMessage(const std::string& text) = 0;
    virtual void OnFailWithError(int code) = 0;
    virtual void OnCloseWithCode(int code) = 0;
    virtual void OnConnectDidOpen() = 0;

protected:
    ~IQVSocketImplHandler() = default;
};

} // namespace QVFramework
