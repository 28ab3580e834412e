/*
 * Requests cross-sell campaigns from the engine and turns its answers into stored lists or queued
 * server tasks. Calls go out with this object as the delegate. receiveXSCampaigns then files a
 * list under its place id, where GetXSPopupCampaigns reads it, and receiveRewardCampaigns queues
 * one redeem task per campaign. Engine() and Group() copy a shared pointer under the mutex, so the
 * engine and the task manager are called with the mutex free.
 */
#include "QVTemplate/manager/CXSManager.h"

#include <iostream>

#include <Poco/Exception.h>

#include "QVApp/XSEngine/XSEngineWrap.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/server/api/CGeneralAPI.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/CGetMoreGameTask.h"
#include "QVTemplate/task/CServerTask.h"
#include "QVTemplate/task/CTaskManager.h"

namespace QVTemplate { namespace manager {

CXSManager::CXSManager() = default;

CXSManager::~CXSManager()
{
    // No answer may reach a manager that is gone.
    Poco::SharedPtr<XSEngineWrap> engine;
    {
        // Copied out so that removeDelegate runs without the mutex, which receiveXSCampaigns takes
        // on the engine's thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        engine = m_spXSEngine;
    }
    if (!engine.isNull())
        engine->removeDelegate(this);
}

void CXSManager::SetCoreManagerGroup(const Poco::SharedPtr<storage::CCoreManagerGroup>& group)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_spCoreManagerGroup = group;
}

void CXSManager::SetXSEngine(const Poco::SharedPtr<XSEngineWrap>& engine)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_spXSEngine = engine;
}

Poco::SharedPtr<XSEngineWrap> CXSManager::Engine()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_spXSEngine.isNull())
        QV_LOG_ERROR("CXSManager: no cross-sell engine");
    return m_spXSEngine;
}

Poco::SharedPtr<storage::CCoreManagerGroup> CXSManager::Group()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Both pointers are tested here, so callers use the group and its task manager without null
    // checks of their own.
    if (m_spCoreManagerGroup.isNull() || m_spCoreManagerGroup->GetTaskManager().isNull())
        throw Poco::NullPointerException("CXSManager: no task manager");
    return m_spCoreManagerGroup;
}

void CXSManager::ConnectCPI()
{
    Poco::SharedPtr<XSEngineWrap> engine = Engine();
    if (!engine.isNull())
        engine->connect(std::vector<int>());
}

void CXSManager::GetCampaignList(const long long& taskId, task::ITaskHandler* handler)
{
    std::cout << "CXSManager::GetCampaignList" << std::endl;
    Poco::SharedPtr<storage::CCoreManagerGroup> group = Group();
    // std::mutex is not recursive: Group() and Engine() lock it themselves, so both must be called
    // before the block below takes it.
    Poco::AutoPtr<task::CGetMoreGameTask> t(new task::CGetMoreGameTask(taskId, group, handler, Engine()));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_moreGamesWaiter)
            t->SetWaiter(m_moreGamesWaiter);
    }
    // With true the new pointer takes a reference of its own, because t still drops its own when
    // the method ends.
    group->GetTaskManager()->AddTask(task::CAbstractTaskPtr(t.get(), true));
}

void CXSManager::SetMoreGamesWaiter(const task::CGetMoreGameTask::Waiter& waiter)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_moreGamesWaiter = waiter;
}

void CXSManager::Redeem()
{
    Poco::SharedPtr<XSEngineWrap> engine = Engine();
    if (!engine.isNull())
        engine->rewardCampaignsWithDelegate(this);
}

void CXSManager::GetXSPopup()
{
    Poco::SharedPtr<XSEngineWrap> engine = Engine();
    if (!engine.isNull())
        engine->getXSCampaignListWithPlaceId(kPopupPlace, false, this);
}

CXSManager::CampaignList CXSManager::GetXSPopupCampaigns()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_mapCampaigns.find(kPopupPlace);
    // The copy is made while the lock is held, so the caller can read it while a new answer
    // replaces the stored list.
    return it == m_mapCampaigns.end() ? CampaignList() : it->second;
}

void CXSManager::receiveXSCampaigns(std::vector<XSECampaign> campaigns, int status, bool failed)
{
    // A failed or empty answer changes nothing: the list from the last good answer stays.
    if (status != 200 || failed || campaigns.empty())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Read before the move empties the vector. The first campaign decides for all: three
    // campaigns, the first with placeId 2, replace the whole list under 2.
    const int placeId = campaigns.front().placeId;
    m_mapCampaigns[placeId] = std::move(campaigns);
}

void CXSManager::receiveRewardCampaigns(std::vector<XSECampaign> campaigns, int status, bool failed)
{
    if (status != 200 || failed)
    {
        std::cout << "CXSManager::receiveRewardCampaigns - Error when requesting reward campaigns." << std::endl;
        return;
    }
    if (campaigns.empty())
        return;
    // Group() throws without a task manager, so it is asked for only when there is a reward to
    // queue.
    Poco::SharedPtr<storage::CCoreManagerGroup> group = Group();
    server::CGeneralAPI api;
    for (const XSECampaign& campaign : campaigns)
    {
        std::cout << "The rewards of installing " << campaign.camName << " is added to your account." << std::endl;
        std::cout << "RefId: " << campaign.refId << " RefCode: " << campaign.refCode << std::endl;
        server::CQVServerCommunicatorPtr c = api.CrossSellRedeem(0, campaign.refId, campaign.refCode);
        // The null handler means no one is called back about the redeem. The communicator is
        // shared with true, since c releases its own reference at the end of each pass.
        task::CAbstractTaskPtr t(new task::CServerTask(task::CAbstractTask::GenerateTaskId(), group, nullptr,
                                                       Poco::AutoPtr<server::CServerCommunicator>(c.get(), true)));
        group->GetTaskManager()->AddTask(t);
    }
}

}} // namespace QVTemplate::manager
