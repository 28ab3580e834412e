#pragma once
#include "QVFramework/shop/CQVShopBaseRunnable.h"

namespace QVFramework {

// Base of the Amazon shop's operations.
class CQVShopBaseRunnable_AmazonIAP : public CQVShopBaseRunnable
{
};

} // namespace QVFramework
