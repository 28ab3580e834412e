#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/TShownPopup.h"
#include "QVTemplate/ui/CLoginWithFbPopup.h"

namespace QVTemplate { namespace controller {

// The offer to connect with Facebook, raised at once from the start-up screen and the friends
// screen. Facebook closes it and starts that screen's Facebook log-in; closing it on the
// start-up screen goes on to the main menu.
class CLoginWithFbPopupController : public CBasePopupController, public IStandardViewEvent
{
public:
    static constexpr unsigned kTagClose = 1000;
    static constexpr unsigned kTagFbLogin = 1001;

    CLoginWithFbPopupController(bool isNew, long long incentive);
    ~CLoginWithFbPopupController() override;

    // True once the popup is on screen, so the queue counts it as shown; false when it cannot
    // be built.
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    virtual void ClosePopup();
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnPopupClose() override;

    ui::CLoginWithFbPopup* GetPopup() const { return m_popup.Get(); }

private:
    TShownPopup<ui::CLoginWithFbPopup, &ui::CLoginWithFbPopup::SetViewEventListener> m_popup;
    long long m_llIncentive;
    bool m_bIsNew;
};

}} // namespace QVTemplate::controller
