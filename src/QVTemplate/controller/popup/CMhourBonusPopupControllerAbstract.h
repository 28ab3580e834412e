#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoBaseDailyBonusList.h"
#include "QVTemplate/storage/model/user/CUserMhourBonus.h"
#include "QVTemplate/ui/popup/CMhourBonusPopupAbstract.h"

namespace QVTemplate
{
namespace controller
{

// The multi-hour bonus popup: the claim (operation 33) behind the loading overlay, whose reply
// hands the new state, table and server time to the lobby's timer; the popup closes after the
// reply whatever it was. The buy-package button shows the chip store at once over it.
class CMhourBonusPopupControllerAbstract : public CBasePopupController, public IStandardViewEvent
{
public:
    typedef ui::CMhourBonusPopupAbstract* (*FpCreateMhourPopup)(Poco::SharedPtr<storage::CUserMhourBonus>,
                                                              storage::CBonusListPtr);
    static FpCreateMhourPopup s_fpCreateMhourPopup;
    static constexpr int kOperationClaim = 33;
    enum EButtonTag
    {
        eBUTTONTAG_BUY_PACKAGE = 1000,
        eBUTTONTAG_CLAIM = 1001,
    };

    CMhourBonusPopupControllerAbstract(const Poco::SharedPtr<storage::CUserMhourBonus>& mhourBonus,
                                       const storage::CBonusListPtr& bonusList);
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;

    const Poco::SharedPtr<storage::CUserMhourBonus>& GetMhourBonus() const { return m_spBonus; }
    const storage::CBonusListPtr& GetBonusList() const { return m_spBonusList; }
    ui::CMhourBonusPopupAbstract* GetPopup() const { return m_popup.Get(); }

private:
    Poco::SharedPtr<storage::CUserMhourBonus> m_spBonus;
    storage::CBonusListPtr m_spBonusList;
    TPopupView<ui::CMhourBonusPopupAbstract> m_popup;
};

} // namespace controller
} // namespace QVTemplate
