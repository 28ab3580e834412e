#include "QVTemplate/task/CGetMoreGameTask.h"

#include "QVApp/XSEngine/XSEngineWrap.h"
#include "QVFramework/logging/QVLoggerUtil.h"

namespace QVTemplate { namespace task {

namespace {

const int kOpMoreGames = 36;

void WaitBounded(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, const std::function<bool()>& answered)
{
    cv.wait_for(lock, std::chrono::milliseconds(CGetMoreGameTask::kWaitMs), answered);
}

} // namespace

CGetMoreGameTask::CGetMoreGameTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                                   ITaskHandler* handler, const Poco::SharedPtr<XSEngineWrap>& engine)
    : CBaseTask(taskId, group, kOpMoreGames, handler),
      m_spEngine(engine),
      m_bAnswered(false),
      m_bClosed(false),
      m_waiter(WaitBounded)
{
}

CGetMoreGameTask::~CGetMoreGameTask() { Leave(); }

void CGetMoreGameTask::SetWaiter(Waiter waiter)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_waiter = waiter ? std::move(waiter) : Waiter(WaitBounded);
}

void CGetMoreGameTask::Leave()
{
    // The engine calls its delegate under the lock removeDelegate takes: once this returns, no
    // answer is running into the task and none will start.
    if (!m_spEngine.isNull())
        m_spEngine->removeDelegate(this);
}

int CGetMoreGameTask::Run()
{
    if (m_spEngine.isNull())
    {
        QV_LOG_ERROR("CGetMoreGameTask::Run; no cross-sell engine");
        return 0;
    }
    // Asked without the mutex: the engine takes its delegate lock here and calls the answer in
    // under that same lock. An answer that comes before the wait begins is kept in m_bAnswered.
    m_spEngine->getXSCampaignListWithPlaceId(1, false, this);
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_waiter(lock, m_cond, [this] { return m_bAnswered; });
        m_bClosed = true;
        if (!m_bAnswered)
            QV_LOG_DEBUG("CGetMoreGameTask::Run; no campaign answer within the wait");
    }
    Leave();
    return 0;
}

void CGetMoreGameTask::receiveRewardCampaigns(std::vector<XSECampaign>, int, bool) {}

void CGetMoreGameTask::receiveXSCampaigns(std::vector<XSECampaign> campaigns, int, bool)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bClosed)
        return;
    m_vecCampaigns = std::move(campaigns);
    m_bAnswered = true;
    m_cond.notify_all();
}

std::vector<XSECampaign> CGetMoreGameTask::GetCampaignList() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vecCampaigns;
}

std::vector<XSECampaign> CGetMoreGameTask::GetCampaignList()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vecCampaigns;
}

bool CGetMoreGameTask::GetAnswered() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bAnswered;
}

}} // namespace QVTemplate::task
