#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/ui/popup/CDailyBonusPopupAbstract.h"

namespace QVTemplate { namespace controller {

// The daily bonus popup: its claim button asks the server for today's bonus behind the loading
// overlay; a claim that went through closes the popup and refreshes the scene's header, a failed
// one shows the shared error popup and leaves the bonus popup up for another try.
class CDailyBonusPopupControllerAbstract : public CBasePopupController, public IStandardViewEvent
{
public:
    static constexpr int kClaimTag = ui::CDailyBonusPopupAbstract::kClaimTag;
    static constexpr int kOperationClaim = 28;

    CDailyBonusPopupControllerAbstract(Poco::SharedPtr<storage::CUserBonus> userBonus,
                                       ui::CDailyBonusPopupAbstract::CBonusListPtr bonusList);
    ~CDailyBonusPopupControllerAbstract() override;

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnActionCompleted(int code, int operation, Poco::AutoPtr<storage::CAbstractManagerData> data) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;

    ui::CDailyBonusPopupAbstract* GetPopup() const { return m_popup.Get(); }

protected:
    Poco::SharedPtr<storage::CUserBonus> m_spUserBonus;
    ui::CDailyBonusPopupAbstract::CBonusListPtr m_spBonusList;
    TPopupView<ui::CDailyBonusPopupAbstract> m_popup;
};

}} // namespace QVTemplate::controller
