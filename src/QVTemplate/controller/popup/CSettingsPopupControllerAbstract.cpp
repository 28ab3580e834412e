/*
 * Drives the settings popup: opening it loads the settings, and a toggle press changes the
 * settings manager and then repaints the view from it. The remaining buttons open further popups,
 * open links or start connecting Facebook. That connection runs as a chain of callbacks: a
 * successful login leads to reading the user, a successful read to linking the account, and the
 * server's reply ends it. The loading overlay goes up after the login and has to come down on
 * whichever path ends the chain.
 */
#include "QVTemplate/controller/popup/CSettingsPopupControllerAbstract.h"

#include <iostream>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CFacebookConnect.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/popup/CHelpPopupControllerAbstract.h"
#include "QVTemplate/controller/startup/CChangeUserPopupControllerAbstract.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CSettingsManager.h"
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"
#include "QVTemplate/utils/ISystemUtil.h"
#include "app/Config.h"
#include "engine/media/TextureCache.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace controller {

namespace {

const int kButtonSound = 2;
const int kGACategoryRateGame = 4;
const int kGAActionRateSetting = 17;

Poco::AutoPtr<storage::CBaseInfo> EmptyInfo() { return Poco::AutoPtr<storage::CBaseInfo>(new storage::CBaseInfo()); }

Poco::AutoPtr<storage::CGenericPopupInfo> FacebookMessage(const std::string& message)
{
    Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
    info->SetType(storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetWithCloseButton(false);
    info->SetTitle("Facebook");
    info->SetMessage(message);
    return info;
}

// Takes ownership of the raw controller: AutoPtr adopts the reference that came with new, so
// callers pass a freshly created object and must not release it themselves.
void PopNow(CBasePopupController* controller, const Poco::AutoPtr<storage::CBaseInfo>& info)
{
    CPopupQueueController::GetInstance()->PopNow(Poco::AutoPtr<CBasePopupController>(controller), info);
}

// Both the normal and the selected picture get the same texture, so the button does not fall back
// to its old look while pressed. The cast skips an image that is null or not a sprite.
void SetImages(ui::CMenuItemImage* button, engine::Texture2D* texture)
{
    for (engine::Node* image : {button->getNormalImage(), button->getSelectedImage()})
        if (auto* sprite = dynamic_cast<engine::Sprite*>(image))
            sprite->setTexture(texture);
}

void OpenUrl(const std::string& url)
{
    if (utils::ISystemUtil* system = utils::CSystemUtilFactory::GetSystemUtils())
        system->OpenUrl(url);
}

} // namespace

ui::CSettingsPopupAbstract* (*CSettingsPopupControllerAbstract::s_fpSettingsPopup)() =
    &ui::CSettingsPopupAbstract::MakePopup;

CSettingsPopupControllerAbstract::CSettingsPopupControllerAbstract()
    : m_spSettingsManager(manager::CCore::GetInstance()->GetSettingsManager()), m_bHideChangeUserBtn(false)
{
}

CSettingsPopupControllerAbstract::~CSettingsPopupControllerAbstract()
{
    // The Facebook manager is told to drop this handler, since a raw pointer kept there would
    // dangle once the object is gone. With no core or no Facebook manager there is nothing to
    // detach from.
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting();
    if (!core.isNull() && core->GetFbManager())
        core->GetFbManager()->UnSetImanagerHandler(this);
}

void CSettingsPopupControllerAbstract::HideChangeUserBtn(bool hide) { m_bHideChangeUserBtn = hide; }

ui::CSettingsPopupAbstract* CSettingsPopupControllerAbstract::CreateSettingsPopupLayer()
{
    return s_fpSettingsPopup();
}

bool CSettingsPopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                           const Poco::AutoPtr<storage::CBaseInfo>&)
{
    // Loaded before UpdateLayout below, which paints the toggles from whatever the manager holds
    // at that moment.
    m_spSettingsManager->LoadFromDB();
    ui::CSettingsPopupAbstract* view = CreateSettingsPopupLayer();
    // Attach refuses a null view or scene, so view may be used only after this test. It also sets
    // the pointer that UpdateLayout reads; painting any earlier would do nothing.
    if (!m_popup.Attach(view, popupId, scene))
        return false;
    view->SetStardardViewEventListener(this);
    view->HideChangeUserBtn(m_bHideChangeUserBtn);
    UpdateLayout();
    view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    return true;
}

// Repaints all four toggles from the settings manager, not from the button pressed, so it serves
// the first showing and later changes alike. The version text reads, say, "Version 1.2.0 T R" for
// app version 1.2.0 and environment letter T.
void CSettingsPopupControllerAbstract::UpdateLayout()
{
    ui::CSettingsPopupAbstract* view = m_popup.Get();
    if (!view)
        return;
    SetToggleButton(view->GetGameSpeedBtn(), m_spSettingsManager->GetIsGameSpeedHigh());
    SetToggleButton(view->GetGameMusicBtn(), m_spSettingsManager->GetIsGameMusicOn());
    SetToggleButton(view->GetSoundEffectsBtn(), m_spSettingsManager->GetIsSoundEffectsOn());
    SetToggleButton(view->GetVibrationBtn(), m_spSettingsManager->GetIsVibrationOn());
    if (ui::CLabel* version = view->GetVersionLabel())
        version->setString("Version " + manager::CCore::GetInstance()->GetAppsManager()->GetAppsVersion() + " " +
                           std::string(1, Config::s_cENV) + " R");
}

