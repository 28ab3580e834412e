#pragma once
#include <string>

namespace QVTemplate { namespace controller {

// What the buy buttons of the store layers and the upsell popup reach their controller through.
class IIAPControlHandler
{
public:
    virtual bool HasProduct() = 0;
    // The flag says whether the caller wants the result (and the loading overlay meanwhile).
    virtual void UpdateProductList(bool wantResult) = 0;
    virtual void BuyProduct(std::string productId) = 0;

protected:
    ~IIAPControlHandler() = default;
};

}} // namespace QVTemplate::controller
