#pragma once
#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/gift/IGiftConsumerHandler.h"
#include "QVTemplate/storage/action/game/CWSGameActionUseGift.h"
#include "QVTemplate/storage/action/game/CWSPlayerActionReceiveGift.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/shop/CConsumedGift.h"
#include "QVTemplate/storage/model/user/CUserGift.h"
#include "engine/base/Object.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>
#include <Poco/Timestamp.h>

#include <functional>
#include <map>

namespace engine { class Scheduler; }

namespace QVTemplate
{
namespace manager
{
class CPlayerManager;
class CGiftManager;
} // namespace manager
namespace controller
{

// The gifts showing at one table, one per player: each shows for its duration and is taken down
// at the first 30 s tick after it ran out. The signed-in user's and the virtual player's unused
// gifts wait on the server; whenever theirs ends (or on joining) the next one is put into use.
// Render thread only.
class CGiftConsumer : public CBaseController, public engine::Object
{
public:
    static constexpr float kTickSeconds = 30.0f;
    static const int kGiftListOperation = 11;
    static const int kUseGiftOperation = 39;

    typedef std::map<long long, Poco::SharedPtr<storage::CConsumedGift>> GiftMap;
    // The device's clock the gifts' expiry is measured with.
    typedef std::function<Poco::Timestamp()> Clock;

    CGiftConsumer(const Poco::AutoPtr<manager::CPlayerManager>& players,
                  const Poco::SharedPtr<manager::CGiftManager>& gifts);
    ~CGiftConsumer() override;

    // The engine object's count: the consumer is the target of its own timer.
    int duplicate() override;
    int release() override;

    virtual void SetHandler(IGiftConsumerHandler* handler) { m_pHandler = handler; }
    IGiftConsumerHandler* GetHandler() const { return m_pHandler; }

    // Once: the own player from the identity's seat, the scheduler, and (when asked) the own
    // waiting gifts. Later calls change nothing.
    virtual void Init(const Poco::SharedPtr<storage::CInGameIdentity>& identity, bool requestList);
    virtual void SetPlayerInGameIdentity(const Poco::SharedPtr<storage::CInGameIdentity>& identity);
    // The identity seats the virtual player; its waiting gifts are asked for.
    virtual void SetVirtualPlayerIdentity(const Poco::SharedPtr<storage::CInGameIdentity>& identity);
    virtual void RemovePlayer(const long long& playerId);
    // A gift starts showing on the player ("use_gift").
    virtual void UseGift(const Poco::AutoPtr<storage::CWSGameActionUseGift>& action, const long long& playerId);
    // A gift sent to the player ("recv_gift") is put into use at once.
    virtual void ReceiveGift(const long long& playerId,
                             const Poco::AutoPtr<storage::CWSPlayerActionReceiveGift>& action);
    virtual bool IsCurrentPlayer(const long long& playerId) const;
    virtual bool IsVirtualPlayer(const long long& playerId) const;
    virtual void StartTimer();
    virtual void StopTimer();
    virtual void OnTimerTicked(float seconds);
    virtual void Update();
    // The next waiting gift of the user (false) or of the virtual player (true).
    virtual void UseGift(bool virtualPlayer);
    virtual void ExtractUserGiftList(const Poco::AutoPtr<server::CQVServerData>& data);

    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;

    Poco::SharedPtr<storage::CInGameIdentity> GetPlayerInGameIdentity() const { return m_spIdentity; }
    Poco::SharedPtr<storage::CInGameIdentity> GetVirtualPlayerIdentity() const { return m_spVirtualIdentity; }
    bool IsInitialised() const { return m_bInitialised; }
    long long GetPlayerId() const { return m_llPlayerId; }
    long long GetVirtualPlayerId() const { return m_llVirtualPlayerId; }
    const GiftMap& GetGifts() const { return m_gifts; }
    storage::CUserGiftListPtr GetPlayerGiftList() const { return m_spOwnGifts; }
    storage::CUserGiftListPtr GetVirtualPlayerGiftList() const { return m_spVirtualGifts; }
    bool IsTimerRunning() const { return m_bTimerRunning; }
    // An empty clock puts the system clock back.
    void SetClock(const Clock& clock) { m_clock = clock; }

private:
    Poco::Timestamp Now() const { return m_clock ? m_clock() : Poco::Timestamp(); }
    void RequestGiftList(const long long& playerId);
    void SendUseGift(const long long& playerId, const Poco::SharedPtr<storage::CUserGift>& gift,
                     const Poco::SharedPtr<storage::CInGameIdentity>& identity);
    static long long SeatedPlayerId(const Poco::SharedPtr<storage::CInGameIdentity>& identity);

    bool m_bInitialised;
    Poco::AutoPtr<manager::CPlayerManager> m_spPlayers;
    Poco::SharedPtr<manager::CGiftManager> m_spGifts;
    long long m_llPlayerId;
    long long m_llVirtualPlayerId;
    Poco::SharedPtr<storage::CInGameIdentity> m_spIdentity;
    Poco::SharedPtr<storage::CInGameIdentity> m_spVirtualIdentity;
    GiftMap m_gifts;
    IGiftConsumerHandler* m_pHandler;
    engine::Scheduler* m_pScheduler;
    bool m_bTimerRunning;
    storage::CUserGiftListPtr m_spOwnGifts;
    storage::CUserGiftListPtr m_spVirtualGifts;
    Clock m_clock;
};

} // namespace controller
} // namespace QVTemplate
