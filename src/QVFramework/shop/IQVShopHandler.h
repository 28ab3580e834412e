#pragma once

namespace QVFramework {

// Told how a product-list refresh ended, on the refresh's own thread.
class IQVShopHandler
{
public:
    virtual void OnSuccess() = 0;
    virtual void OnFail(const char* reason, int code) = 0;

protected:
    ~IQVShopHandler() = default;
};

} // namespace QVFramework
