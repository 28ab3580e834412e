#pragma once
#include <string>

#include "QVTemplate/controller/CGenericPopupController.h"

namespace blackjack
{
namespace controller
{

// The message popup with buttons that count down: a button whose timeout in the
// CBJGenericPopupInfo is above 0 shows the seconds left and presses itself at the end.
class CBJGenericPopupController : public QVTemplate::controller::CGenericPopupController
{
public:
    // The message layout whose Yes, No and OK are count-down buttons.
    static std::string s_strCCBPath;

    CBJGenericPopupController();
    ~CBJGenericPopupController() override;

    // Always true; information that is not a CBJGenericPopupInfo shows nothing.
    bool Run(long long popupId, engine::Scene* scene,
             const Poco::AutoPtr<QVTemplate::storage::CBaseInfo>& info) override;
    // Closes the popup, then tells the information's handler the popup tag and the sender's tag.
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;

protected:
    QVTemplate::ui::CGenericPopup* MakeMessageView(int touchPriority) override;
};

} // namespace controller
} // namespace blackjack
