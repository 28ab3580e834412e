#pragma once
#include "QVApp/XSEngine/XSECampaign.h"
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/ui/popup/CXSPopupAbstract.h"

namespace QVTemplate { namespace controller {

// The cross-promotion popup of one campaign: yes opens the campaign's link through the
// cross-sell engine, no only closes; both close the popup, and the showing and the yes are
// counted.
class CXSPopupControllerAbstract : public CBasePopupController, public IStandardViewEvent
{
public:
    enum EButtonTag
    {
        eBUTTONTAG_YES = 1001,
        eBUTTONTAG_NO = 1002,
    };
    static constexpr int kGACategoryXsell = 2;
    static constexpr int kGAActionOpen = 8;
    static constexpr int kGAActionClick = 9;

    explicit CXSPopupControllerAbstract(const XSECampaign& campaign);

    // False (nothing shown) when the view cannot be built.
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;

    const XSECampaign& GetCampaign() const { return m_campaign; }
    ui::CXSPopupAbstract* GetPopup() const { return m_popup.Get(); }

private:
    XSECampaign m_campaign;
    TPopupView<ui::CXSPopupAbstract> m_popup;
};

}} // namespace QVTemplate::controller
