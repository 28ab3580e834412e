/*
 * Opens a link fixed at construction when the popup's button is pressed, provided its scheme is on
 * a short list. The press does not go through the base class, so nothing closes and no handler is
 * told.
 */
#include "QVTemplate/controller/CForceUpdatePopupController.h"

#include <Poco/String.h>
#include <Poco/URI.h>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"
#include "QVTemplate/utils/ISystemUtil.h"

namespace QVTemplate { namespace controller {

CForceUpdatePopupController::CForceUpdatePopupController(std::string link) : m_strLink(std::move(link)) {}

bool CForceUpdatePopupController::IsOpenableLink(const std::string& link)
{
    try
    {
        const std::string scheme = Poco::toLower(Poco::URI(link).getScheme());
        return scheme == "http" || scheme == "https" || scheme == "market" || scheme == "amzn";
    }
    catch (const Poco::Exception&)
    {
        // Text that Poco cannot parse as a URI counts as refused.
        return false;
    }
}

void CForceUpdatePopupController::OnButtonPressed(engine::Object*, unsigned int)
{
    // The link comes from the server: only a web page or a store page is opened.
    if (!IsOpenableLink(m_strLink))
    {
        // Logs only the length, keeping the server's text out of the log.
        QV_LOG_INFO("CForceUpdatePopupController: link refused (%zu characters)", m_strLink.size());
        return;
    }
    if (utils::ISystemUtil* system = utils::CSystemUtilFactory::GetSystemUtils())
        system->OpenUrl(m_strLink);
}

}} // namespace QVTemplate::controller
