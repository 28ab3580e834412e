#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/ui/popup/CVIPStatusPopupAbstract.h"

namespace QVTemplate { namespace controller {

// The VIP status popup: shown at once, empty, behind the loading overlay, and filled once the
// tiers and the user's standing (operation 54) arrive; its shop zone opens the chip store over it.
class CVIPStatusPopupControllerAbstract : public CBasePopupController, public IStandardViewEvent
{
public:
    static constexpr int kOpVIPData = 54;

    CVIPStatusPopupControllerAbstract();

    // False (nothing shown, nothing asked) when the view cannot be built.
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;

    ui::CVIPStatusPopupAbstract* GetPopup() const { return m_popup.Get(); }

protected:
    TPopupView<ui::CVIPStatusPopupAbstract> m_popup;
};

}} // namespace QVTemplate::controller
