#pragma once
#include <string>
#include <vector>

namespace QVFramework {

// Calls into the Amazon in-app purchasing bridge of the app's Java layer.
class CQVShopAmazonIAPCpp2Java
{
public:
    static const char* const CLASS_PATH; // "org/qvframework/qvshop/amazoniap/QVAmazonIAPCpp2Java"

    static void ListProduct(const std::vector<std::string>& productIds);
    static void Purchase(const std::string& productId);
    // Path of the receipt database; empty when the method is missing.
    static std::string GetShopDBPath();
    static void ListPurchased();
    static void Consume(const std::string& purchaseData);
};

} // namespace QVFramework
