#pragma once
#include "QVFramework/shop/googleplay/CQVShopBaseRunnable_GooglePlay.h"
#include "QVFramework/shop/CQVShopRunnableSlot.h"
#include "QVFramework/shop/IQVShopHandler.h"
#include "QVFramework/shop/TListProductRunnable.h"

#include <string>
#include <vector>

namespace QVFramework {

// Product-list refresh: the game server's products, then the store's prices for them.
class CListProductRunnable_GooglePlay : public TListProductRunnable<CQVShopBaseRunnable_GooglePlay>
{
public:
    typedef Poco::SharedPtr<CListProductRunnable_GooglePlay> Ptr;

    static Ptr Create(IQVShopHandler* handler);
    static Ptr GetInstance();
    static bool IsRunning();
    static void UnregisterDelegate(IQVShopHandler* handler);
    static bool WaitUntilIdle(long milliseconds);

    void run() override;
    virtual void SelfStart();

protected:
    Json::Value ServerProducts() override;
    void AskStore(const std::vector<std::string>& ids) override;
    void Install(const CQVProductListPtr& list) override;
    int DetailsErrorCode() const override;

private:
    explicit CListProductRunnable_GooglePlay(IQVShopHandler* handler);

    static CQVShopRunnableSlot s_pThis;
    static IQVShopHandler* s_pQVShopHandler;
};

} // namespace QVFramework
