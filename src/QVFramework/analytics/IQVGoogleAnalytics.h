/*
 * Abstract interface for sending screen views, events and transactions, with a virtual destructor
 * so that an implementation can be deleted through a pointer to it; no method returns a result.
 */
#pragma once
#include <string>

namespace QVFramework {

class IQVGoogleAnalytics
{
public:
    virtual ~IQVGoogleAnalytics() {}
    virtual void SendView(const std::string& view) = 0;
    virtual void SendEvent(const std::string& category, const std::string& action, const std::string& label,
                           const long long& value) = 0;
    virtual void SendTransaction(const std::string& transactionId, const std::string& productId,
                                 const std::string& productName, const std::string& productType,
                                 const long long& price, const long long& quantity) = 0;
};

} // namespace QVFramework
