#pragma once
#include "QVFramework/shop/CQVShopBaseRunnable.h"

namespace QVFramework {

// Base of the Google Play shop's operations.
class CQVShopBaseRunnable_GooglePlay : public CQVShopBaseRunnable
{
};

} // namespace QVFramework
