#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/ui/popup/CSitNGoResultPopup.h"

namespace QVTemplate { namespace controller {

// The sit-and-go result popup: the place and the prize (64-bit, as chip amounts are). Its only
// button is its close button.
class CSitNGoResultPopupController : public CBasePopupController
{
public:
    CSitNGoResultPopupController(int place, long long amount);
    // False (nothing shown) when the view cannot be built.
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;

    int GetPlace() const { return m_iPlace; }
    long long GetAmount() const { return m_llAmount; }
    ui::CSitNGoResultPopup* GetPopup() const { return m_popup.Get(); }

private:
    int m_iPlace;
    long long m_llAmount;
    TPopupView<ui::CSitNGoResultPopup> m_popup;
};

}} // namespace QVTemplate::controller
