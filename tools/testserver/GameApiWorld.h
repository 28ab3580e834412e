#pragma once
#include <json/json.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace testserver {

// One account of the game server.
struct GameApiPlayer
{
    static constexpr int kPasscodeAttempts = 5;
    long long pid = 0;          // 64-bit, as the server hands them out
    std::string token;          // current login token
    std::string openUdid;       // device the guest account was registered from
    std::string passcode;       // empty: no passcode sign-in
    int passcodeFailures = 0;   // wrong passcodes in a row; kPasscodeAttempts locks the sign-in
    std::string facebookId;
    std::string name;
    long long chips = 0;
    long long gold = 0;
    int tickets = 0;
    int level = 1;
    long long exp = 0;
};

// The game server's in-memory state, shared by every module that answers game-API calls.
// Lock mutex() around any read or write; handlers already run with it held (see GameApi).
class GameApiWorld
{
public:
    GameApiWorld();

    std::recursive_mutex& mutex() { return m_mutex; }

    // Accounts. Ids start above 2^32 so that a client that narrows them shows at once.
    GameApiPlayer& registerGuest(const std::string& openUdid);
    GameApiPlayer* findByPid(long long pid);
    GameApiPlayer* findByToken(const std::string& token);
    GameApiPlayer* findByOpenUdid(const std::string& openUdid);
    GameApiPlayer* findByFacebookId(const std::string& facebookId);
    GameApiPlayer& registerFacebook(const std::string& openUdid, const std::string& facebookId);
    // Gives the player a fresh token (the old one stops working) and returns it.
    std::string issueToken(GameApiPlayer& player);
    const std::map<long long, GameApiPlayer>& players() const { return m_players; }

    // Next id of a kind ("table", "game", "gtid", ...): 1, 2, 3 ... per kind, offset by base.
    long long nextId(const std::string& kind, long long base = 0);

    // Free-form state of a module, by module name (a JSON object to begin with).
    Json::Value& state(const std::string& module);

    // Reply members every answer carries.
    int srvVer = 1;
    int medVer = 1;
    int dataVer = 1;
    int itemVer = 1;
    // Server time stamp; 0 means "now".
    std::int32_t srvTs = 0;

    // Defaults handed to new accounts.
    long long startChips = 100000;
    int startTickets = 5; // enough for a few mini-games

private:
    std::recursive_mutex m_mutex;
    std::map<long long, GameApiPlayer> m_players;
    std::map<std::string, long long> m_tokens;
    std::map<std::string, long long> m_counters;
    long long m_nextPid;
    std::map<std::string, Json::Value> m_state;
};

} // namespace testserver
