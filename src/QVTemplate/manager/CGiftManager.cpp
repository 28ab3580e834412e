/*
 * Sends, uses and claims gifts through the item API, and looks up shop items and gift suggestions
 * in the static-data store. Each gift action builds a communicator and passes it to Queue, which
 * wraps it in a server task for the group's task manager. The core group must be set before an
 * action and the static store before a lookup; otherwise a Poco::NullPointerException is thrown.
 * Random draws go through one replaceable source under a lock.
 */
#include "QVTemplate/manager/CGiftManager.h"

#include <iostream>
#include <random>

#include <Poco/Exception.h>

#include "QVTemplate/server/api/CItemAPI.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserGiftList.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/task/CServerTask.h"
#include "QVTemplate/task/CTaskManager.h"

namespace QVTemplate { namespace manager {

using server::CQVServerCommunicatorPtr;

namespace {

CGiftManager::RandomSource SystemRandom()
{
    // The engine sits behind a shared pointer so that copies of the returned function continue one
    // sequence instead of each repeating the same numbers.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return static_cast<unsigned int>((*engine)()); };
}

} // namespace

// The item API and random source are ready at once; the core group and static store have to be set
// afterwards.
CGiftManager::CGiftManager() : m_spItemAPI(new server::CItemAPI), m_random(SystemRandom()) {}

CGiftManager::~CGiftManager() = default;

void CGiftManager::SetCoreManagerGroup(const Poco::SharedPtr<storage::CCoreManagerGroup>& group)
{
    m_spCoreManagerGroup = group;
}

void CGiftManager::SetItemAPI(const Poco::SharedPtr<server::CItemAPI>& api)
{
    // A null is ignored and the former API stays, so the gift actions can use it without a test.
    if (!api.isNull())
        m_spItemAPI = api;
}

void CGiftManager::SetRandomSource(const RandomSource& source)
{
    std::lock_guard<std::mutex> lock(m_randomMutex);
    // An empty source brings back a freshly seeded system generator, so DrawRandom has something
    // to call.
    m_random = source ? source : SystemRandom();
}

unsigned int CGiftManager::DrawRandom()
{
    std::lock_guard<std::mutex> lock(m_randomMutex);
    // The source runs with the lock held, because drawing changes the engine's state. It must not
    // call back into DrawRandom or SetRandomSource, which would lock the same mutex again.
    return m_random();
}

void CGiftManager::SetStaticDataProcessor(const Poco::SharedPtr<storage::CStaticDataProcessor>& store)
{
    m_spStaticDataProcessor = store;
}

namespace {

// The parameter is a copy that ends with the call, so the returned reference relies on the
// manager's member. The store must not be replaced while a lookup is running.
storage::CStaticDataProcessor& Store(Poco::SharedPtr<storage::CStaticDataProcessor> store)
{
    if (store.isNull())
        throw Poco::NullPointerException("CGiftManager: no static-data store");
    return *store;
}

} // namespace

Poco::SharedPtr<storage::CShopItemInfo> CGiftManager::GetShopItemInfoByType(int categoryId)
{
    return Store(m_spStaticDataProcessor).GetShopItemInfoByItemCateId(categoryId);
}

Poco::SharedPtr<storage::CItem> CGiftManager::GetItemByItemId(int itemId)
{
    return Store(m_spStaticDataProcessor).GetItemByItemId(itemId);
}

Poco::SharedPtr<storage::CItem> CGiftManager::GetSuggestGift(float winMultiplier)
{
    auto rules = Store(m_spStaticDataProcessor).GetSuggestGiftList(winMultiplier);
    // A null list counts as empty, and both give a null item.
    const std::size_t count = rules.isNull() ? 0 : rules->size();
    std::cout << "[CGiftManager::GetSuggestGift] iListSize: " << count;
    if (count == 0)
    {
        std::cout << std::endl;
        return Poco::SharedPtr<storage::CItem>();
    }
    // A single rule is taken without using up a draw. Otherwise the remainder keeps the index in
    // range: with 3 rules, a draw of 7 gives index 1.
    const std::size_t index = count == 1 ? 0 : DrawRandom() % count;
    const int itemId = (*rules)[index]->GetIid();
    std::cout << ", iItemId:" << itemId << std::endl;
    return GetItemByItemId(itemId);
}

Poco::SharedPtr<server::CItemAPI> CGiftManager::ItemAPI() const
{
    return m_spItemAPI;
}

void CGiftManager::Queue(const long long& taskId, task::IServerHandler* handler,
                         const Poco::AutoPtr<server::CServerCommunicator>& c)
{
    // The group is tested first because the task manager is reached through it. Throwing here
    // means no task has been made yet.
    if (m_spCoreManagerGroup.isNull() || m_spCoreManagerGroup->GetTaskManager().isNull())
        throw Poco::NullPointerException("CGiftManager: no task manager");
    // Without the shared flag, t takes over the new task's first reference instead of adding one.
    task::CAbstractTaskPtr t(new task::CServerTask(taskId, m_spCoreManagerGroup, handler, c));
    m_spCoreManagerGroup->GetTaskManager()->AddTask(t);
}

void CGiftManager::SendGiftAction(const long long& taskId, task::IServerHandler* handler, int itemId,
                                  const long long& receiverPid, const CIdentityPtr& identity)
{
    // The braces matter: receiver 42 becomes a list holding 42, whereas parentheses would make 42
    // zeros.
    SendGiftAction(taskId, handler, itemId, std::vector<long long>{receiverPid}, identity);
}

void CGiftManager::SendGiftAction(const long long& taskId, task::IServerHandler* handler, int itemId,
                                  const std::vector<long long>& receiverPids, const CIdentityPtr& identity)
{
    CQVServerCommunicatorPtr c = ItemAPI()->SendGiftAction(26, itemId, receiverPids, identity, false);
    // The flag true adds a reference for the queued pointer, as c releases its own when the method
    // ends.
    Queue(taskId, handler, Poco::AutoPtr<server::CServerCommunicator>(c.get(), true));
}

void CGiftManager::UseGift(const long long& taskId, task::IServerHandler* handler, const long long& pid,
                           const Poco::SharedPtr<storage::CUserGift>& gift, const CIdentityPtr& identity)
{
    CQVServerCommunicatorPtr c = ItemAPI()->UseGift(39, pid, gift, identity, false);
    // The request also carries a query for the same player's unused gifts. It has to be attached
    // before Queue, after which the task manager holds the request.
    Poco::SharedPtr<server::CQVServerDataGetInfo> gifts(
        new storage::CGetInfoUserGiftList(pid, storage::CGetInfoUserGiftList::eUSERGIFTLIST_UNUSED));
    c->GetServerData()->AddGetInfo(gifts);
    Queue(taskId, handler, Poco::AutoPtr<server::CServerCommunicator>(c.get(), true));
}

void CGiftManager::ClaimGift(const long long& taskId, task::IServerHandler* handler, const std::string& fbRequestId,
                             const long long& senderPid, int itemId)
{
    // The values go to the API as given, with no item lookup, so claiming works without a static
    // store.
    CQVServerCommunicatorPtr c = ItemAPI()->ClaimGift(58, fbRequestId, senderPid, itemId, false);
    Queue(taskId, handler, Poco::AutoPtr<server::CServerCommunicator>(c.get(), true));
}

}} // namespace QVTemplate::manager
