#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/storage/model/shop/CShopItemInfo.h"
#include "QVTemplate/storage/model/user/CUserGift.h"

namespace QVTemplate {
namespace storage { class CCoreManagerGroup; class CStaticDataProcessor; }
namespace server { class CItemAPI; class CServerCommunicator; }
namespace task { class IServerHandler; }
} // namespace QVTemplate

namespace QVTemplate { namespace manager {

// Gift commands as server tasks: send, use and claim. Called on the render thread; replies
// reach the caller's server handler there.
class CGiftManager
{
public:
    typedef Poco::SharedPtr<storage::CInGameIdentity> CIdentityPtr;
    // Draws an unsigned number for the suggested-gift pick.
    typedef std::function<unsigned int()> RandomSource;

    CGiftManager();
    virtual ~CGiftManager();

    // Static-data lookups.
    Poco::SharedPtr<storage::CShopItemInfo> GetShopItemInfoByType(int categoryId);
    // The store's empty item for an id it does not hold.
    Poco::SharedPtr<storage::CItem> GetItemByItemId(int itemId);
    // A gift for a win of winMultiplier minimum bets; null when no rule matches. Several
    // matching rules are picked from by the random source.
    Poco::SharedPtr<storage::CItem> GetSuggestGift(float winMultiplier);

    // Operation 26. A null identity sends the gift outside a table.
    virtual void SendGiftAction(const long long& taskId, task::IServerHandler* handler, int itemId,
                                const long long& receiverPid, const CIdentityPtr& identity);
    virtual void SendGiftAction(const long long& taskId, task::IServerHandler* handler, int itemId,
                                const std::vector<long long>& receiverPids, const CIdentityPtr& identity);
    // Operation 39; the request also asks for that player's unused gifts.
    virtual void UseGift(const long long& taskId, task::IServerHandler* handler, const long long& pid,
                         const Poco::SharedPtr<storage::CUserGift>& gift, const CIdentityPtr& identity);
    // Operation 58: a gift that arrived as a Facebook request.
    virtual void ClaimGift(const long long& taskId, task::IServerHandler* handler, const std::string& fbRequestId,
                           const long long& senderPid, int itemId);

    // The core's services; set once by the core before the first request. Until a builder is
    // given the manager uses its own (builders keep no state).
    void SetCoreManagerGroup(const Poco::SharedPtr<storage::CCoreManagerGroup>& group);
    void SetItemAPI(const Poco::SharedPtr<server::CItemAPI>& api);
    void SetStaticDataProcessor(const Poco::SharedPtr<storage::CStaticDataProcessor>& store);
    // Replaces the system random source (tests draw from a script).
    void SetRandomSource(const RandomSource& source);
    unsigned int DrawRandom();

private:
    void Queue(const long long& taskId, task::IServerHandler* handler, const Poco::AutoPtr<server::CServerCommunicator>& c);
    Poco::SharedPtr<server::CItemAPI> ItemAPI() const;

    Poco::SharedPtr<storage::CCoreManagerGroup> m_spCoreManagerGroup;
    Poco::SharedPtr<server::CItemAPI> m_spItemAPI;
    Poco::SharedPtr<storage::CStaticDataProcessor> m_spStaticDataProcessor;
    std::mutex m_randomMutex;
    RandomSource m_random;
};

}} // namespace QVTemplate::manager
