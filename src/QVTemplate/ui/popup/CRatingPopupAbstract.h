#pragma once
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

// The rate-the-game prompt's place in the popup queue: it draws nothing itself; showing it opens
// the device's alert, whose answer goes to the listener.
class CRatingPopupAbstract : public CPopupLayer
{
public:
    // Null when the popup cannot be built.
    static CRatingPopupAbstract* MakePopup();

    CRatingPopupAbstract();

    using CPopupLayer::Init;
    bool Init() override;
    void ShowPopup(EPopupEffects effect) override;
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener) { m_pListener = listener; }

protected:
    controller::IStandardViewEvent* m_pListener; // not owned
};

}} // namespace QVTemplate::ui
