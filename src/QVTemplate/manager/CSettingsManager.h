#pragma once
#include <Poco/SharedPtr.h>

#include "QVFramework/userdefault/IQVUserDefault.h"

namespace QVTemplate
{
namespace manager
{

// The player's six on/off settings, held in memory and written through to the user-default
// store on every change. All default to on.
class CSettingsManager
{
public:
    CSettingsManager();
    virtual ~CSettingsManager();

    // Takes each stored value; a key never written is created with the value held now.
    virtual void LoadFromDB();

    virtual bool GetIsGameSpeedHigh() const;
    virtual bool GetIsGameSpeedHigh();
    virtual bool GetIsGameMusicOn() const;
    virtual bool GetIsGameMusicOn();
    virtual bool GetIsSoundEffectsOn() const;
    virtual bool GetIsSoundEffectsOn();
    virtual bool GetIsVibrationOn() const;
    virtual bool GetIsVibrationOn();
    virtual bool GetIsNotificationOn() const;
    virtual bool GetIsNotificationOn();
    virtual bool GetIsAutoBuyInOn() const;
    virtual bool GetIsAutoBuyInOn();

    virtual void SetIsGameSpeedHigh(bool on);
    virtual void ToggleGameSpeed();
    virtual void SetIsGameMusicOn(bool on);
    // Also starts (sound id 1) or stops the background music.
    virtual void ToggleGameMusic();
    virtual void SetIsSoundEffectsOn(bool on);
    virtual void ToggleSoundEffects();
    virtual void SetIsVibrationOn(bool on);
    virtual void ToggleVibration();
    virtual void SetIsNotificationOn(bool on);
    virtual void ToggleNotification();
    virtual void SetIsAutoBuyInOn(bool on);
    virtual void ToggleAutoBuyIn();

    // The store the settings live in; the core sets it as soon as the store exists.
    void SetUserDefault(const Poco::SharedPtr<QVFramework::IQVUserDefault>& store);

private:
    void Store(QVFramework::EUserDefaultKey key, bool value);
    void Load(QVFramework::EUserDefaultKey key, bool& field, void (CSettingsManager::*setter)(bool));

    bool m_bGameSpeedHigh;
    bool m_bGameMusicOn;
    bool m_bSoundEffectsOn;
    bool m_bVibrationOn;
    bool m_bNotificationOn;
    bool m_bAutoBuyInOn;
    Poco::SharedPtr<QVFramework::IQVUserDefault> m_spUserDefault;
};

} // namespace manager
} // namespace QVTemplate
