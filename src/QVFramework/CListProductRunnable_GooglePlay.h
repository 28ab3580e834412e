#pragma once
#include "QVFramework/CQVShopBaseRunnable_GooglePlay.h"
#include "QVFramework/CQVShopRunnableSlot.h"
#include "QVFramework/IQVShopHandler.h"

#include <string>
#include <vector>

namespace QVFramework {

// Product-list refresh: the game server's products, then the store's prices for them.
class CListProductRunnable_GooglePlay : public CQVShopBaseRunnable_GooglePlay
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
    // From Java: false when no waiting refresh took the answer.
    bool OnListProductFinished(int resultCode, const std::vector<std::string>& productIds,
                               const std::vector<std::string>& productDetails);

private:
    explicit CListProductRunnable_GooglePlay(IQVShopHandler* handler);
    void Work();

    int m_iResultCode = 0;
    std::vector<std::string> m_vecProductIds;
    std::vector<std::string> m_vecProductDetails;
    IQVShopHandler* m_pHandler;

    static CQVShopRunnableSlot s_pThis;
    static IQVShopHandler* s_pQVShopHandler;
};

} // namespace QVFramework
