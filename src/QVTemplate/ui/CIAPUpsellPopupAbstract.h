#pragma once
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

#include <Poco/SharedPtr.h>

#include <string>
#include <vector>

namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

// The purchase upsell popup: two plans side by side, each with a buy button (tags 1000 and
// 1001) whose press goes to the view-event listener. So far only the popup and its two buttons;
// the plans' pictures, names and prices come with the store screens.
class CIAPUpsellPopupAbstract : public CPopupLayer
{
public:
    static constexpr int kPlan1Tag = 1000;
    static constexpr int kPlan2Tag = 1001;

    CIAPUpsellPopupAbstract();
    ~CIAPUpsellPopupAbstract() override;

    // Null when the popup cannot be built.
    static CIAPUpsellPopupAbstract* MakePopup(Poco::SharedPtr<std::vector<std::string>> productIds);

    virtual bool Init(Poco::SharedPtr<std::vector<std::string>> productIds);
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener);
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);

protected:
    controller::IStandardViewEvent* m_pViewEventListener; // not owned
};

}} // namespace QVTemplate::ui
