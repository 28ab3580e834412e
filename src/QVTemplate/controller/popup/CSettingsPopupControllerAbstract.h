#pragma once
#include <Poco/SharedPtr.h>

#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/popup/TPopupView.h"
#include "QVTemplate/ui/popup/CSettingsPopupAbstract.h"

namespace QVTemplate { namespace manager { class CSettingsManager; } }

namespace QVTemplate { namespace controller {

// The settings popup: the four toggles (fast game speed, music, sound effects, vibration) on the
// settings manager, switching account, connecting Facebook (log-in, the user's facts, the
// server's link), help, rating, support and the version text. From a table the account switch
// is hidden.
class CSettingsPopupControllerAbstract : public CBasePopupController, public IStandardViewEvent
{
public:
    enum EButtonTag
    {
        eBUTTONTAG_GAME_SPEED = 101,
        eBUTTONTAG_GAME_MUSIC = 102,
        eBUTTONTAG_SOUND_EFFECTS = 103,
        eBUTTONTAG_VIBRATION = 104,
        eBUTTONTAG_CHANGE_USER = 105,
        eBUTTONTAG_FACEBOOK = 106,
        eBUTTONTAG_HELP = 107,
        eBUTTONTAG_RATE = 108,
        eBUTTONTAG_SUPPORT = 109,
    };
    static constexpr int kOpFbLogin = 2;
    static constexpr int kOpFbUserInfo = 17;
    static constexpr int kOpAddFbFriend = 18;

    // The view; a game may install its own at launch.
    static ui::CSettingsPopupAbstract* (*s_fpSettingsPopup)();

    CSettingsPopupControllerAbstract();
    ~CSettingsPopupControllerAbstract() override;

    // Set before the popup is queued.
    virtual void HideChangeUserBtn(bool hide);
    // False (nothing shown) when no view could be built.
    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    virtual ui::CSettingsPopupAbstract* CreateSettingsPopupLayer();
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnPopupEvent(std::string popupTag, int button) override;
    virtual void UpdateLayout();
    void OnActionCompleted(int code, int operation, Poco::AutoPtr<storage::CAbstractManagerData> data) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;

    // The off picture shows on a setting that is on, the on picture on one that is off.
    static void SetToggleButton(ui::CMenuItemImage* button, bool on);

    bool GetHideChangeUserBtn() const { return m_bHideChangeUserBtn; }
    ui::CSettingsPopupAbstract* GetPopup() const { return m_popup.Get(); }

protected:
    virtual void OnFacebookBtnPressed();

    TPopupView<ui::CSettingsPopupAbstract> m_popup;
    Poco::SharedPtr<manager::CSettingsManager> m_spSettingsManager;
    bool m_bHideChangeUserBtn;
};

}} // namespace QVTemplate::controller
