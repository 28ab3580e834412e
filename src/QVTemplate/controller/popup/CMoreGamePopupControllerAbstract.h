#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/IXSControlHandler.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/ui/popup/CMoreGamesPopupAbstract.h"

namespace QVTemplate { namespace controller {

// The more-games popup: shown behind the loading overlay, it fetches the campaigns through the
// cross-sell manager when the popup asks and hands them to the popup. The overlay goes with the
// task's completion, which comes at the latest when the task's wait for the engine is over.
class CMoreGamePopupControllerAbstract : public CBasePopupController, public IStandardViewEvent, public IXSControlHandler
{
public:
    static constexpr int kOperationMoreGames = 36;

    CMoreGamePopupControllerAbstract();
    ~CMoreGamePopupControllerAbstract() override;

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void GetCampaignList() override;
    void OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task) override;
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;

    ui::CMoreGamesPopupAbstract* GetPopup() const { return m_popup.Get(); }

protected:
    TPopupView<ui::CMoreGamesPopupAbstract> m_popup;
    bool m_bLoading; // the overlay of Run is still up
};

}} // namespace QVTemplate::controller
