#pragma once
#include <map>
#include <mutex>
#include <vector>

#include <Poco/SharedPtr.h>

#include "QVApp/XSEngine/XSEngineDelegate.h"
#include "QVTemplate/task/CGetMoreGameTask.h"

class XSEngineWrap;

namespace QVTemplate {
namespace storage { class CCoreManagerGroup; }
namespace task { class ITaskHandler; }
} // namespace QVTemplate

namespace QVTemplate { namespace manager {

// Cross-sell: connects the engine at launch, keeps the campaigns of each placement and turns
// every reward campaign into a redeem request. The engine answers on its own request thread,
// the screens ask on the render thread; the stored lists are guarded by the manager's mutex.
class CXSManager : public XSEngineDelegate
{
public:
    typedef std::vector<XSECampaign> CampaignList;

    CXSManager();
    ~CXSManager() override;

    void receiveRewardCampaigns(std::vector<XSECampaign> campaigns, int status, bool failed) override;
    void receiveXSCampaigns(std::vector<XSECampaign> campaigns, int status, bool failed) override;

    void ConnectCPI();
    // The more-games list (operation 36), fetched by a task that reports to the handler.
    void GetCampaignList(const long long& taskId, task::ITaskHandler* handler);
    void Redeem();
    // Asks for the popup and loading placement (2).
    void GetXSPopup();
    // What was last received for placement 2; empty before any answer.
    CampaignList GetXSPopupCampaigns();

    // The core's services; set once by the core before the first call. Without an engine the
    // engine calls do nothing (a new facade would reset the shared engine, so none is made here).
    void SetCoreManagerGroup(const Poco::SharedPtr<storage::CCoreManagerGroup>& group);
    void SetXSEngine(const Poco::SharedPtr<XSEngineWrap>& engine);
    // How each more-games task waits for the engine; empty: the task's own bounded wait on the
    // wall clock (tests drive the wait's end themselves).
    void SetMoreGamesWaiter(const task::CGetMoreGameTask::Waiter& waiter);

    // Placement ids.
    static constexpr int kMoreGamesPlace = 1;
    static constexpr int kPopupPlace = 2;

private:
    Poco::SharedPtr<XSEngineWrap> Engine();
    Poco::SharedPtr<storage::CCoreManagerGroup> Group();

    std::mutex m_mutex;
    std::map<int, CampaignList> m_mapCampaigns;
    Poco::SharedPtr<storage::CCoreManagerGroup> m_spCoreManagerGroup;
    Poco::SharedPtr<XSEngineWrap> m_spXSEngine;
    task::CGetMoreGameTask::Waiter m_moreGamesWaiter;
};

}} // namespace QVTemplate::manager
