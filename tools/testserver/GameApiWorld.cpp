/*
 * Keeps accounts, login tokens, id counters and module state in maps behind one mutex. The mutex
 * is recursive because methods call each other with it held, as registerFacebook does with
 * registerGuest, and because handlers already hold it. Tokens map to player ids, so a token lookup
 * ends in a lookup by id. The players handed out are references into a std::map, which stay valid
 * as accounts are added, but the lock must be held while they are used.
 */
#include "testserver/GameApiWorld.h"

#include <Poco/RandomStream.h>

#include <iomanip>
#include <sstream>

namespace testserver {

namespace {

std::string RandomToken()
{
    Poco::RandomInputStream rnd;
    std::ostringstream os;
    // setw applies to one output only, so it is set again for each byte; without the padding, byte
    // 0x0a would give "a" and not "0a". Sixteen bytes make 32 digits.
    for (int i = 0; i < 16; ++i)
        os << std::hex << std::setw(2) << std::setfill('0') << (static_cast<unsigned>(rnd.get()) & 0xffu);
    return os.str();
}

} // namespace

// The first account gets id 4294968296 and, from its last five digits, the name "Guest68296".
GameApiWorld::GameApiWorld() : m_nextPid(4294967296LL + 1000) {}

GameApiPlayer& GameApiWorld::registerGuest(const std::string& openUdid)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    GameApiPlayer p;
    p.pid = m_nextPid++;
    p.openUdid = openUdid;
    p.name = "Guest" + std::to_string(p.pid % 100000);
    p.chips = startChips;
    p.tickets = startTickets;
    GameApiPlayer& stored = m_players[p.pid];
    stored = p;
    return stored;
}

GameApiPlayer& GameApiWorld::registerFacebook(const std::string& openUdid, const std::string& facebookId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    GameApiPlayer& p = registerGuest(openUdid);
    p.facebookId = facebookId;
    return p;
}

GameApiPlayer* GameApiWorld::findByPid(long long pid)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_players.find(pid);
    return it == m_players.end() ? nullptr : &it->second;
}

GameApiPlayer* GameApiWorld::findByToken(const std::string& token)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (token.empty())
        return nullptr;
    auto it = m_tokens.find(token);
    return it == m_tokens.end() ? nullptr : findByPid(it->second);
}

GameApiPlayer* GameApiWorld::findByOpenUdid(const std::string& openUdid)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A Facebook account can be registered with an empty device id, so an empty key must match
    // nobody.
    if (openUdid.empty())
        return nullptr;
    for (auto& kv : m_players)
        if (kv.second.openUdid == openUdid && kv.second.facebookId.empty())
            return &kv.second;
    return nullptr;
}

GameApiPlayer* GameApiWorld::findByFacebookId(const std::string& facebookId)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Guests have an empty facebookId; without this test an empty key would return one of them.
    if (facebookId.empty())
        return nullptr;
    for (auto& kv : m_players)
        if (kv.second.facebookId == facebookId)
            return &kv.second;
    return nullptr;
}

std::string GameApiWorld::issueToken(GameApiPlayer& player)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!player.token.empty())
        m_tokens.erase(player.token);
    player.token = RandomToken();
    m_tokens[player.token] = player.pid;
    return player.token;
}

long long GameApiWorld::nextId(const std::string& kind, long long base)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A new counter starts at 0 and is raised before use, so the first id is base + 1. The count
    // belongs to the kind, whatever base is passed.
    return base + ++m_counters[kind];
}

Json::Value& GameApiWorld::state(const std::string& module)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_state.find(module);
    if (it == m_state.end())
        it = m_state.emplace(module, Json::Value(Json::objectValue)).first;
    return it->second;
}

} // namespace testserver
