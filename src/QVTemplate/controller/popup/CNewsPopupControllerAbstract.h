#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/ui/popup/CNewsPopupAbstract.h"

namespace QVTemplate { namespace controller {

// The lobby's news popup: the view lists the news items of the lobby's reply; its buttons only
// close it.
class CNewsPopupControllerAbstract : public CBasePopupController, public IStandardViewEvent
{
public:
    explicit CNewsPopupControllerAbstract(ui::CNewsPopupAbstract::CNewsListPtr news);

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;

    ui::CNewsPopupAbstract* GetPopup() const { return m_popup.Get(); }

protected:
    ui::CNewsPopupAbstract::CNewsListPtr m_spNews;
    TPopupView<ui::CNewsPopupAbstract> m_popup;
};

}} // namespace QVTemplate::controller
