#pragma once
#include <string>

#include "QVFramework/analytics/IQVGoogleAnalytics.h"

namespace QVTemplate
{
namespace manager
{

// Front of the analytics bridge. Without a tracking id in the build settings it stays idle.
class CGAManager
{
public:
    CGAManager();
    virtual ~CGAManager();
    CGAManager(const CGAManager&) = delete;
    CGAManager& operator=(const CGAManager&) = delete;

    // Category and action numbers become the core's names; the value sent is 0.
    void SendEvent(int category, int action, const std::string& label);
    void SendTransaction(const std::string& text1, const std::string& text2, const std::string& text3,
                         const std::string& text4, long long number1, long long number2);
    void Test();

    bool IsEnabled() const { return m_pGA != nullptr; }

private:
    QVFramework::IQVGoogleAnalytics* m_pGA;
};

} // namespace manager
} // namespace QVTemplate
