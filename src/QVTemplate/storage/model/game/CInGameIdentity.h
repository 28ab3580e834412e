/*
 * Declares a thread-shared identity made of four independent ids and one shared player pointer.
 * Callers hold it through CInGameIdentityPtr, so several owners see the same ids change. Getters
 * hand out values rather than references, since a reference would let callers reach the state past
 * the atomics and the lock.
 */
#pragma once
#include "QVTemplate/storage/model/game/CInGamePlayer.h"

#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>

#include <atomic>

namespace QVTemplate {
namespace storage {

// Names one table game. Shared between the render thread and the transaction schedulers'
// workers: the ids are atomics, the player pointer is guarded by the lock.
class CInGameIdentity
{
public:
    CInGameIdentity(int gambleId, int roomId, long long tableId, long long gameId,
                    const Poco::SharedPtr<CInGamePlayer>& player);
    CInGameIdentity(const CInGameIdentity& other);
    // Assignment is ruled out; an existing identity is changed through its setters, and a separate
    // one is made with the copy constructor.
    CInGameIdentity& operator=(const CInGameIdentity&) = delete;
    virtual ~CInGameIdentity();

    virtual void SetGambleId(const int& id);
    virtual int GetGambleId() const;
    virtual int GetGambleId();
    virtual void SetRoomId(const int& id);
    virtual int GetRoomId() const;
    virtual int GetRoomId();
    virtual void SetTableId(const long long& id);
    virtual long long GetTableId() const;
    virtual long long GetTableId();
    virtual void SetGameId(const long long& id);
    virtual long long GetGameId() const;
    virtual long long GetGameId();
    virtual void SetInGamePlayer(const Poco::SharedPtr<CInGamePlayer>& player);
    virtual Poco::SharedPtr<CInGamePlayer> GetInGamePlayer() const;
    virtual Poco::SharedPtr<CInGamePlayer> GetInGamePlayer();

private:
    std::atomic<int> m_iGambleId;
    std::atomic<int> m_iRoomId;
    std::atomic<long long> m_llTableId;
    std::atomic<long long> m_llGameId;
    Poco::SharedPtr<CInGamePlayer> m_spInGamePlayer;
    // Mutable because the const GetInGamePlayer has to lock it too.
    mutable Poco::FastMutex m_mutex;
};

typedef Poco::SharedPtr<CInGameIdentity> CInGameIdentityPtr;

} // namespace storage
} // namespace QVTemplate
