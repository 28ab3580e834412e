#pragma once
#include "QVTemplate/controller/IIAPControlHandler.h"
#include "QVTemplate/task/IIAPTaskHandler.h"

#include <string>

namespace QVTemplate { namespace controller {

// Mixed into the controllers that sell something (beside CBaseController or
// CBasePopupController): the three purchase operations, lazy registration for purchase
// completions, and the standard result message of a purchase. A controller that never buys is
// never registered.
class CBaseIAPController : public IIAPControlHandler, public task::IIAPTaskHandler
{
public:
    // The purchase and the product-list refresh complete with these operations.
    static constexpr int kOperationProductList = 34;
    static constexpr int kOperationPurchase = 35;
    // A purchase the shop ignored (another one was running): nothing is shown.
    static constexpr int kCodeIgnored = -50000;

    CBaseIAPController();
    virtual ~CBaseIAPController();

    bool HasProduct() override;
    void UpdateProductList(bool wantResult) override;
    void BuyProduct(std::string productId) override;
    // Shows the purchase's result message and removes the purchase's overlay. A product-list
    // refresh (34) is the subclass's, including the removal of its overlay.
    void OnIAPCompleted(int code, int operation, task::CAbstractTaskPtr task) override;

    void RegIAPHandler();
    bool IsIAPHandlerRegistered() const { return m_bIsIAPHandlerRegistered; }

private:
    bool m_bIsIAPHandlerRegistered;
};

}} // namespace QVTemplate::controller
