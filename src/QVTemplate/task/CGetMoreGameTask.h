#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include <Poco/SharedPtr.h>

#include "QVApp/XSEngine/XSEngineDelegate.h"
#include "QVTemplate/task/CBaseTask.h"

class XSEngineWrap;

namespace QVTemplate { namespace task {

// Fetches the more-games campaigns (placement 1) on a task worker and waits for the engine's
// answer for a bounded time. Once the wait is over the task leaves the engine, so an answer
// that comes later never reaches it.
class CGetMoreGameTask : public CBaseTask, public XSEngineDelegate
{
public:
    // Waits on cv (the task's mutex held by lock) until the answer came or the time is up.
    typedef std::function<void(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                               const std::function<bool()>& answered)>
        Waiter;

    static constexpr int kWaitMs = 10000;

    CGetMoreGameTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                     ITaskHandler* handler, const Poco::SharedPtr<XSEngineWrap>& engine);
    ~CGetMoreGameTask() override;

    // 0, whether or not an answer came.
    int Run() override;

    void receiveRewardCampaigns(std::vector<XSECampaign> campaigns, int status, bool failed) override;
    void receiveXSCampaigns(std::vector<XSECampaign> campaigns, int status, bool failed) override;

    virtual std::vector<XSECampaign> GetCampaignList() const;
    virtual std::vector<XSECampaign> GetCampaignList();

    // Replaces the bounded wall-clock wait (tests end the wait at once or on their signal).
    void SetWaiter(Waiter waiter);
    // Whether the engine's answer arrived within the wait.
    bool GetAnswered() const;

private:
    void Leave();

    Poco::SharedPtr<XSEngineWrap> m_spEngine;
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<XSECampaign> m_vecCampaigns;
    bool m_bAnswered;
    bool m_bClosed; // the wait is over: later answers are dropped
    Waiter m_waiter;
};

}} // namespace QVTemplate::task
