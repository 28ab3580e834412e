#pragma once
#include <string>

#include "QVTemplate/controller/CBaseIAPController.h"
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/ui/CStorePopupAbstract.h"

namespace QVTemplate { namespace controller {

// The chips and gold store, opened on a tab with a reason text (empty: none). It sells for its
// tabs (the purchase mix-in) and hands the purchase results to the tab on screen; the tabs
// switch with their buttons tagged 500 (gold) and 501 (chips).
class CStorePopupControllerAbstract : public CBasePopupController, public IStandardViewEvent, public CBaseIAPController
{
public:
    static constexpr int kGoldTabTag = 500;
    static constexpr int kChipsTabTag = 501;

    CStorePopupControllerAbstract(ui::CStorePopupAbstract::EStorePopupTab tab, std::string reason);
    ~CStorePopupControllerAbstract() override;

    // False (nothing shown) when the popup cannot be built.
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void OnIAPCompleted(int code, int operation, task::CAbstractTaskPtr task) override;
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;

    ui::CStorePopupAbstract::EStorePopupTab GetTab() const { return m_eTab; }
    const std::string& GetReason() const { return m_strReason; }
    ui::CStorePopupAbstract* GetPopup() const { return m_popup.Get(); }

protected:
    ui::CStorePopupAbstract::EStorePopupTab m_eTab;
    TPopupView<ui::CStorePopupAbstract> m_popup;
    std::string m_strReason;
};

}} // namespace QVTemplate::controller
