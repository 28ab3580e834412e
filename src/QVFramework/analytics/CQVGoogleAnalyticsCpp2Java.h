/*
 * Static entry points that carry analytics calls into Java; the deleted constructor means that no
 * object is made, and the void results mean that a caller cannot learn whether a report arrived.
 */
#pragma once
#include <string>

namespace QVFramework {

class CQVGoogleAnalyticsCpp2Java
{
public:
    static const char* const kClassName;

    CQVGoogleAnalyticsCpp2Java() = delete;
    static void SendView(const std::string& view);
    // Java takes an int: the value's low 32 bits go.
    static void SendEvent(const std::string& category, const std::string& action, const std::string& label,
                          const long long& value);
    static void SendTransaction(const std::string& transactionId, const std::string& productId,
                                const std::string& productName, const std::string& productType,
                                const long long& price, const long long& quantity);
};

} // namespace QVFramework
