#pragma once
#include <Poco/AutoPtr.h>

#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"

namespace QVTemplate { namespace ui { class CGenericPopup; } }

namespace QVTemplate { namespace controller {

// Shows a popup described by a CGenericPopupInfo: type 1 a layout file whose buttons only close
// it, type 2 the message popup with title, message and a Yes/No or OK row. A button closes the
// popup first, then tells the info's handler OnPopupEvent(tag, 301 Yes / 302 No / 303 OK / the
// pressed node's own tag).
class CGenericPopupController : public CBasePopupController, public IStandardViewEvent
{
public:
    static constexpr int kYes = 301;
    static constexpr int kNo = 302;
    static constexpr int kOk = 303;

    CGenericPopupController();
    ~CGenericPopupController() override;

    // False (nothing shown) when the view cannot be built.
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnPopupClose() override;
    virtual void ClosePopup();

    ui::CGenericPopup* GetPopup() const { return m_pPopup; }

protected:
    // The message popup's view; a game's controller may build it from its own layout.
    virtual ui::CGenericPopup* MakeMessageView(int touchPriority);
    void ForgetPopup();
    // Runs the message popup with an OK button: the bodies of popups whose own screens are not
    // built yet show their name this way, so what the user would see in turn stays visible.
    bool RunMessage(long long popupId, engine::Scene* scene, const std::string& title, const std::string& message);

    // One reference while shown, so a view that left with its scene never dangles.
    ui::CGenericPopup* m_pPopup;
    Poco::AutoPtr<storage::CGenericPopupInfo> m_spInfo; // message popups only
};

}} // namespace QVTemplate::controller
