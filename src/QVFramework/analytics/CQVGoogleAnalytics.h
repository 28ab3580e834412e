#pragma once
#include "QVFramework/analytics/IQVGoogleAnalytics.h"

namespace QVFramework {

// Screen views, events and purchase transactions for the analytics SDK on the Java side.
class CQVGoogleAnalytics : public IQVGoogleAnalytics
{
public:
    void SendView(const std::string& view) override;
    void SendEvent(const std::string& category, const std::string& action, const std::string& label,
                   const long long& value) override;
    void SendTransaction(const std::string& transactionId, const std::string& productId,
                         const std::string& productName, const std::string& productType, const long long& price,
                         const long long& quantity) override;
};

} // namespace QVFramework
