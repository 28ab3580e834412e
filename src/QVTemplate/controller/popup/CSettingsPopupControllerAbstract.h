#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/ui/popup/CSettingsPopupAbstract.h"

namespace QVTemplate { namespace controller {

// The settings popup. This body shows the view, with the switch-account button hidden when
// asked (no switching from a table); the settings issue adds the toggles, Facebook, help,
// rating and support.
class CSettingsPopupControllerAbstract : public CBasePopupController, public IStandardViewEvent
{
public:
    // The view; a game may install its own at launch.
    static ui::CSettingsPopupAbstract* (*s_fpSettingsPopup)();

    CSettingsPopupControllerAbstract();
    ~CSettingsPopupControllerAbstract() override;

    // Set before the popup is queued.
    virtual void HideChangeUserBtn(bool hide);
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    virtual ui::CSettingsPopupAbstract* CreateSettingsPopupLayer();

    bool GetHideChangeUserBtn() const { return m_bHideChangeUserBtn; }
    ui::CSettingsPopupAbstract* GetPopup() const { return m_popup.Get(); }

protected:
    TPopupView<ui::CSettingsPopupAbstract> m_popup;
    bool m_bHideChangeUserBtn;
};

}} // namespace QVTemplate::controller
