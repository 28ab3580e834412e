/*
 * Ties the shared product-list refresh to Google Play. The base templates hold the sequence, and
 * the overrides supply the server query, the store request, the place for the result and an error
 * code.
 */
#pragma once
#include "QVFramework/shop/googleplay/CQVShopBaseRunnable_GooglePlay.h"
#include "QVFramework/shop/IQVShopHandler.h"
#include "QVFramework/shop/TListProductRunnable.h"
#include "QVFramework/shop/TShopOperation.h"

#include <string>
#include <vector>

namespace QVFramework
{

// Product-list refresh: the game server's products, then the store's prices for them.
class CListProductRunnable_GooglePlay
    : public TShopOperation<CListProductRunnable_GooglePlay,
                            TListProductRunnable<CQVShopBaseRunnable_GooglePlay>, IQVShopHandler>
{
public:
    static Ptr Create(IQVShopHandler* handler);

protected:
    void RunOnce() override { this->Refresh(); }
    Json::Value ServerProducts() override;
    void AskStore(const std::vector<std::string>& ids) override;
    void Install(const CQVProductListPtr& list) override;
    int DetailsErrorCode() const override;

private:
    // Private, so that an operation is made only through Create, which hands it to TakeSlot.
    explicit CListProductRunnable_GooglePlay(IQVShopHandler* handler);
};

} // namespace QVFramework
