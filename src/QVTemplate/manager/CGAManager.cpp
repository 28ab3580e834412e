/*
 * Forwards analytics events, transactions and a test view to a bridge object that exists only when
 * the build settings carry a tracking id. The constructor makes that choice once, and each sending
 * method returns early when there is no bridge, so callers need no check of their own. Event
 * numbers are turned into names through the core on the way, while transaction values pass through
 * unchanged.
 */
#include "QVTemplate/manager/CGAManager.h"

#include "QVFramework/analytics/CQVGoogleAnalytics.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "app/Config.h"

namespace QVTemplate
{
namespace manager
{

CGAManager::CGAManager() : m_pGA(nullptr)
{
    // The id is tested only here, so one filled in after construction leaves this object idle for
    // its whole life.
    if (!Config::s_strGATrackingId.empty())
    {
        m_pGA = new QVFramework::CQVGoogleAnalytics();
        QV_LOG_DEBUG("CQVGoogleAnalytics Created");
    }
    else
    {
        QV_LOG_DEBUG("GA disable because of empty s_strGATrackingId");
    }
}

CGAManager::~CGAManager()
{
    delete m_pGA;
    m_pGA = nullptr;
}

void CGAManager::SendEvent(int category, int action, const std::string& label)
{
    if (!m_pGA)
        return;
    // With no core, both names stay empty and the event is still sent.
    Poco::AutoPtr<CCore> core = CCore::GetExisting();
    const std::string categoryName = core ? core->GetGACatStr(category) : std::string();
    const std::string actionName = core ? core->GetGAActionStr(action) : std::string();
    m_pGA->SendEvent(categoryName, actionName, label, 0);
    QV_LOG_DEBUG("CGAManager::SendEvent(): %d %d %s", category, action, label.c_str());
}

void CGAManager::SendTransaction(const std::string& text1, const std::string& text2, const std::string& text3,
                                 const std::string& text4, long long number1, long long number2)
{
    if (!m_pGA)
        return;
    m_pGA->SendTransaction(text1, text2, text3, text4, number1, number2);
    // The purchase task's texts are a timing, the product id, its name and its type: catalogue
    // facts, never the store's purchase data or signature.
    QV_LOG_DEBUG("CGAManager::SendTransaction(): %s %s %s %s %lld %lld", text1.c_str(), text2.c_str(),
                 text3.c_str(), text4.c_str(), number1, number2);
}

void CGAManager::Test()
{
    if (!m_pGA)
        return;
    m_pGA->SendView("Testing View");
    QV_LOG_DEBUG("Send Testing View");
}

} // namespace manager
} // namespace QVTemplate
