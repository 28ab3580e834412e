/*
 * Creates a store's shop object on the first request for its kind and returns that same object to
 * later callers; a kind without a case is logged and gives null.
 */
#include "QVFramework/shop/CQVShopFactory.h"

#include "QVFramework/shop/amazon/CQVShop_AmazonIAP.h"
#include "QVFramework/shop/googleplay/CQVShop_AndroidGooglePlay.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <mutex>

namespace QVFramework {

IQVShop* CQVShopFactory::s_pInstanceiOS = nullptr;
IQVShop* CQVShopFactory::s_pInstanceGooglePlay = nullptr;
IQVShop* CQVShopFactory::s_pInstanceAmazon = nullptr;

namespace {
std::mutex s_factoryMutex;
}

IQVShop* CQVShopFactory::GetInstance(EQVShop kind)
{
    // Covers both the null check and the creation; without it two threads could each create a shop
    // of the same kind.
    std::lock_guard<std::mutex> lock(s_factoryMutex);
    switch (kind)
    {
    case QVSHOP_AMAZON:
        if (!s_pInstanceAmazon)
            s_pInstanceAmazon = new CQVShop_AmazonIAP("");
        return s_pInstanceAmazon;
    case QVSHOP_GOOGLEPLAY:
        if (!s_pInstanceGooglePlay)
            s_pInstanceGooglePlay = new CQVShop_AndroidGooglePlay("");
        return s_pInstanceGooglePlay;
    default:
        QV_LOG_ERROR("Cannot Get Instance");
        return nullptr;
    }
}

} // namespace QVFramework
