/*
 * Passes screen views, events and transactions straight on to the static functions of
 * CQVGoogleAnalyticsCpp2Java, so callers can work with a plain IQVGoogleAnalytics while the JNI
 * calls sit in one class; it keeps no state, checks no argument and reports no result.
 */
#include "QVFramework/analytics/CQVGoogleAnalytics.h"

#include "QVFramework/analytics/CQVGoogleAnalyticsCpp2Java.h"

namespace QVFramework {

void CQVGoogleAnalytics::SendView(const std::string& view)
{
    CQVGoogleAnalyticsCpp2Java::SendView(view);
}

void CQVGoogleAnalytics::SendEvent(const std::string& category, const std::string& action, const std::string& label,
                                   const long long& value)
{
    CQVGoogleAnalyticsCpp2Java::SendEvent(category, action, label, value);
}

void CQVGoogleAnalytics::SendTransaction(const std::string& transactionId, const std::string& productId,
                                         const std::string& productName, const std::string& productType,
                                         const long long& price, const long long& quantity)
{
    CQVGoogleAnalyticsCpp2Java::SendTransaction(transactionId, productId, productName, productType, price, quantity);
}

} // namespace QVFramework
