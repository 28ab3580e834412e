#pragma once
#include <string>

#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/TShownPopup.h"
#include "QVTemplate/ui/CChangeUserPopupAbstract.h"

namespace QVTemplate { namespace controller {

// Moves the game to another account by its friend code (player id) and passcode: checks the
// two entries, logs in, and on success leaves the old account's Facebook session, opens a fresh
// main menu and logs in to Facebook again when the new account is linked.
class CChangeUserPopupControllerAbstract : public CBasePopupController, public IStandardViewEvent
{
public:
    typedef ui::CChangeUserPopupAbstract* (*FpCreateChangeUserPopup)();
    static FpCreateChangeUserPopup s_fpCreateChangeUserPopup;

    static constexpr unsigned kTagLogin = 101;
    static const char* const kMsgMissing;
    static const char* const kMsgIncorrect;

    CChangeUserPopupControllerAbstract();
    ~CChangeUserPopupControllerAbstract() override;

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task) override;
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnPopupClose() override;
    virtual void Login();
    virtual ui::CChangeUserPopupAbstract* CreateChangeUserPopupLayer();

    // The whole text as an unsigned 64-bit decimal number; false for anything else (signs,
    // spaces, letters, a value past 2^64 - 1).
    static bool ParseFriendCode(const std::string& text, unsigned long long& out);

    ui::CChangeUserPopupAbstract* GetPopup() const { return m_popup.Get(); }

private:
    void ShowMessage(const char* message);

    TShownPopup<ui::CChangeUserPopupAbstract, &ui::CChangeUserPopupAbstract::SetStardardViewEventListener> m_popup;
};

}} // namespace QVTemplate::controller
