#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/ui/popup/CHelpPopupAbstract.h"

namespace QVTemplate { namespace controller {

// Shows the help popup; it has nothing to ask of the server and no button but its close.
class CHelpPopupControllerAbstract : public CBasePopupController
{
public:
    // The view; a game may install its own at launch.
    static ui::CHelpPopupAbstract* (*s_fpHelpPopup)();

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    virtual ui::CHelpPopupAbstract* CreateHelpPopupLayer();

    ui::CHelpPopupAbstract* GetPopup() const { return m_popup.Get(); }

protected:
    TPopupView<ui::CHelpPopupAbstract> m_popup;
};

}} // namespace QVTemplate::controller