void CSettingsPopupControllerAbstract::SetToggleButton(ui::CMenuItemImage* button, bool on)
{
    if (!button)
        return;
    const std::string folder = "media/" + Config::s_strCommonImgFolderName + "/btn/no_word_btn/";
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* off = cache->addImage(folder + "off.png");
    engine::Texture2D* onImage = cache->addImage(folder + "on.png");
    SetImages(button, on ? off : onImage);
}

// Buttons are told apart by the sender's own node tag; the second argument is not used. The sound
// comes first, so it plays even for a sender that is not a node or has an unlisted tag.
void CSettingsPopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    core->PlaySound(kButtonSound, false);
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node)
        return;
    switch (node->getTag())
    {
    case eBUTTONTAG_GAME_SPEED:
        QV_LOG_DEBUG("CSettingsPopupControllerAbstract::OnGameSpeedBtnPressed");
        // The setting is flipped before the repaint; in the other order the button would show the
        // old value. The next three cases work the same way.
        m_spSettingsManager->ToggleGameSpeed();
        UpdateLayout();
        break;
    case eBUTTONTAG_GAME_MUSIC:
        QV_LOG_DEBUG("CSettingsPopupControllerAbstract::OnGameMusicBtnPressed");
        m_spSettingsManager->ToggleGameMusic();
        UpdateLayout();
        break;
    case eBUTTONTAG_SOUND_EFFECTS:
        QV_LOG_DEBUG("CSettingsPopupControllerAbstract::OnSoundEffectsBtnPressed");
        m_spSettingsManager->ToggleSoundEffects();
        UpdateLayout();
        break;
    case eBUTTONTAG_VIBRATION:
        QV_LOG_DEBUG("CSettingsPopupControllerAbstract::OnVibrationBtnPressed");
        m_spSettingsManager->ToggleVibration();
        UpdateLayout();
        break;
    case eBUTTONTAG_CHANGE_USER:
        QV_LOG_DEBUG("CSettingsPopupControllerAbstract::OnChangeUserBtnPressed");
        PopNow(new CChangeUserPopupControllerAbstract(), EmptyInfo());
        break;
    case eBUTTONTAG_FACEBOOK:
        QV_LOG_DEBUG("CSettingsPopupControllerAbstract::OnFacebookBtnPressed");
        OnFacebookBtnPressed();
        break;
    case eBUTTONTAG_HELP:
        QV_LOG_DEBUG("CSettingsPopupControllerAbstract::OnHelpBtnPressed");
        PopNow(new CHelpPopupControllerAbstract(), EmptyInfo());
        break;
    case eBUTTONTAG_RATE:
        QV_LOG_DEBUG("CSettingsPopupControllerAbstract::OnRateBtnPressed");
        core->GetGAManager()->SendEvent(kGACategoryRateGame, kGAActionRateSetting, Config::s_strGALabelRateGame);
        OpenUrl(Config::s_strRateUsLink);
        break;
    case eBUTTONTAG_SUPPORT:
        QV_LOG_DEBUG("CSettingsPopupControllerAbstract::OnSupportBtnPressed");
        OpenUrl(Config::s_strSupportLink);
        break;
    default:
        break;
    }
}

void CSettingsPopupControllerAbstract::OnFacebookBtnPressed()
{
    // Only starts the connection; results come back later through OnPopupEvent, OnActionCompleted
    // and OnServerCompleted.
    CFacebookConnect::Connect(this, this);
}

void CSettingsPopupControllerAbstract::OnPopupEvent(std::string popupTag, int button)
{
    std::cout << "CSettingsPopupControllerAbstract::OnPopupEvent " << popupTag << " " << button << std::endl;
    if (button == CGenericPopupController::kYes)
        CFacebookConnect::ChangeAccount(this);
}

void CSettingsPopupControllerAbstract::OnActionCompleted(int code, int operation,
                                                         Poco::AutoPtr<storage::CAbstractManagerData>)
{
    QV_LOG_DEBUG("CSettingsPopupControllerAbstract::OnActionCompleted %d %d", operation, code);
    if (operation == kOpFbLogin)
    {
        // A failed login can simply return, because the overlay is raised only after a successful
        // one.
        if (code != 0)
            return;
        // Stays up across the user read and the server link; a failed read below or the link's
        // reply in OnServerCompleted removes it.
        ShowLoading(eLOADING_TYPE_NORMAL, eLOADING_NEXT_BTN_TO_NONE);
        CFacebookConnect::ReadUser();
    }
    else if (operation == kOpFbUserInfo)
    {
        // Without the user's facts the link would carry stale keys: stop, and let the overlay go.
        if (code != 0)
        {
            RemoveLoading();
            return;
        }
        CFacebookConnect::LinkAccount(this);
        UpdateCurrentSenceUserInfo();
    }
}

// Last step of the Facebook chain. Replies to other operations return early and leave the overlay
// alone; the link's reply removes it whatever the result. An unhandled code 5, for example, shows
// no success message but still takes the overlay down.
void CSettingsPopupControllerAbstract::OnServerCompleted(int code, int operation,
                                                         Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                                         Poco::AutoPtr<server::CQVServerData> data)
{
    if (operation != kOpAddFbFriend)
        return;
    // A refusal the shared policy does not know is still no success.
    if (!HandleGeneralServerErr(code, communicator, data) && code == 0)
        PopNow(new CGenericPopupController(), FacebookMessage("Connect Success.").cast<storage::CBaseInfo>());
    RemoveLoading();
}

}} // namespace QVTemplate::controller
