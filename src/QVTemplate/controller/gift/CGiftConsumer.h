#pragma once
#include "QVTemplate/controller/gift/IGiftConsumerHandler.h"
#include "QVTemplate/storage/action/game/CWSGameActionUseGift.h"
#include "QVTemplate/storage/action/game/CWSPlayerActionReceiveGift.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

namespace QVTemplate
{
namespace manager
{
class CPlayerManager;
class CGiftManager;
} // namespace manager
namespace controller
{

// The gifts in use at one table: shows them until they expire and asks the server to use the next.
// This body keeps what the table gives it; the gift screens complete it.
class CGiftConsumer
{
public:
    CGiftConsumer(const Poco::AutoPtr<manager::CPlayerManager>& players,
                  const Poco::SharedPtr<manager::CGiftManager>& gifts);
    virtual ~CGiftConsumer();

    virtual void SetHandler(IGiftConsumerHandler* handler) { m_pHandler = handler; }
    IGiftConsumerHandler* GetHandler() const { return m_pHandler; }
    virtual void Init(const Poco::SharedPtr<storage::CInGameIdentity>& identity, bool ownPlayer);
    virtual void SetPlayerInGameIdentity(const Poco::SharedPtr<storage::CInGameIdentity>& identity)
    {
        m_spIdentity = identity;
    }
    virtual void SetVirtualPlayerIdentity(const Poco::SharedPtr<storage::CInGameIdentity>& identity)
    {
        m_spVirtualIdentity = identity;
    }
    virtual void UseGift(const Poco::AutoPtr<storage::CWSGameActionUseGift>& /*action*/, const long long& /*playerId*/) {}
    virtual void ReceiveGift(const long long& /*playerId*/,
                             const Poco::AutoPtr<storage::CWSPlayerActionReceiveGift>& /*action*/)
    {
    }
    virtual void RemovePlayer(const long long& /*playerId*/) {}
    virtual void StopTimer() {}

    Poco::SharedPtr<storage::CInGameIdentity> GetPlayerInGameIdentity() const { return m_spIdentity; }
    Poco::SharedPtr<storage::CInGameIdentity> GetVirtualPlayerIdentity() const { return m_spVirtualIdentity; }

private:
    Poco::AutoPtr<manager::CPlayerManager> m_spPlayers;
    Poco::SharedPtr<manager::CGiftManager> m_spGifts;
    IGiftConsumerHandler* m_pHandler;
    Poco::SharedPtr<storage::CInGameIdentity> m_spIdentity;
    Poco::SharedPtr<storage::CInGameIdentity> m_spVirtualIdentity;
};

} // namespace controller
} // namespace QVTemplate
