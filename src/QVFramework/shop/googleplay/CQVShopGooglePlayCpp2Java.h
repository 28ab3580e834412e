#pragma once
#include <string>
#include <vector>

namespace QVFramework {

// Calls into the Google Play billing bridge object of the app's Java layer.
class CQVShopGooglePlayCpp2Java
{
public:
    static const char* const CLASS_PATH; // "org/qvframework/qvshop/googleplay/QVShopGooglePlayCpp2Java"

    static void ListProduct(const std::vector<std::string>& productIds);
    static void Purchase(const std::string& productId, const std::string& payload);
    static void ListPurchased();
    static void Consume(const std::string& purchaseData);
};

} // namespace QVFramework
