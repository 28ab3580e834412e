/*
 * Holds six switches in memory and mirrors each change to the user-default store. Every toggle
 * goes through its setter, and every setter updates the field before storing it, so memory and
 * store get the same value. SetUserDefault has to come before LoadFromDB, because without a store
 * both loading and storing do nothing and the values simply stay in memory.
 */
#include "QVTemplate/manager/CSettingsManager.h"

#include "QVTemplate/manager/CCore.h"

namespace QVTemplate
{
namespace manager
{

using namespace QVFramework;

CSettingsManager::CSettingsManager()
    : m_bGameSpeedHigh(true), m_bGameMusicOn(true), m_bSoundEffectsOn(true), m_bVibrationOn(true),
      m_bNotificationOn(true), m_bAutoBuyInOn(true)
{
}

CSettingsManager::~CSettingsManager() {}

void CSettingsManager::SetUserDefault(const Poco::SharedPtr<IQVUserDefault>& store)
{
    m_spUserDefault = store;
}

// With no store yet, the change is kept in the field only. A later LoadFromDB replaces it if the
// key exists, or writes it if the key is absent.
void CSettingsManager::Store(EUserDefaultKey key, bool value)
{
    if (m_spUserDefault)
        m_spUserDefault->SetBool(key, value);
}

// A false result from GetBool means the key had no value, so the setter writes the current one. On
// a first start, for example, music is true from the constructor and true gets stored. Calling
// through the member pointer is still a virtual call, so an overridden setter is honoured.
void CSettingsManager::Load(EUserDefaultKey key, bool& field, void (CSettingsManager::*setter)(bool))
{
    if (!m_spUserDefault)
        return;
    if (!m_spUserDefault->GetBool(key, field))
        (this->*setter)(field);
}

// Each field must be paired with its own key and setter; a mismatch would compile, since all six
// share the same types. Loading the music setting does not start or stop playback.
void CSettingsManager::LoadFromDB()
{
    Load(eUSERDEFAULT_GAME_SPEED_HIGH, m_bGameSpeedHigh, &CSettingsManager::SetIsGameSpeedHigh);
    Load(eUSERDEFAULT_MUSIC, m_bGameMusicOn, &CSettingsManager::SetIsGameMusicOn);
    Load(eUSERDEFAULT_SOUND_EFFECTS, m_bSoundEffectsOn, &CSettingsManager::SetIsSoundEffectsOn);
    Load(eUSERDEFAULT_VIBRATION, m_bVibrationOn, &CSettingsManager::SetIsVibrationOn);
    Load(eUSERDEFAULT_NOTIFICATION, m_bNotificationOn, &CSettingsManager::SetIsNotificationOn);
    Load(eUSERDEFAULT_AUTO_BUY_IN, m_bAutoBuyInOn, &CSettingsManager::SetIsAutoBuyInOn);
}

// Each getter exists as a const and a non-const virtual function, so a subclass changing one has
// to change its twin as well.
bool CSettingsManager::GetIsGameSpeedHigh() const
{
    return m_bGameSpeedHigh;
}
bool CSettingsManager::GetIsGameSpeedHigh()
{
    return m_bGameSpeedHigh;
}
bool CSettingsManager::GetIsGameMusicOn() const
{
    return m_bGameMusicOn;
}
bool CSettingsManager::GetIsGameMusicOn()
{
    return m_bGameMusicOn;
}
bool CSettingsManager::GetIsSoundEffectsOn() const
{
    return m_bSoundEffectsOn;
}
bool CSettingsManager::GetIsSoundEffectsOn()
{
    return m_bSoundEffectsOn;
}
bool CSettingsManager::GetIsVibrationOn() const
{
    return m_bVibrationOn;
}
bool CSettingsManager::GetIsVibrationOn()
{
    return m_bVibrationOn;
}
bool CSettingsManager::GetIsNotificationOn() const
{
    return m_bNotificationOn;
}
bool CSettingsManager::GetIsNotificationOn()
{
    return m_bNotificationOn;
}
bool CSettingsManager::GetIsAutoBuyInOn() const
{
    return m_bAutoBuyInOn;
}
bool CSettingsManager::GetIsAutoBuyInOn()
{
    return m_bAutoBuyInOn;
}

void CSettingsManager::SetIsGameSpeedHigh(bool on)
{
    m_bGameSpeedHigh = on;
    Store(eUSERDEFAULT_GAME_SPEED_HIGH, m_bGameSpeedHigh);
}

void CSettingsManager::ToggleGameSpeed()
{
    SetIsGameSpeedHigh(!m_bGameSpeedHigh);
}

void CSettingsManager::SetIsGameMusicOn(bool on)
{
    m_bGameMusicOn = on;
    Store(eUSERDEFAULT_MUSIC, m_bGameMusicOn);
}

void CSettingsManager::ToggleGameMusic()
{
    // The field already holds the new state after this call, so the test below reads it as "should
    // music play now". The setting is saved even when no core exists to act on it.
    SetIsGameMusicOn(!m_bGameMusicOn);
    Poco::AutoPtr<CCore> core = CCore::GetExisting();
    if (core.isNull())
        return;
    if (m_bGameMusicOn)
        core->PlayBgMusic(1);
    else
        core->StopBgMusic();
}

void CSettingsManager::SetIsSoundEffectsOn(bool on)
{
    m_bSoundEffectsOn = on;
    Store(eUSERDEFAULT_SOUND_EFFECTS, m_bSoundEffectsOn);
}

void CSettingsManager::ToggleSoundEffects()
{
    SetIsSoundEffectsOn(!m_bSoundEffectsOn);
}

void CSettingsManager::SetIsVibrationOn(bool on)
{
    m_bVibrationOn = on;
    Store(eUSERDEFAULT_VIBRATION, m_bVibrationOn);
}

void CSettingsManager::ToggleVibration()
{
    SetIsVibrationOn(!m_bVibrationOn);
}

void CSettingsManager::SetIsNotificationOn(bool on)
{
    m_bNotificationOn = on;
    Store(eUSERDEFAULT_NOTIFICATION, m_bNotificationOn);
}

void CSettingsManager::ToggleNotification()
{
    SetIsNotificationOn(!m_bNotificationOn);
}

void CSettingsManager::SetIsAutoBuyInOn(bool on)
{
    m_bAutoBuyInOn = on;
    Store(eUSERDEFAULT_AUTO_BUY_IN, m_bAutoBuyInOn);
}

void CSettingsManager::ToggleAutoBuyIn()
{
    // Negating the field inside the setter call keeps the flip and the save together; writing the
    // field directly would lose the change at the next load.
    SetIsAutoBuyInOn(!m_bAutoBuyInOn);
}

} // namespace manager
} // namespace QVTemplate
