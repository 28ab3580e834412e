/*
 * Holds the ids of one table game and a pointer to its player for concurrent use by several
 * threads. Each id is read and written atomically by itself, while the player pointer goes through
 * the mutex in its setter and in both getters. No lock spans the four ids, so a reader running
 * beside a writer can pair a new table id with the previous game id. The copy constructor reads
 * its source through the same atomics and locked getter.
 */
#include "QVTemplate/storage/model/game/CInGameIdentity.h"

namespace QVTemplate {
namespace storage {

CInGameIdentity::CInGameIdentity(int gambleId, int roomId, long long tableId, long long gameId,
                                 const Poco::SharedPtr<CInGamePlayer>& player)
    : m_iGambleId(gambleId), m_iRoomId(roomId), m_llTableId(tableId), m_llGameId(gameId), m_spInGamePlayer(player)
{
}

// The atomics and the mutex cannot be copied, so the ids are loaded one by one and the copy gets a
// mutex of its own. The CInGamePlayer is shared, not cloned: a change to it shows through both
// identities.
CInGameIdentity::CInGameIdentity(const CInGameIdentity& other)
    : m_iGambleId(other.m_iGambleId.load()),
      m_iRoomId(other.m_iRoomId.load()),
      m_llTableId(other.m_llTableId.load()),
      m_llGameId(other.m_llGameId.load()),
      m_spInGamePlayer(other.GetInGamePlayer())
{
}

CInGameIdentity::~CInGameIdentity() {}

void CInGameIdentity::SetGambleId(const int& id) { m_iGambleId.store(id); }
int CInGameIdentity::GetGambleId() const { return m_iGambleId.load(); }
int CInGameIdentity::GetGambleId() { return m_iGambleId.load(); }
void CInGameIdentity::SetRoomId(const int& id) { m_iRoomId.store(id); }
int CInGameIdentity::GetRoomId() const { return m_iRoomId.load(); }
int CInGameIdentity::GetRoomId() { return m_iRoomId.load(); }
void CInGameIdentity::SetTableId(const long long& id) { m_llTableId.store(id); }
long long CInGameIdentity::GetTableId() const { return m_llTableId.load(); }
long long CInGameIdentity::GetTableId() { return m_llTableId.load(); }
void CInGameIdentity::SetGameId(const long long& id) { m_llGameId.store(id); }
long long CInGameIdentity::GetGameId() const { return m_llGameId.load(); }
long long CInGameIdentity::GetGameId() { return m_llGameId.load(); }

void CInGameIdentity::SetInGamePlayer(const Poco::SharedPtr<CInGamePlayer>& player)
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    m_spInGamePlayer = player;
}

Poco::SharedPtr<CInGamePlayer> CInGameIdentity::GetInGamePlayer() const
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_spInGamePlayer;
}

Poco::SharedPtr<CInGamePlayer> CInGameIdentity::GetInGamePlayer()
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_spInGamePlayer;
}

} // namespace storage
} // namespace QVTemplate
