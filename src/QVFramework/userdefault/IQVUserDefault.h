#pragma once
#include <string>

namespace QVFramework {

// The keys the template and the game keep in the core's user-default store.
enum EUserDefaultKey
{
    eUSERDEFAULT_PLAYER_ID = 1,
    eUSERDEFAULT_TOKEN = 2,
    eUSERDEFAULT_FB_ID = 3,
    eUSERDEFAULT_FB_TOKEN = 4,
    eUSERDEFAULT_STATIC_DATA_VERSION = 8,
    eUSERDEFAULT_ITEM_DATA_VERSION = 9,
    eUSERDEFAULT_FB_NAME = 10,
    eUSERDEFAULT_GAME_SPEED_HIGH = 11,
    eUSERDEFAULT_MUSIC = 12,
    eUSERDEFAULT_SOUND_EFFECTS = 13,
    eUSERDEFAULT_VIBRATION = 14,
    eUSERDEFAULT_NOTIFICATION = 15,
    eUSERDEFAULT_PUSH_TOKEN = 16,
    eUSERDEFAULT_PUSH_TOKEN_SENT = 17,
    eUSERDEFAULT_GAME_DB_CREATED = 18,
    eUSERDEFAULT_LOCAL_USER_STAT_LIST = 19,
    eUSERDEFAULT_INSTALL_TRACKED = 20,
    eUSERDEFAULT_LAST_LAUNCH_TRACK_TS = 21,
    eUSERDEFAULT_CLAIM_BIG_MONEY_A = 22,
    eUSERDEFAULT_CLAIM_BIG_MONEY_B = 23,
    eUSERDEFAULT_MAIN_MENU_AP = 24,
    eUSERDEFAULT_MAIN_MENU_AP_FLAG = 25,
    eUSERDEFAULT_RATE_GAME_STATUS = 26,
    eUSERDEFAULT_LAST_AUTO_FEED_TS = 27,
    eUSERDEFAULT_AUTO_BUY_IN = 28,
    eUSERDEFAULT_LAST_XS_LOADING_TS = 29,
    eUSERDEFAULT_CHAT_LAST_RECEIVED = 30,
    eUSERDEFAULT_CHAT_LAST_READ = 31,
    eUSERDEFAULT_CHAT_BUTTON_PRESSED = 32,
};

// Persistent key-value store with integer keys. A getter returns whether the key was found and leaves
// the caller's variable as it was when not; a setter returns whether the row was written.
class IQVUserDefault
{
public:
    virtual ~IQVUserDefault() {}
    virtual bool GetInt(const int& key, int& value) = 0;
    virtual bool SetInt(const int& key, const int& value) = 0;
    virtual bool GetDouble(const int& key, double& value) = 0;
    virtual bool SetDouble(const int& key, const double& value) = 0;
    virtual bool GetString(const int& key, std::string& value) = 0;
    virtual bool SetString(const int& key, const std::string& value) = 0;
    virtual bool GetInt64(const int& key, long long& value) = 0;
    virtual bool SetInt64(const int& key, const long long& value) = 0;
    virtual bool GetUInt64(const int& key, unsigned long long& value) = 0;
    virtual bool SetUInt64(const int& key, const unsigned long long& value) = 0;
    virtual bool GetBool(const int& key, bool& value) = 0;
    virtual bool SetBool(const int& key, const bool& value) = 0;
};

} // namespace QVFramework
