#pragma once
#include "QVApp/XSEngine/XSECampaign.h"
#include "QVTemplate/ui/base/ELoadingType.h"
#include "QVTemplate/ui/base/layer/CLoadingLayer.h"

namespace QVTemplate { namespace ui {

// The loading overlay shown on leaving a table, which may carry a cross-sell campaign (an
// empty campaign shows none) and remembers where its Next button leads. So far it shows the
// plain overlay's content; the cross-sell screens give it its bar and Next button.
class CXSLoadingAbstract : public CLoadingLayer
{
public:
    CXSLoadingAbstract(const XSECampaign& campaign, ELoadingNextBtnTo next);

    // With a loading bar: shows it and hides the Next button; without one: nothing.
    virtual void ShowLoadingBar();
    // With a loading bar: hides it and shows the Next button; without one: goes where the Next
    // button leads.
    virtual void ShowLoadingDone();
    virtual void GoToNextBtnTo();

    const XSECampaign& GetCampaign() const { return m_campaign; }
    ELoadingNextBtnTo GetNextBtnTo() const { return m_eNextBtnTo; }

protected:
    XSECampaign m_campaign;
    ELoadingNextBtnTo m_eNextBtnTo;
};

// A new cross-sell overlay under deferred release; null when it cannot be built.
CLoadingLayer* CreateXSLoading(XSECampaign campaign, ELoadingNextBtnTo next);

}} // namespace QVTemplate::ui
