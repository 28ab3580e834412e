#pragma once
#include "QVFramework/shop/IQVShop.h"

namespace QVFramework {

// Hands out the one shop of a store kind; created on first request and kept for the process.
class CQVShopFactory
{
public:
    enum EQVShop
    {
        QVSHOP_GOOGLEPLAY = 1,
        QVSHOP_AMAZON = 2,
    };

    static IQVShop* GetInstance(EQVShop kind);

private:
    static IQVShop* s_pInstanceiOS;
    static IQVShop* s_pInstanceGooglePlay;
    static IQVShop* s_pInstanceAmazon;
};

} // namespace QVFramework
