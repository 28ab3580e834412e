/*
 * Shows a device alert in place of a drawn popup. ShowPopup ignores the effect and passes on the
 * listener it holds at that moment, so the listener has to be set first.
 */
#include "QVTemplate/ui/popup/CRatingPopupAbstract.h"

#include <string>
#include <vector>

#include "QVTemplate/utils/CSystemUtilFactory.h"
#include "QVTemplate/utils/ISystemUtil.h"
#include "app/Config.h"

namespace QVTemplate { namespace ui {

CRatingPopupAbstract* CRatingPopupAbstract::MakePopup() { return CBaseLayer::MakeLayer<CRatingPopupAbstract>(); }

CRatingPopupAbstract::CRatingPopupAbstract() : m_pListener(nullptr) {}

bool CRatingPopupAbstract::Init() { return CPopupLayer::Init(); }

void CRatingPopupAbstract::ShowPopup(EPopupEffects)
{
    // Used twice, as the alert's title and as a button: a project named Poker gives Rate Poker in
    // both places.
    const std::string title = "Rate " + Config::s_strProjectName;
    // Without a system utility no alert opens and the listener hears nothing from here.
    if (utils::ISystemUtil* system = utils::CSystemUtilFactory::GetSystemUtils())
        system->CreateAlertView(title, "", "No, thanks", m_pListener, std::vector<std::string>{title, "Remind me later"},
                                false);
}

}} // namespace QVTemplate::ui
