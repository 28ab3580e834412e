#pragma once
#include "QVFramework/shop/CQVProductHelper.h"
#include "QVFramework/shop/CQVShopPriceList.h"
#include "QVFramework/shop/IQVShopHandler.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

#include <json/json.h>

#include <string>
#include <vector>

namespace QVFramework {

// The product-list refresh both stores share: the game server's products are installed at once,
// then the store is asked for its prices and a priced copy replaces them on every end path.
// A store's runnable supplies how to reach its server list, its store and its shop.
template <class Base>
class TListProductRunnable : public Base
{
public:
    // From Java: false when no waiting refresh took the answer.
    bool OnListProductFinished(int resultCode, const std::vector<std::string>& productIds,
                               const std::vector<std::string>& productDetails)
    {
        Poco::Mutex::ScopedLock lock(this->m_mutex);
        if (!this->TakeAnswer())
            return false;
        m_iResultCode = resultCode;
        m_vecProductIds = productIds;
        m_vecProductDetails = productDetails;
        return true;
    }

protected:
    explicit TListProductRunnable(IQVShopHandler* handler) : m_pHandler(handler) {}

    virtual Json::Value ServerProducts() = 0;
    virtual void AskStore(const std::vector<std::string>& ids) = 0;
    virtual void Install(const CQVProductListPtr& list) = 0;
    // The code reported when the store's details are not JSON.
    virtual int DetailsErrorCode() const = 0;

    // The whole refresh; a throw is reported to the handler as a failed request.
    void Refresh()
    {
        try
        {
            Work();
        }
        catch (const std::exception& e)
        {
            QV_LOG_ERROR("run; threw %s", e.what());
            if (m_pHandler)
                m_pHandler->OnFail("refresh failed", QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
        }
    }

    IQVShopHandler* m_pHandler;

private:
    void Work()
    {
        Json::Value records = ServerProducts();
        CQVProductListPtr list = CQVProductHelper::ConvertJsonObjectToVector(records);
        // Readers get the game server's prices at once; the store's come with a copy below.
        Install(list);

        std::vector<std::string> ids;
        ids.reserve(list->size());
        for (const CQVProductPtr& p : *list)
            ids.push_back(p->GetProductId());

        bool answered;
        {
            Poco::Mutex::ScopedLock lock(this->m_mutex);
            this->BeginWait();
            AskStore(ids);
            answered = this->WaitForAnswer();
        }
        if (!answered)
        {
            QV_LOG_ERROR("run; the store gave no product details in time");
            if (m_pHandler)
                m_pHandler->OnFail("store did not answer", QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
            return;
        }
        QV_LOG_DEBUG("run; product details result=%d count=%d", m_iResultCode,
                     static_cast<int>(m_vecProductIds.size()));
        CQVShopPriceList priced(list);
        if (!priced.Apply(m_vecProductIds, m_vecProductDetails))
        {
            QV_LOG_ERROR("run; json error");
            Install(priced.List());
            if (m_pHandler)
                m_pHandler->OnFail("parse json error", DetailsErrorCode());
            return;
        }
        Install(priced.List());
        if (m_pHandler)
            m_pHandler->OnSuccess();
    }

    int m_iResultCode = 0;
    std::vector<std::string> m_vecProductIds;
    std::vector<std::string> m_vecProductDetails;
};

} // namespace QVFramework
